// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Geometry of the gauge: the time bar that rises with the series clock and the score over it.
namespace gauge {

constexpr int ticksPerSeries = 100;
constexpr int barInset = 2;

// Top edge of the time bar after `ticks` ticks on a gauge `height` pixels high; it lies below
// the bar's bottom edge (height - 2) before the second tick.
int barTop(int ticks, int height);

// The pixels a rectangle from corner (x1, y1) to corner (x2, y2) covers, the far corner
// excluded: the outline of a one-pixel pen runs along its border. Empty when x2 <= x1 or y2 <= y1.
QRect coveredRect(int x1, int y1, int x2, int y2);

// Where a text of `text` size starts so that it is centred on a gauge of `size`.
QPoint centredTextOrigin(QSize size, QSize text);

} // namespace gauge

// The gauge beside the ruler: a frame in the gauge's colour, the time bar rising with the
// series clock, and the score written across its middle.
class Gauge : public QWidget {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent);

    // The time bar after `ticks` ticks of the series clock, and `score` over it.
    void showClock(int ticks, int score);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QFont scoreFont();

    int clockTicks = 0;
    int points = 0;
};
