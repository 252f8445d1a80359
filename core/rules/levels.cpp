// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rules/levels.h"

#include <algorithm>
#include <limits>

namespace levels {

int levelToStore(int loaded, int wanted, std::optional<int> onDisk)
{
    // A stored 17 is played as 16, so the bound is the smaller of the two: loaded 17 with wanted
    // 16 falls through, while wanted 15 is returned as a lowering.
    if (wanted < std::min(loaded, lastLevel))
        return wanted;
    if (!onDisk)
        return std::max(wanted, loaded);
    // Loaded 5, wanted 6 and 8 on disk gives 8; wanted still 5 with 4 on disk gives 4.
    return wanted > loaded ? std::max(wanted, *onDisk) : *onDisk;
}

QString allLevelsDoneWords()
{
    return QStringLiteral("les %1 niveaux sont réussis").arg(lastLevel);
}

std::optional<PictureRange> pictureRange(int level)
{
    static constexpr std::array<PictureRange, lastLevel> table = {{
        {0, 2},
        {0, 3},
        {1, 4},
        {2, 5},
        {3, 6},
        {4, 7},
        {4, 8},
        {0, 8},
        {5, 9},
        {6, 10},
        {8, 12},
        {9, 14},
        {10, 16},
        {11, 18},
        {14, 20},
        {0, 20},
    }};
    if (level < firstLevel || level > lastLevel)
        return std::nullopt;
    return table[level - firstLevel];
}

int raised(int level)
{
    return level == std::numeric_limits<int>::max() ? level : level + 1;
}

int firstNumber(PictureRange range)
{
    return rulerStarts[range.first];
}

int lastNumber(PictureRange range)
{
    // `end` is exclusive, hence the step back: {5, 9} ends with the ruler at 38, so the last
    // number is 52.
    return rulerStarts[range.end - 1] + lastOffset;
}

QString pictureName(int start)
{
    return QString::number(start) + u'p';
}

} // namespace levels
