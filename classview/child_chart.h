// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

#include <QChartView>

#include <memory>

class LevelBands;
class QChart;

// One child's progress: the points of every series in order, the dates of the journal on the
// top axis, the score that opens the next level, and the level of each series as bands behind
// the points.
std::unique_ptr<QChart> makeChildChart(const classrecords::ChildRecord& child);

// The level bands of a chart made by makeChildChart, or none for a child without series.
LevelBands* levelBandsOf(const QChart& chart);

// The chart of the child chosen in the class table.
class ChildChartView : public QChartView {
    Q_OBJECT

public:
    explicit ChildChartView(QWidget* parent = nullptr);

    void showChild(const classrecords::ChildRecord& child);
    void showNobody();

private:
    void replaceChart(std::unique_ptr<QChart> next);
};
