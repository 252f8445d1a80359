// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/series_result.h"

#include <QFont>
#include <QGraphicsObject>
#include <QList>

class QChart;

// What the pointer says of series `index` (counted from 0) of a child's `series`, on its point
// or its band: "Série 2 : 9 points, interrompue après 15 s (niveau suivant)".
QString seriesTip(const QList<SeriesResult>& series, qsizetype index);

// The level of each series, behind a child's points: one band for each run of series played at
// the same level, deeper in colour as the level rises, with its label at the top where the label
// fits inside the band. Bands span the whole height, so a level never reads as a point; labels
// stay inside their own band, so they never meet each other or an axis.
class LevelBands : public QGraphicsObject {
    Q_OBJECT

public:
    // Series `first` to `last` (counted from 0) played at `level`.
    struct Run {
        int level = 0;
        qsizetype first = 0;
        qsizetype last = 0;
    };
    struct Label {
        QRectF area;
        QString text;
    };

    // Behind the series of `chart`, whose horizontal axis runs from `low` to `high` with series i
    // centred on i + 1. Labels are written in `font`.
    LevelBands(QChart& chart, const QList<SeriesResult>& series, double low, double high,
               const QFont& font);

    const QList<Run>& runs() const { return levelRuns; }
    // Where each run's band lies now, in the chart's coordinates.
    QList<QRectF> bands() const;
    // The labels that fit their band, for the plot area as it is now.
    QList<Label> labels() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // The tooltip names the level of the band under the pointer, labelled or not, and how the
    // series under it ended when it was interrupted; it goes as the pointer leaves the band.
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QChart& chart;
    QList<SeriesResult> series;
    QList<Run> levelRuns;
    double low;
    double high;
    QFont labelFont;
};
