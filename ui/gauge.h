// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

// Geometry of the gauge: the time bar that rises with the series clock and the score over it.
namespace gauge {

constexpr int ticksPerSeries = 100;
// The frame's pen, 3 pixels wide and centred on the gauge's edge, shows 2 of them; the time bar
// lies just inside it.
constexpr int frameWidth = 2;
constexpr int barInset = frameWidth;

// Top edge of the time bar after `ticks` ticks on a gauge `height` pixels high; it lies below
// the bar's bottom edge (height - 2) before the second tick.
int barTop(int ticks, int height);

// The pixels a rectangle from corner (x1, y1) to corner (x2, y2) covers, the far corner
// excluded: the outline of a one-pixel pen runs along its border. Empty when x2 <= x1 or y2 <= y1.
QRect coveredRect(int x1, int y1, int x2, int y2);

// The gauge within its frame, on a gauge of `size`.
QRect insideFrame(QSize size);

// Where a text of `text` size starts so that it is centred on an area of `size`.
QPoint centredTextOrigin(QSize size, QSize text);

// The card across the gauge's middle, on a gauge of `size`: the score, then the track that fills
// as the points reach the 21 that open the next level, marked "21" at its end. The time bar
// still shows on both sides of it.
QRect cardRect(QSize size);
// Within the card: the band of the score, the track and the mark's label.
QRect scoreBand(const QRect& card);
QRect trackRect(const QRect& card);
QRect markLabelRect(const QRect& card);
// The part of the track that `score` fills: all of it from 21 points on.
QRect trackFilled(const QRect& track, int score);

// Colours of the card, each read against the card's white at more than 4.5:1.
inline constexpr QRgb cardColour = 0xFFFFFF;
inline constexpr QRgb scoreColour = 0x000000;
inline constexpr QRgb markColour = 0x303030;
inline constexpr QRgb trackEmptyColour = 0xE4E4E4;
inline constexpr QRgb trackFillColour = 0xE07800;    // on its way to 21
inline constexpr QRgb trackReachedColour = 0x1E7B1E; // 21 reached: the next level is open

} // namespace gauge

// The gauge beside the ruler: a frame in the gauge's colour, the time bar rising with the
// series clock, and across its middle a card with the score and the way to 21 points.
class Gauge : public QWidget {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent);

    // The time bar after `ticks` hundredths of the series, and `score` over it; the seconds
    // left (none without a time limit) are said to a screen reader.
    void showClock(int ticks, int score, std::optional<int> secondsLeft);
    // What the gauge shows, in words: the time left and the points.
    QString reading() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QFont scoreFont();
    static QFont markFont();
    // The card, drawn once for each score into a picture whose rows a tick copies.
    const QPixmap& cardPicture();
    // The rows of the card across the whole gauge: a score of three digits is wider than it.
    QRect cardRows() const;
    void paintCard(QPainter& painter) const;

    int clockTicks = 0;
    int points = 0;
    std::optional<int> secondsLeft = 0;
    QPixmap cardPixmap;
    int cardPoints = -1; // the score the card's picture shows
};
