// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rulers' geometry and colours, which the logo and the small icons borrow too.

#pragma once

#include "core/rules/levels.h"
#include "core/rules/questions.h"
#include "core/rules/ruler_slots.h"
#include "drawing.h"

#include <array>

// Rulers: 720 x 270, a grey band above the ruler's edge, a green body below with one tick slot
// every 48 pixels. The pointer's tip is placed on the slot centres, so those are exact.

namespace artwork::ruler {

inline constexpr QSize size(720, 270);

struct Band {
    int top;
    QRgb colour;
};
inline constexpr QRgb edgeGrey = qRgb(0x92, 0x92, 0x92);
inline constexpr int edgeTop = 89;
inline constexpr int edgeRows = 4;
inline constexpr int shadowTop = edgeTop + edgeRows;
inline constexpr int bodyTop = shadowTop + 2;
// Each band runs down to the next one's top row.
inline constexpr std::array bands{
    Band{0, paleGrey},
    Band{edgeTop - 1, mix(paleGrey, edgeGrey)}, // softens the edge's upper side
    Band{edgeTop, edgeGrey},
    Band{shadowTop, qRgb(0xA6, 0xAF, 0x88)}, // the edge's shadow on the green, darker row first
    Band{shadowTop + 1, qRgb(0xC4, 0xD3, 0x8A)},
    Band{bodyTop, rulerGreen},
};

inline constexpr int slotCount = levels::lastOffset + 1;
using rulerslots::slotCentre;
using rulerslots::slotPitch;

// Ticks hang from the edge: a face centred on the slot, then a darker edge on its right.
struct TickStyle {
    int rows;
    int faceWidth;
    QRgb face;
    std::array<QRgb, 2> edge;
};
inline constexpr TickStyle shortTick{
    48, 5, qRgb(0xF1, 0x54, 0xBF), {qRgb(0x9E, 0x37, 0x7D), qRgb(0x9E, 0x37, 0x7D)}};
inline constexpr TickStyle longTick{
    80, 8, qRgb(0xFF, 0x41, 0x93), {qRgb(0xDF, 0x39, 0x81), qRgb(0xD7, 0x37, 0x7C)}};

// Every ruler puts the multiples of five on the same slots, 2, 7 and 12, so that changing
// ruler never moves a long tick; the first ruler leaves its slots below 1 empty.
inline constexpr int labelEvery = questions::labelStep;
inline constexpr int firstLongSlot = 2;

constexpr int slotZeroNumber(int start)
{
    return start - (start + firstLongSlot) % labelEvery;
}

// The middle of a tick's ink, face and edge: a label is centred on it, whatever its digits.
constexpr qreal tickMiddle(int slot, const TickStyle& style)
{
    return slotCentre(slot) - style.faceWidth / 2 +
           (style.faceWidth + int(style.edge.size())) / 2.0;
}

inline constexpr int labelTop = 193;
inline constexpr int labelInkHeight = 38;
inline constexpr QRgb labelColour = qRgb(0x3D, 0x74, 0x28);

QImage draw(int start, int scale);

} // namespace artwork::ruler
