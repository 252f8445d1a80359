// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/child_chart.h"

#include "classview/class_table_model.h"
#include "core/levels.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using classrecords::ChildRecord;

namespace {

// Enough labels to read an axis, few enough that they never overlap on a printed page.
constexpr int axisLabels = 10;
constexpr qreal halfSeries = 0.5;
constexpr double levelAxisRoom = 1.6;
const QColor pointsColour(0x20, 0x5c, 0xb0);
const QColor levelColour(0xb0, 0x40, 0x90);
const QColor thresholdColour(0x2e, 0x8b, 0x3e);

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
    axis->setLabelFormat(u"%d"_qs);
    return axis;
}

// A label on the first series of each day the journal knows, thinned so they stay readable.
QCategoryAxis* datesAxis(QChart& chart, const ChildRecord& child, double low, double high)
{
    auto* axis = new QCategoryAxis(&chart);
    axis->setTitleText(u"Date"_qs);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(low, high);
    axis->setGridLineVisible(false);
    const double minimumGap = (high - low) / axisLabels;
    QDate previousDay;
    double previousAt = -minimumGap;
    for (qsizetype i = 0; i < child.series.size(); ++i) {
        const QDateTime& moment = child.series[i].playedAt;
        const double at = double(i + 1);
        if (!moment.isValid() || moment.date() == previousDay || at - previousAt < minimumGap)
            continue;
        axis->append(QLocale(QLocale::French).toString(moment.date(), u"dd/MM/yy"_qs), at);
        previousDay = moment.date();
        previousAt = at;
    }
    return axis;
}

} // namespace

std::unique_ptr<QChart> makeChildChart(const ChildRecord& child)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(child.level ? u"%1 – niveau %2"_qs.arg(child.name).arg(*child.level)
                                : child.name);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (child.series.isEmpty()) {
        chart->setTitle(chart->title() + u" – aucune série enregistrée"_qs);
        return chart;
    }

    const double count = double(child.series.size());
    int highestPoints = levels::levelUpScore;
    int lowestPoints = 0;
    int highestLevel = 1;
    QList<QPointF> points;
    QList<QPointF> levelSteps;
    auto* levelChanges = new QScatterSeries(chart.get());
    for (qsizetype i = 0; i < child.series.size(); ++i) {
        const SeriesResult& series = child.series[i];
        const double x = double(i + 1);
        points.append({x, double(series.points)});
        levelSteps.append({x - halfSeries, double(series.level)});
        levelSteps.append({x + halfSeries, double(series.level)});
        if (i == 0 || series.level != child.series[i - 1].level)
            levelChanges->append(x - halfSeries, series.level);
        highestPoints = std::max(highestPoints, series.points);
        lowestPoints = std::min(lowestPoints, series.points);
        highestLevel = std::max(highestLevel, series.level);
    }

    auto* pointsLine = new QLineSeries(chart.get());
    pointsLine->setName(u"Points de chaque série"_qs);
    pointsLine->replace(points);
    pointsLine->setPen(QPen(pointsColour, 2.0));
    pointsLine->setPointsVisible(child.series.size() <= 60);

    auto* threshold = new QLineSeries(chart.get());
    threshold->setName(u"%1 points : niveau suivant"_qs.arg(levels::levelUpScore));
    threshold->append(halfSeries, levels::levelUpScore);
    threshold->append(count + halfSeries, levels::levelUpScore);
    threshold->setPen(QPen(thresholdColour, 1.5, Qt::DashLine));

    auto* levelLine = new QLineSeries(chart.get());
    levelLine->setName(u"Niveau"_qs);
    levelLine->replace(levelSteps);
    levelLine->setPen(QPen(levelColour, 1.0));

    levelChanges->setName(u"Changement de niveau"_qs);
    levelChanges->setColor(levelColour);
    levelChanges->setBorderColor(levelColour);
    levelChanges->setMarkerSize(7.0);
    levelChanges->setPointLabelsFormat(u"niveau @yPoint"_qs);
    levelChanges->setPointLabelsVisible(true);
    levelChanges->setPointLabelsColor(levelColour);
    levelChanges->setPointLabelsClipping(false);

    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{threshold, levelLine, levelChanges, pointsLine})
        chart->addSeries(series);

    const double pointsRoom = (highestPoints - lowestPoints) * 0.08;
    auto* seriesAxis = valueAxis(*chart, u"Série"_qs, halfSeries, count + halfSeries,
                                 roundStep(count, axisLabels));
    seriesAxis->setTickAnchor(1.0);
    auto* pointsAxis = valueAxis(
        *chart, u"Points"_qs, std::floor(lowestPoints - (lowestPoints < 0 ? pointsRoom : 0.0)),
        std::ceil(highestPoints + pointsRoom), roundStep(highestPoints - lowestPoints, axisLabels));
    // The level steps keep to the lower part, below the points of a child who levels up.
    const double levelTop = std::ceil(highestLevel * levelAxisRoom);
    auto* levelAxis =
        valueAxis(*chart, u"Niveau"_qs, 0.0, levelTop, roundStep(levelTop, axisLabels));
    levelAxis->setGridLineVisible(false);
    levelAxis->setLabelsColor(levelColour);
    levelAxis->setTitleBrush(levelColour);
    chart->addAxis(seriesAxis, Qt::AlignBottom);
    chart->addAxis(pointsAxis, Qt::AlignLeft);
    chart->addAxis(levelAxis, Qt::AlignRight);

    pointsLine->attachAxis(seriesAxis);
    pointsLine->attachAxis(pointsAxis);
    levelLine->attachAxis(seriesAxis);
    levelLine->attachAxis(levelAxis);
    levelChanges->attachAxis(seriesAxis);
    levelChanges->attachAxis(levelAxis);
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
    // The labelled markers explain themselves; the legend names the level line once.
    for (QLegendMarker* marker : chart->legend()->markers(levelChanges))
        marker->setVisible(false);
    return chart;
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
    chart->setTitle(u"Choisissez un élève dans le tableau pour voir ses progrès."_qs);
    replaceChart(std::move(chart));
}

void ChildChartView::replaceChart(std::unique_ptr<QChart> next)
{
    // The view takes the new chart but hands the old one back instead of deleting it.
    const std::unique_ptr<QChart> previous(chart());
    setChart(next.release());
}
