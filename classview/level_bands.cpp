// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/level_bands.h"

#include "classview/class_table_model.h"
#include "core/rules/levels.h"

#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor levelColour(0xb0, 0x40, 0x90);
const QColor labelColour = levelColour.darker(130);
// The tint of level 1 and how much deeper each level above it is.
constexpr double firstLevelAlpha = 0.05;
constexpr double alphaPerLevel = 0.014;
constexpr double boundaryAlpha = 0.45;
// Between the band's edges and its label, and above the label, in scene pixels.
constexpr qreal labelPadding = 5.0;
// The bands above the chart's background and under its grid; their labels above the grid, so
// that no line crosses them, and under the series, so that they never hide a point.
constexpr qreal bandsZValue = 0.5;
constexpr qreal labelsZValue = 3.5;
const QColor labelBackground(255, 255, 255, 220);

QList<LevelBands::Run> runsOf(const QList<SeriesResult>& series)
{
    QList<LevelBands::Run> runs;
    for (qsizetype i = 0; i < series.size(); ++i) {
        if (!runs.isEmpty() && runs.last().level == series[i].level)
            runs.last().last = i;
        else
            runs.append({series[i].level, i, i});
    }
    return runs;
}

// The labels of the bands, drawn in a layer of their own.
class BandLabels : public QGraphicsItem {
public:
    BandLabels(QChart& chart, const LevelBands& bands, const QFont& font)
        : QGraphicsItem(&chart), chart(chart), bands(bands), labelFont(font)
    {
        setZValue(labelsZValue);
    }

    void plotAreaChanged() { prepareGeometryChange(); }

    QRectF boundingRect() const override { return chart.plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        painter->setFont(labelFont);
        for (const LevelBands::Label& label : bands.labels()) {
            painter->fillRect(label.area.adjusted(-labelPadding / 2, 0, labelPadding / 2, 0),
                              labelBackground);
            painter->setPen(labelColour);
            painter->drawText(label.area, Qt::AlignCenter, label.text);
        }
        painter->restore();
    }

private:
    QChart& chart;
    const LevelBands& bands;
    QFont labelFont;
};

QColor bandColour(int level)
{
    QColor colour = levelColour;
    const int step = std::clamp(level, levels::firstLevel, levels::lastLevel) - levels::firstLevel;
    colour.setAlphaF(float(firstLevelAlpha + alphaPerLevel * step));
    return colour;
}

} // namespace

QString seriesTip(const QList<SeriesResult>& series, qsizetype index)
{
    const SeriesResult& one = series[index];
    const QString end = seriesEndText(one);
    return u"Série %1 : %2 points"_s.arg(index + 1).arg(one.points) +
           (end.isEmpty() ? QString() : u", "_s + end);
}

LevelBands::LevelBands(QChart& chart, const QList<SeriesResult>& series, double low, double high,
                       const QFont& font)
    : QGraphicsObject(&chart), chart(chart), series(series), levelRuns(runsOf(series)), low(low),
      high(high), labelFont(font)
{
    // A size in scene pixels: the chart is drawn on screen and scaled onto paper alike.
    labelFont.setPixelSize(QFontInfo(font).pixelSize());
    setZValue(bandsZValue);
    setAcceptHoverEvents(true);
    auto* labels = new BandLabels(chart, *this, labelFont); // the chart owns it
    connect(&chart, &QChart::plotAreaChanged, this, [this, labels] {
        prepareGeometryChange();
        labels->plotAreaChanged();
    });
}

QList<QRectF> LevelBands::bands() const
{
    const QRectF plot = chart.plotArea();
    const auto x = [&](double value) {
        return plot.left() + plot.width() * (value - low) / (high - low);
    };
    QList<QRectF> bands;
    for (const Run& run : levelRuns) {
        // Series i is centred on i + 1: its band runs half a series either side.
        bands.append(QRectF(QPointF(x(double(run.first) + 0.5), plot.top()),
                            QPointF(x(double(run.last) + 1.5), plot.bottom())));
    }
    return bands;
}

QList<LevelBands::Label> LevelBands::labels() const
{
    const QFontMetricsF metrics(labelFont);
    const QList<QRectF> areas = bands();
    QList<Label> labels;
    for (qsizetype i = 0; i < levelRuns.size(); ++i) {
        const QString level = QString::number(levelRuns[i].level);
        for (const QString& text : {u"niveau "_s + level, u"niv. "_s + level}) {
            const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
            if (size.width() + 2 * labelPadding > areas[i].width())
                continue;
            labels.append({QRectF(QPointF(areas[i].center().x() - size.width() / 2,
                                          areas[i].top() + labelPadding),
                                  size),
                           text});
            break;
        }
    }
    return labels;
}

QRectF LevelBands::boundingRect() const
{
    return chart.plotArea();
}

void LevelBands::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QList<QRectF> areas = bands();
    painter->save();
    painter->setPen(Qt::NoPen);
    for (qsizetype i = 0; i < levelRuns.size(); ++i)
        painter->fillRect(areas[i], bandColour(levelRuns[i].level));
    QColor boundary = levelColour;
    boundary.setAlphaF(float(boundaryAlpha));
    painter->setPen(QPen(boundary, 1.0));
    for (qsizetype i = 1; i < areas.size(); ++i)
        painter->drawLine(areas[i].topLeft(), areas[i].bottomLeft());
    painter->restore();
}

void LevelBands::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QString tip;
    const QList<QRectF> areas = bands();
    for (qsizetype i = 0; i < areas.size() && tip.isEmpty(); ++i) {
        if (!areas[i].contains(event->pos()))
            continue;
        const Run& run = levelRuns[i];
        tip = run.first == run.last ? u"Niveau %1 : série %2"_s.arg(run.level).arg(run.first + 1)
                                    : u"Niveau %1 : séries %2 à %3"_s.arg(run.level)
                                          .arg(run.first + 1)
                                          .arg(run.last + 1);
        // Series i is centred on i + 1: the one whose half-width holds the pointer.
        const QRectF plot = chart.plotArea();
        const double value = low + (high - low) * (event->pos().x() - plot.left()) / plot.width();
        const qsizetype index = qsizetype(std::floor(value - 0.5));
        if (index >= 0 && index < series.size() && !series[index].isFull())
            tip += u'\n' + seriesTip(series, index);
    }
    // The tooltip shown names what the pointer was on: it goes as soon as that changes.
    if (tip != toolTip())
        QToolTip::hideText();
    setToolTip(tip);
}

void LevelBands::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // The words stay for a rest on a line drawn over the band, which takes the hover.
    QToolTip::hideText();
}
