// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <optional>

// The level table: which rulers each of the 16 levels shows, and the numbers they span.
namespace levels {

constexpr int pictureCount = 20;
constexpr int firstLevel = 1;
constexpr int lastLevel = 16;

// Start number of each ruler: 1, then 5i - 2.
constexpr std::array<int, pictureCount> rulerStarts = {1,  3,  8,  13, 18, 23, 28, 33, 38, 43,
                                                       48, 53, 58, 63, 68, 73, 78, 83, 88, 93};

// A ruler that starts at s shows s to s + 14.
constexpr int lastOffset = 14;

// Ruler indices first <= i < end.
struct PictureRange {
    int first = 0;
    int end = 0;
    bool isEmpty() const { return end <= first; }
    bool operator==(const PictureRange&) const = default;
};

// A series with at least this many points raises the level.
constexpr int levelUpScore = 21;

// The level after `level`; the largest level that fits stays where it is.
int raised(int level);

// The level a recording stores when it finds `onDisk` in the player's file (nothing when that
// line cannot be read), the session having loaded `loaded` and now playing at `wanted`. Another
// machine may have raised the level meanwhile: a rise here never undoes one there, a session
// that changed nothing keeps what is on the disk, and a level lowered on purpose stays lowered.
// A level above the last (17 once every level is done) is played as the last one: coming down
// to it lowers nothing, only "Niveau précédent" goes below it.
int levelToStore(int loaded, int wanted, std::optional<int> onDisk);

// The level a person reads for the level a file stores: a file keeps 17 once every level is
// done, which reads as the last level.
constexpr int shownLevel(int stored)
{
    return stored > lastLevel ? lastLevel : stored;
}
constexpr bool allLevelsDone(int stored)
{
    return stored > lastLevel;
}
// Beside the last level, once every level is done.
QString allLevelsDoneWords();

// The row of the level table, or nothing for a level outside 1 to 16.
std::optional<PictureRange> pictureRange(int level);

// First and last number shown by the rulers of a range; the range must not be empty.
int firstNumber(PictureRange range);
int lastNumber(PictureRange range);

// The name of the built-in ruler that starts at `start`: "13p".
QString pictureName(int start);

} // namespace levels
