// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/gauge.h"

#include "ui/controls.h"

#include <QPainter>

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

} // namespace gauge

namespace {

const QColor frameColour = Qt::cyan;
const QColor barColour = Qt::green;
const QColor barOutlineColour = Qt::red;
const QColor scoreColour = Qt::black;
constexpr int framePenWidth = 3;
constexpr int scorePointSize = 48;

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
    if (score != points) {
        const int textHeight = QFontMetrics(scoreFont()).height();
        update(0, (height() - textHeight) / 2 - 1, width(), textHeight + 2);
    }
    clockTicks = ticks;
    points = score;
}

QFont Gauge::scoreFont()
{
    return controls::fontOf(
        {.family = layout::timesFamily, .pointSize = scorePointSize, .bold = true});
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

    painter.setFont(scoreFont());
    const QString score = QString::number(points);
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize text(metrics.horizontalAdvance(score), metrics.height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(scoreColour);
    painter.drawText(QRect(gauge::centredTextOrigin(size(), text), text),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, score);
}
