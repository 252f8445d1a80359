// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <random>

// How a question is chosen: which ruler of the level, which tick, and which slot the pointer
// stands over.
namespace questions {

constexpr int ringSize = 11;
using Ring = std::array<int, ringSize>;

// Random draws tried before the least recently asked tick is taken instead.
constexpr int testedDraws = 50;
// Every fifth number carries its label on the ruler and is never asked.
constexpr int labelStep = 5;

// The ruler that starts at 1 leaves its first three slots empty.
struct RulerDraw {
    int choices;   // values a draw picks from
    int offsets;   // offsets it folds into
    int slotShift; // slot of offset 0
};
RulerDraw rulerDraw(int rulerStart);

// Index of the ruler asked at `timeCount` among the rulers first <= i < bound (bound > first).
int pictureIndex(int first, int bound, int timeCount);

// The last eleven targets asked, oldest first from `next`; 1 counts as asked until the first
// question of the run.
class RecentTargets {
public:
    bool contains(int number) const;
    // How many questions ago `number` was last asked: 0 for the newest, ringSize when it is not
    // among the recent ones.
    int askedAgo(int number) const;
    void add(int number);

    const Ring& entries() const { return ring; }
    int next() const { return nextEntry; }

private:
    Ring ring = {1};
    int nextEntry = 0;
};

struct Target {
    int offset; // from the ruler's start
    int draws;  // draws made
};

// Draws the target on the ruler that starts at `rulerStart`: an unlabelled tick that is not
// recent, as far as 50 draws allow. When they all fail (a ruler may have fewer unlabelled ticks
// than the ring holds), the unlabelled tick asked least recently is taken: a labelled tick is
// never asked.
Target drawTarget(int rulerStart, int timeCount, const RecentTargets& recent, std::mt19937& random);

// One question: a ruler, the tick the pointer stands over and the number to type.
struct Question {
    int rulerStart = 0; // 0 before the first ruler is shown
    int offset = 0;     // the tick's offset from rulerStart
    int slotShift = 0;  // the slot of offset 0
    int draws = 0;

    int number() const { return rulerStart + offset; }
    // Tick slots run 0 to 14 across a ruler.
    int slot() const { return offset + slotShift; }
};

} // namespace questions
