// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Full screen for a class: the window's content keeps its size and layout in the middle of
// the screen, and the window's colour fills the rest.

#include "ui/unit1.h"

#include <QEvent>
#include <QPainter>

void TForm1::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void TForm1::centreContent()
{
    QMargins margins;
    if (isFullScreen()) {
        const QSize room = (size() - contentSize).expandedTo(QSize(0, 0));
        margins = QMargins(room.width() / 2, room.height() / 2, room.width() - room.width() / 2,
                           room.height() - room.height() / 2);
    }
    setContentsMargins(margins);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        centreContent();
        FormResize();
    }
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), centralWidget()->palette().color(QPalette::Window));
}
