// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/target_draw.h"

#include <algorithm>
#include <cassert>

namespace questions {
namespace {

constexpr int pointerLeftAtSlot0 = 64;
constexpr int pointerStep = 48;

} // namespace

RulerDraw rulerDraw(int debut)
{
    // One value more than the offsets, so the offset tictac mod m comes out twice.
    if (debut <= 1)
        return {13, 12, 3};
    return {16, 15, 0};
}

int pictureIndex(int first, int bound, int tictac)
{
    assert(bound > first);
    return first + tictac % (bound - first);
}

bool isRecent(const Ring& recent, int number)
{
    return std::find(recent.begin(), recent.end(), number) != recent.end();
}

namespace {

bool isLabelled(int number)
{
    return number % labelStep == 0;
}

// How long ago `number` was last asked, in questions: ringSize for a number not in the ring.
int askedAgo(const Ring& recent, int oldest, int number)
{
    for (int ago = 0; ago < ringSize; ++ago) {
        if (recent[(oldest + ringSize - 1 - ago) % ringSize] == number)
            return ago;
    }
    return ringSize;
}

} // namespace

Target drawTarget(int debut, int tictac, const Ring& recent, int oldest, std::mt19937& random)
{
    const RulerDraw shape = rulerDraw(debut);
    std::uniform_int_distribution<int> draw(0, shape.choices - 1);
    Target target{0, 0};
    while (target.essais < testedDraws) {
        target.ecart = (tictac % shape.offsets + draw(random)) % shape.offsets;
        ++target.essais;
        const int number = debut + target.ecart;
        if (!isRecent(recent, number) && !isLabelled(number))
            return target;
    }
    ++target.essais;
    int longestAgo = -1;
    for (int ecart = 0; ecart < shape.offsets; ++ecart) {
        const int number = debut + ecart;
        if (isLabelled(number))
            continue;
        if (const int ago = askedAgo(recent, oldest, number); ago > longestAgo) {
            longestAgo = ago;
            target.ecart = ecart;
        }
    }
    return target;
}

int pointerLeft(int slot)
{
    return pointerLeftAtSlot0 + pointerStep * slot;
}

} // namespace questions
