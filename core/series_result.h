// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/moment.h"

// One recorded series: what its result line says, and when it was played if that is known.
struct SeriesResult {
    int level = 0;
    int first = 0;
    int last = 0;
    int points = 0;
    Moment playedAt; // none when no journal line tells the date

    // The same series as far as the player file can tell: the date is not part of it.
    bool sameResult(const SeriesResult& other) const
    {
        return level == other.level && first == other.first && last == other.last &&
               points == other.points;
    }
};
