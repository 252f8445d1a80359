// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/child_chart.h"

#include "classview/level_bands.h"
#include "core/rules/levels.h"
#include "core/storage/bidi.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSceneHoverEvent>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainterPath>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;

namespace {

// Enough labels to read an axis, few enough that they never overlap on a printed page.
constexpr int axisLabels = 10;
constexpr qreal halfSeries = 0.5;
// Above the highest points, as a share of the points' span.
constexpr double labelsRoom = 0.3;
const QColor pointsColour(0x20, 0x5c, 0xb0);
// Beyond this many series, the line alone shows the points.
constexpr qsizetype pointsShownUpTo = 60;
constexpr qreal interruptedMarkerSize = 10.0;
const QColor thresholdColour(0x2e, 0x8b, 0x3e);
// A point's tooltip shows within this distance of its centre, in scene pixels: the hollow
// marker's radius, so that the bands stay within reach between close points.
constexpr qreal pointTipRadius = 5.0;
// Above the series and the bands' labels: it draws nothing and catches only the points.
constexpr qreal pointTipsZValue = 20.0;

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into at most `parts`.
double roundStep(double span, int parts)
{
    const double raw = std::max(1.0, span / parts);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

QValueAxis* valueAxis(QChart& chart, const QString& title, double low, double high, double step)
{
    auto* axis = new QValueAxis(&chart);
    axis->setTitleText(title);
    axis->setRange(low, high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setLabelFormat(u"%d"_s);
    return axis;
}

// A label on the first series of each day the journal knows, thinned so they stay readable.
QCategoryAxis* datesAxis(QChart& chart, const ChildRecord& child, double low, double high)
{
    auto* axis = new QCategoryAxis(&chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(low, high);
    axis->setGridLineVisible(false);
    const double minimumGap = (high - low) / axisLabels;
    QDate previousDay;
    double previousAt = -minimumGap;
    for (qsizetype i = 0; i < child.series.size(); ++i) {
        const QDateTime moment = child.series[i].playedAt.toDateTime();
        const double at = double(i + 1);
        if (!moment.isValid() || moment.date() == previousDay || at - previousAt < minimumGap)
            continue;
        axis->append(QLocale(QLocale::French).toString(moment.date(), u"dd/MM/yy"_s), at);
        previousDay = moment.date();
        previousAt = at;
    }
    return axis;
}

// The series stopped before their end or played without a time limit, as hollow points over the
// line (the level bands behind them tell how each ended, under the pointer); none when every
// series ran to its clock's end.
QScatterSeries* interruptedSeries(QChart& chart, const ChildRecord& child, QLineSeries& line)
{
    QList<QPointF> points;
    for (qsizetype i = 0; i < child.series.size(); ++i) {
        if (child.series[i].isFull())
            continue;
        points.append({double(i + 1), double(child.series[i].points)});
        line.setPointConfiguration(int(i), QXYSeries::PointConfiguration::Visibility, false);
    }
    if (points.isEmpty())
        return nullptr;
    auto* hollow = new QScatterSeries(&chart);
    hollow->setName(u"Série interrompue avant la fin"_s);
    hollow->replace(points);
    hollow->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    hollow->setMarkerSize(interruptedMarkerSize);
    hollow->setBrush(Qt::white);
    hollow->setPen(QPen(pointsColour, 2.0));
    chart.addSeries(hollow);
    return hollow;
}

// Each series' point, full or hollow, says under the pointer which series it is, its points and
// how it ended. The item's shape is the points alone: elsewhere the level bands under it keep
// their own tooltips. A point's tooltip goes as the pointer leaves it.
class PointTips : public QGraphicsItem {
public:
    PointTips(QChart& chart, QXYSeries& line, const QList<SeriesResult>& series)
        : QGraphicsItem(&chart), chart(chart), line(line), series(series)
    {
        setZValue(pointTipsZValue);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::NoButton);
        QObject::connect(&chart, &QChart::plotAreaChanged, &chart,
                         [this] { prepareGeometryChange(); });
    }

    QRectF boundingRect() const override { return chart.plotArea(); }

    QPainterPath shape() const override
    {
        QPainterPath points;
        for (qsizetype i = 0; i < series.size(); ++i)
            points.addEllipse(pointAt(i), pointTipRadius, pointTipRadius);
        return points;
    }

    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override
    {
        QString tip;
        for (qsizetype i = 0; i < series.size() && tip.isEmpty(); ++i) {
            if (QLineF(pointAt(i), event->pos()).length() <= pointTipRadius)
                tip = seriesTip(series, i);
        }
        if (tip != toolTip())
            QToolTip::hideText();
        setToolTip(tip);
    }

    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override
    {
        setToolTip({});
        QToolTip::hideText();
    }

private:
    // Series i is drawn at i + 1.
    QPointF pointAt(qsizetype i) const
    {
        return mapFromParent(chart.mapToPosition({double(i + 1), double(series[i].points)}, &line));
    }

    QChart& chart;
    QXYSeries& line;
    QList<SeriesResult> series;
};

} // namespace

std::unique_ptr<QChart> makeChildChart(const ChildRecord& child)
{
    auto chart = std::make_unique<QChart>();
    // The title is rich text: a name is shown as written, never read as markup.
    const QString name = bidi::isolated(child.name).toHtmlEscaped();
    const QString level = !child.level ? QString()
                          : levels::allLevelsDone(*child.level)
                              ? u" – niveau %1, %2"_s.arg(levels::shownLevel(*child.level))
                                    .arg(levels::allLevelsDoneWords())
                              : u" – niveau %1"_s.arg(*child.level);
    chart->setTitle(name + level);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Each entry drawn as its series is: the dashed threshold, the line, the hollow point.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    if (child.series.isEmpty()) {
        chart->setTitle(chart->title() + u" – aucune série enregistrée"_s);
        return chart;
    }

    const double count = double(child.series.size());
    int highestPoints = levels::levelUpScore;
    int lowestPoints = 0;
    QList<QPointF> points;
    for (qsizetype i = 0; i < child.series.size(); ++i) {
        const SeriesResult& series = child.series[i];
        points.append({double(i + 1), double(series.points)});
        highestPoints = std::max(highestPoints, series.points);
        lowestPoints = std::min(lowestPoints, series.points);
    }

    auto* pointsLine = new QLineSeries(chart.get());
    pointsLine->setName(u"Points de chaque série"_s);
    pointsLine->replace(points);
    pointsLine->setPen(QPen(pointsColour, 2.0));
    pointsLine->setPointsVisible(child.series.size() <= pointsShownUpTo);

    auto* threshold = new QLineSeries(chart.get());
    threshold->setName(u"%1 points : niveau suivant"_s.arg(levels::levelUpScore));
    threshold->append(halfSeries, levels::levelUpScore);
    threshold->append(count + halfSeries, levels::levelUpScore);
    threshold->setPen(QPen(thresholdColour, 1.5, Qt::DashLine));

    chart->addSeries(threshold);
    chart->addSeries(pointsLine);
    QScatterSeries* interrupted = interruptedSeries(*chart, child, *pointsLine);

    // Room above the highest points and the threshold for the level labels at the top of the
    // bands.
    const double pointsRoom = (highestPoints - lowestPoints) * labelsRoom;
    auto* seriesAxis =
        valueAxis(*chart, u"Série"_s, halfSeries, count + halfSeries, roundStep(count, axisLabels));
    seriesAxis->setTickAnchor(1.0);
    auto* pointsAxis = valueAxis(
        *chart, u"Points"_s, std::floor(lowestPoints - (lowestPoints < 0 ? pointsRoom : 0.0)),
        std::ceil(highestPoints + pointsRoom), roundStep(highestPoints - lowestPoints, axisLabels));
    chart->addAxis(seriesAxis, Qt::AlignBottom);
    chart->addAxis(pointsAxis, Qt::AlignLeft);

    pointsLine->attachAxis(seriesAxis);
    pointsLine->attachAxis(pointsAxis);
    if (interrupted) {
        interrupted->attachAxis(seriesAxis);
        interrupted->attachAxis(pointsAxis);
    }
    // A series has one horizontal axis: the threshold, which spans every series, carries the
    // dates along the top.
    const bool dated = std::any_of(child.series.begin(), child.series.end(),
                                   [](const SeriesResult& s) { return s.playedAt.isValid(); });
    if (dated) {
        QCategoryAxis* dates = datesAxis(*chart, child, halfSeries, count + halfSeries);
        chart->addAxis(dates, Qt::AlignTop);
        threshold->attachAxis(dates);
    } else {
        threshold->attachAxis(seriesAxis);
    }
    threshold->attachAxis(pointsAxis);

    // The chart owns both.
    new LevelBands(*chart, child.series, halfSeries, count + halfSeries, seriesAxis->labelsFont());
    new PointTips(*chart, *pointsLine, child.series);
    return chart;
}

LevelBands* levelBandsOf(const QChart& chart)
{
    for (QGraphicsItem* item : chart.childItems()) {
        if (auto* bands = qobject_cast<LevelBands*>(item->toGraphicsObject()))
            return bands;
    }
    return nullptr;
}

ChildChartView::ChildChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    showNobody();
}

void ChildChartView::showChild(const ChildRecord& child)
{
    replaceChart(makeChildChart(child));
}

void ChildChartView::showNobody()
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(u"Choisissez un élève dans le tableau pour voir ses progrès."_s);
    replaceChart(std::move(chart));
}

void ChildChartView::replaceChart(std::unique_ptr<QChart> next)
{
    // The view takes the new chart but hands the old one back instead of deleting it.
    const std::unique_ptr<QChart> previous(chart());
    setChart(next.release());
}
