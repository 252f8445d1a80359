// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settling_box.h"

#include <QApplication>
#include <QKeyEvent>

SettlingBox::~SettlingBox()
{
    qApp->removeEventFilter(this);
}

void SettlingBox::showEvent(QShowEvent* event)
{
    shownFor.start();
    // The keys reach the focused button before the box: they are caught on their way to it.
    qApp->installEventFilter(this);
    QMessageBox::showEvent(event);
}

void SettlingBox::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QMessageBox::hideEvent(event);
}

bool SettlingBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                       type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
    if (isKey && !shownFor.hasExpired(settling.count())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            return true;
    }
    return QMessageBox::eventFilter(watched, event);
}
