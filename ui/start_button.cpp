// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/start_button.h"

using namespace Qt::StringLiterals;

namespace {
const QSize glyphSize(200, 100);
}

// QIcon takes the glyphs drawn at twice the scale ("commencer@2x.bmp") on screens of pixel
// ratio 2.
StartButton::StartButton(QWidget* parent)
    : QPushButton(parent), glyph(u":/commencer.bmp"_s), pressedGlyph(u":/commencer2.bmp"_s)
{
    setIconSize(glyphSize);
    setIcon(glyph);
}

// Any mouse button shows the pressed glyph; only a left click starts the series.
void StartButton::mousePressEvent(QMouseEvent* event)
{
    setIcon(pressedGlyph);
    QPushButton::mousePressEvent(event);
}

void StartButton::mouseReleaseEvent(QMouseEvent* event)
{
    setIcon(glyph);
    QPushButton::mouseReleaseEvent(event);
}
