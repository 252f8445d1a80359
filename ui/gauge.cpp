// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/gauge.h"

#include "core/rules/child_words.h"
#include "core/rules/levels.h"
#include "ui/controls.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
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

QRect insideFrame(QSize size)
{
    return QRect(QPoint(), size).adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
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
constexpr int scorePointSize = 48;
constexpr int cardRadius = 10;
constexpr int markOverhang = 4; // the mark's line reaches past the track, above and below

// A screen reader hears the gauge as a progress bar whose value is the time left and the points;
// the words are made when it asks, not at each tick.
class AccessibleGauge : public QAccessibleWidget {
public:
    explicit AccessibleGauge(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return static_cast<const Gauge*>(widget())->reading();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleGauge(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(Gauge::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleGauge(static_cast<Gauge*>(object));
    return nullptr;
}

} // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool accessible = (QAccessible::installFactory(accessibleGauge), true);
    Q_UNUSED(accessible);
}

void Gauge::showClock(int ticks, int score, std::optional<int> secondsLeftNow)
{
    // Only what changed is painted again, so that a tick of the clock costs a few rows: those
    // the time bar gained or lost, from its old top edge to its new one, inside the frame; and
    // the card when the score changed.
    if (ticks != clockTicks) {
        const int before = gauge::barTop(clockTicks, height());
        const int after = gauge::barTop(ticks, height());
        update(gauge::barInset, std::min(before, after), width() - 2 * gauge::barInset,
               std::abs(after - before) + 1);
    }
    if (score != points)
        update(cardRows());
    clockTicks = ticks;
    points = score;
    secondsLeft = secondsLeftNow;
}

QString Gauge::reading() const
{
    return childwords::gaugeReading(secondsLeft, points);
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

QRect Gauge::cardRows() const
{
    const QRect card = gauge::cardRect(size());
    return QRect(0, card.top(), width(), card.height());
}

const QPixmap& Gauge::cardPicture()
{
    const qreal ratio = devicePixelRatioF();
    const QRect place = cardRows();
    if (cardPoints != points || cardPixmap.deviceIndependentSize() != QSizeF(place.size()) ||
        cardPixmap.devicePixelRatio() != ratio) {
        cardPixmap = QPixmap(place.size() * ratio);
        cardPixmap.setDevicePixelRatio(ratio);
        cardPixmap.fill(Qt::transparent);
        QPainter painter(&cardPixmap);
        painter.translate(-place.topLeft());
        paintCard(painter);
        cardPoints = points;
    }
    return cardPixmap;
}

void Gauge::paintEvent(QPaintEvent* event)
{
    // Filled, never stroked: a stroke's pixels are walked along its whole length, however few
    // rows a tick paints. The frame is all that lies outside insideFrame(), and the bar's
    // outline the border of the pixels the bar covers.
    QPainter painter(this);
    const QRect area = event->rect();
    // Each fill kept to the area painted: a tick paints only the bar's rows that changed. An
    // empty shape fills nothing (QRect's & would turn one of negative height into a row).
    const auto fill = [&painter, area](const QRect& shape, const QColor& colour) {
        if (shape.isEmpty())
            return;
        if (const QRect shown = shape & area; !shown.isEmpty())
            painter.fillRect(shown, colour);
    };
    const QRect inside = gauge::insideFrame(size());
    if (!inside.contains(area))
        fill(rect(), frameColour);
    const QRect bar = gauge::coveredRect(gauge::barInset, gauge::barTop(clockTicks, height()),
                                         width() - gauge::barInset, height() - gauge::barInset);
    QRect aboveBar = inside;
    if (!bar.isEmpty()) {
        aboveBar.setBottom(bar.top() - 1);
        fill(bar, barOutlineColour);
        fill(bar.adjusted(1, 1, -1, -1), barColour);
    }
    fill(aboveBar, palette().color(QPalette::Window));
    if (const QRect place = cardRows(); area.intersects(place))
        painter.drawPixmap(place.topLeft(), cardPicture());
}

void Gauge::paintCard(QPainter& painter) const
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
