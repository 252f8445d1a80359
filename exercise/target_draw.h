// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <random>

// How a question is chosen: which ruler of the level, which tick, and where the pointer goes.
namespace questions {

constexpr int ringSize = 11;
using Ring = std::array<int, ringSize>;

// Random draws tried before the least recently asked tick is taken instead.
constexpr int testedDraws = 50;
// Every fifth number carries its label on the ruler and is never asked.
constexpr int labelStep = 5;

// The ruler that starts at 1 leaves its first three slots empty.
struct RulerDraw {
    int choices;  // values a draw picks from
    int offsets;  // offsets it folds into
    int decalage; // slot of offset 0
};
RulerDraw rulerDraw(int debut);

// Index of the ruler asked at `tictac` among the rulers first <= i < bound (bound > first).
int pictureIndex(int first, int bound, int tictac);

// True when `number` is one of the recent targets.
bool isRecent(const Ring& recent, int number);

struct Target {
    int ecart;  // offset from the ruler's start
    int essais; // draws made
};

// Draws the target on the ruler that starts at `debut`: an unlabelled tick that is not in
// `recent`, as far as 50 draws allow. When they all fail (a ruler may have fewer unlabelled
// ticks than the ring holds), the unlabelled tick asked least recently is taken: a labelled
// tick is never asked. `oldest` is the index of the oldest entry of `recent`.
Target drawTarget(int debut, int tictac, const Ring& recent, int oldest, std::mt19937& random);

// Left edge of the pointer over tick slot `slot`.
int pointerLeft(int slot);

} // namespace questions
