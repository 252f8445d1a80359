// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An exercise whose draws and time count the test sets.

#include "core/rules/exercise.h"

struct SeededExercise {
    explicit SeededExercise(unsigned seed = 20261216)
    {
        exercise.seed(seed);
        exercise.setTimeCount([this] { return timeCount; });
    }

    Exercise exercise;
    int timeCount = 0;
};
