// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's pictures besides the rulers: the start-button glyphs, the pointer, the logo, the
// desktop icon's small sizes, the placeholder and the information sign.

#pragma once

#include <QImage>

#include <array>

namespace artwork {

namespace glyph {

struct Style {
    QRgb text;
    QRgb shadow;
    QRgb leftGround;
    QRgb rightGround;
};
inline constexpr Style normal{qRgb(0x21, 0x2C, 0x2E), qRgb(0x77, 0x7A, 0x7B),
                              qRgb(0xB8, 0xF3, 0xFF), qRgb(0xC5, 0xFF, 0xAB)};
inline constexpr Style hovered{qRgb(0x72, 0x7A, 0x3D), qRgb(0xA8, 0xAB, 0x6E),
                               qRgb(0xD1, 0xF7, 0xC1), qRgb(0xDA, 0xFF, 0x8C)};

QImage draw(const Style& style, int scale);

} // namespace glyph

namespace pointer {
QImage draw(int scale);
}

namespace logo {
QImage draw(int scale);
}

namespace smallIcon {

inline constexpr std::array sides{16, 24, 32};

QImage draw(int side);

} // namespace smallIcon

QImage drawPlaceholder(int scale);
QImage drawInfo(int scale);

} // namespace artwork
