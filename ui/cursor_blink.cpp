// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/cursor_blink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CursorBlinkLimit::CursorBlinkLimit(std::chrono::milliseconds blinkingFor, QObject* parent)
    : QObject(parent), flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    stillAfter.setSingleShot(true);
    stillAfter.setInterval(blinkingFor);
    connect(&stillAfter, &QTimer::timeout, this, [this] { blink(false); });
    stillAfter.start();
    QCoreApplication::instance()->installEventFilter(this);
}

CursorBlinkLimit::~CursorBlinkLimit()
{
    blink(true);
}

bool CursorBlinkLimit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        blink(true);
        stillAfter.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorBlinkLimit::blink(bool blinking)
{
    // Boxes that show a cursor follow the change at once.
    QGuiApplication::styleHints()->setCursorFlashTime(blinking ? flashTime : 0);
}
