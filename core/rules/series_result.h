// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/moment.h"

#include <QtGlobal>

// How a series ended, as its journal line tells it.
enum class SeriesEnd : quint8 {
    Unknown,       // no journal line, or one of an earlier version, which did not say
    Full,          // its clock ran to the end
    PreviousLevel, // left by "Niveau précédent"
    NextLevel,     // left by "Niveau suivant"
    ChangePlayer,  // left by "Changer de joueur"
    Leaving,       // left as Tikomar was closed
    // A series without a time limit ends as the child decides:
    GoalReached, // at the points that open the next level
    Finished,    // when the child pressed "J'ai fini"
};

// One recorded series: what its result line says, and when it was played, how it ended and how
// long it lasted, where its journal tells them.
struct SeriesResult {
    int level = 0;
    int first = 0;
    int last = 0;
    int points = 0;
    Moment playedAt; // none when no journal line tells the date
    SeriesEnd ending = SeriesEnd::Unknown;
    qint16 seconds = 0; // how long it was played; 0 where the journal does not say

    // Played without a time limit: its points do not compare with those of a timed series.
    bool isUntimed() const
    {
        return ending == SeriesEnd::GoalReached || ending == SeriesEnd::Finished;
    }
    // Stopped by a command before its clock ran out.
    bool isInterrupted() const
    {
        return ending != SeriesEnd::Unknown && ending != SeriesEnd::Full && !isUntimed();
    }
    // Played to the end of its clock, or not known otherwise: the series whose points compare.
    bool isFull() const { return !isInterrupted() && !isUntimed(); }

    // The same series as far as the player file can tell: the date is not part of it.
    bool sameResult(const SeriesResult& other) const
    {
        return level == other.level && first == other.first && last == other.last &&
               points == other.points;
    }
};
