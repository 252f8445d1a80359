// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/gauge.h"

#include "core/rules/levels.h"
#include "ui/controls.h"

#include <QPainter>

#include <algorithm>

namespace gauge {

int barTop(int ticks, int height)
{
    return height + barInset - ticks * height / ticksPerSeries;
}

QRect coveredRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

QPoint centredTextOrigin(QSize size, QSize text)
{
    return {(size.width() - text.width()) / 2, (size.height() - text.height()) / 2};
}

namespace {

constexpr QSize cardSize(92, 140);
constexpr int scoreBandHeight = 84;
constexpr int trackInset = 12;
constexpr int trackHeight = 16;
constexpr int markLabelHeight = 26;

} // namespace

QRect cardRect(QSize size)
{
    return QRect(centredTextOrigin(size, cardSize), cardSize);
}

QRect scoreBand(const QRect& card)
{
    return QRect(card.left(), card.top(), card.width(), scoreBandHeight);
}

QRect trackRect(const QRect& card)
{
    return QRect(card.left() + trackInset, card.top() + scoreBandHeight,
                 card.width() - 2 * trackInset, trackHeight);
}

QRect markLabelRect(const QRect& card)
{
    const QRect track = trackRect(card);
    return QRect(track.left(), track.bottom() + 3, track.width(), markLabelHeight);
}

QRect trackFilled(const QRect& track, int score)
{
    const int reached = std::clamp(score, 0, levels::levelUpScore);
    return QRect(track.topLeft(),
                 QSize(track.width() * reached / levels::levelUpScore, track.height()));
}

} // namespace gauge

namespace {

const QColor frameColour = Qt::cyan;
const QColor barColour = Qt::green;
const QColor barOutlineColour = Qt::red;
constexpr int framePenWidth = 3;
constexpr int scorePointSize = 48;
constexpr int cardRadius = 10;
constexpr int markOverhang = 4; // the mark's line reaches past the track, above and below

// Fills `covered` with the brush and outlines it with the pen, so that the stroke stays on the
// covered pixels' border.
void drawOutlined(QPainter& painter, const QRect& covered)
{
    if (covered.isEmpty())
        return;
    // A stroked QRect spans one pixel more than its size.
    painter.drawRect(covered.adjusted(0, 0, -1, -1));
}

} // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::showClock(int ticks, int score)
{
    // Only what changed is painted again, so that a tick of the clock costs a few rows: those
    // the time bar gained or lost, with its outline, and the band of the score.
    if (ticks != clockTicks) {
        const int before = gauge::barTop(clockTicks, height());
        const int after = gauge::barTop(ticks, height());
        update(0, std::min(before, after) - 1, width(), std::abs(after - before) + 3);
    }
    if (score != points)
        update(gauge::cardRect(size()));
    clockTicks = ticks;
    points = score;
}

QFont Gauge::scoreFont()
{
    return controls::fontOf(
        {.family = layout::timesFamily, .pointSize = scorePointSize, .bold = true});
}

QFont Gauge::markFont()
{
    return controls::fontOf(
        {.family = layout::timesFamily, .pixelSize = layout::smallestChildText, .bold = true});
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(palette().color(QPalette::Window));
    painter.setPen(QPen(frameColour, framePenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    drawOutlined(painter, gauge::coveredRect(0, 0, width(), height()));
    painter.setBrush(barColour);
    painter.setPen(QPen(barOutlineColour, 1));
    drawOutlined(painter,
                 gauge::coveredRect(gauge::barInset, gauge::barTop(clockTicks, height()),
                                    width() - gauge::barInset, height() - gauge::barInset));

    paintCard(painter);
}

void Gauge::paintCard(QPainter& painter)
{
    const QRect card = gauge::cardRect(size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(gauge::cardColour));
    painter.drawRoundedRect(card, cardRadius, cardRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setFont(scoreFont());
    const QString score = QString::number(points);
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize text(metrics.horizontalAdvance(score), metrics.height());
    const QRect band = gauge::scoreBand(card);
    painter.setPen(QColor::fromRgb(gauge::scoreColour));
    painter.drawText(QRect(band.topLeft() + gauge::centredTextOrigin(band.size(), text), text),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, score);

    const QRect track = gauge::trackRect(card);
    const QColor mark = QColor::fromRgb(gauge::markColour);
    painter.fillRect(track, QColor::fromRgb(gauge::trackEmptyColour));
    painter.fillRect(gauge::trackFilled(track, points),
                     QColor::fromRgb(points >= levels::levelUpScore ? gauge::trackReachedColour
                                                                    : gauge::trackFillColour));
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(track.adjusted(0, 0, -1, -1));
    // The mark at 21: a line across the track's end, and its number under it.
    painter.fillRect(
        QRect(track.right() - 1, track.top() - markOverhang, 2, track.height() + 2 * markOverhang),
        mark);
    painter.setFont(markFont());
    painter.drawText(gauge::markLabelRect(card), Qt::AlignRight | Qt::AlignTop,
                     QString::number(levels::levelUpScore));
}
