// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPushButton>

// The button that starts a series: its glyph looks pressed while a mouse button is held on it.
class StartButton : public QPushButton {
    Q_OBJECT

public:
    explicit StartButton(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QIcon glyph;
    const QIcon pressedGlyph;
};
