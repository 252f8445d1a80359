// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/start_button.h"

#include "ui/pictures.h"

namespace {
const QSize glyphSize(200, 100);
}

StartButton::StartButton(QWidget* parent) : QPushButton(parent)
{
    setIconSize(glyphSize);
    showGlyph(u"commencer"_qs);
}

void StartButton::showGlyph(const QString& name)
{
    setIcon(QIcon(pictures::builtIn(name, devicePixelRatioF())));
}

// Any mouse button shows the pressed glyph; only a left click starts the series.
void StartButton::mousePressEvent(QMouseEvent* event)
{
    showGlyph(u"commencer2"_qs);
    QPushButton::mousePressEvent(event);
}

void StartButton::mouseReleaseEvent(QMouseEvent* event)
{
    showGlyph(u"commencer"_qs);
    QPushButton::mouseReleaseEvent(event);
}
