// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rules/questions.h"

#include <algorithm>
#include <cassert>

namespace questions {
namespace {

bool isLabelled(int number)
{
    return number % labelStep == 0;
}

} // namespace

RulerDraw rulerDraw(int rulerStart)
{
    // One value more than the offsets, so the offset timeCount mod m comes out twice.
    if (rulerStart <= 1)
        return {13, 12, 3};
    return {16, 15, 0};
}

int pictureIndex(int first, int bound, int timeCount)
{
    assert(bound > first);
    // `timeCount` must not be negative, or the remainder could point below `first`.
    return first + timeCount % (bound - first);
}

bool RecentTargets::contains(int number) const
{
    // Entries not yet filled hold 0, which matches no ruler number, as the starts begin at 1.
    return std::find(ring.begin(), ring.end(), number) != ring.end();
}

int RecentTargets::askedAgo(int number) const
{
    for (int ago = 0; ago < ringSize; ++ago) {
        // `nextEntry` is the slot to overwrite next, so the newest target sits just before it;
        // adding ringSize keeps the index from going negative: with `nextEntry` 0, the newest is
        // at 10.
        if (ring[(nextEntry + ringSize - 1 - ago) % ringSize] == number)
            return ago;
    }
    return ringSize;
}

void RecentTargets::add(int number)
{
    ring[nextEntry] = number;
    nextEntry = (nextEntry + 1) % ringSize;
}

Target drawTarget(int rulerStart, int timeCount, const RecentTargets& recent, std::mt19937& random)
{
    const RulerDraw shape = rulerDraw(rulerStart);
    std::uniform_int_distribution<int> draw(0, shape.choices - 1);
    Target target{0, 0};
    while (target.draws < testedDraws) {
        target.offset = (timeCount % shape.offsets + draw(random)) % shape.offsets;
        ++target.draws;
        const int number = rulerStart + target.offset;
        if (!recent.contains(number) && !isLabelled(number))
            return target;
    }
    // Counts the fallback as one more draw, so 51 tells it from a target found by the last random
    // draw.
    ++target.draws;
    // Starting below 0 lets even the newest target be taken; the strict comparison below keeps the
    // lowest offset among equals.
    int longestAgo = -1;
    for (int offset = 0; offset < shape.offsets; ++offset) {
        const int number = rulerStart + offset;
        if (isLabelled(number))
            continue;
        if (const int ago = recent.askedAgo(number); ago > longestAgo) {
            longestAgo = ago;
            target.offset = offset;
        }
    }
    return target;
}

} // namespace questions
