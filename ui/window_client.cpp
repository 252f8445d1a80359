// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_client.h"

#include "ui/controls.h"
#include "ui/rectangle_shape.h"

#include <QStyle>

// Keeps a painted background stretched over the whole widget and a fixed-size content area at the
// top-left corner or in the middle. Both a resize and setCentred go through placeContent, so the
// position follows the current flag and size. Tab is handled here too, by walking the focus chain
// to the next control that isTabStop accepts.
WindowClient::WindowClient(QWidget* parent) : QWidget(parent)
{
    controls::setBackground(this, layout::windowColour);
    setAutoFillBackground(true);
    background = controls::make<RectangleShape>(this, layout::background);
    contentArea = new QWidget(this);
    controls::place(contentArea, layout::content);
}

void WindowClient::setCentred(bool inMiddle)
{
    centred = inMiddle;
    placeContent();
}

void WindowClient::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    background->setGeometry(rect());
    placeContent();
}

void WindowClient::placeContent()
{
    const QRect corner(QPoint(0, 0), layout::content.geometry.size());
    // With content of 971x518 in a client area of 1171x718, centring puts its corner at (100,
    // 100).
    contentArea->setGeometry(
        centred ? QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, corner.size(), rect())
                : corner);
}

bool WindowClient::isTabStop(const QWidget* control) const
{
    return (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() &&
           control->isEnabled() && control->isVisibleTo(this) &&
           (!coveringPanel || coveringPanel->isHidden() || coveringPanel->isAncestorOf(control));
}

bool WindowClient::focusNextPrevChild(bool next)
{
    QWidget* const start = focusWidget();
    if (!start)
        return QWidget::focusNextPrevChild(next);
    // The focus chain is a ring: coming back to the start means no other control qualifies, and
    // the focus stays put.
    for (QWidget* control = start;;) {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        if (control == start)
            return false;
        if (isTabStop(control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}
