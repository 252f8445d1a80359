// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// A rectangle filled with the palette's window colour, with a black one-pixel outline: the
// window's background.
class RectangleShape : public QWidget {
    Q_OBJECT

public:
    explicit RectangleShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
