// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a ruler's numbers stand in its picture, in pixels at scale 1, counted from the picture's
// left: the artwork draws its ticks there, and the window's pointer points there.
namespace rulerslots {

inline constexpr int firstSlotCentre = 25;
inline constexpr int slotPitch = 48;

constexpr int slotCentre(int slot)
{
    return firstSlotCentre + slotPitch * slot;
}

} // namespace rulerslots
