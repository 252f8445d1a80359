// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

#include <QAbstractTableModel>
#include <QColor>

// The class table: one row per child, in French order, with the figures a teacher looks at
// first. Every column gives a sort key in SortRole, so a proxy can sort by any of them.
class ClassTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column {
        Name,
        Level,
        Adaptations,
        SeriesPlayed,
        Interrupted,
        LastPoints,
        LastDate,
        Best,
        MeanOfLastFive,
        Trend,
        Problem,
        Sources,
        Count
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int TrendRole = Qt::UserRole + 1; // QList<int>: the last series' points
    static constexpr qsizetype trendLength = 12;
    static constexpr qsizetype meanLength = 5;
    // The ground of what the teacher must not overlook: a file that could not be read wholly.
    static inline const QColor problemGround{0xff, 0xe4, 0xc4};

    using QAbstractTableModel::QAbstractTableModel;

    void setChildren(QList<classrecords::ChildRecord> children);
    const QList<classrecords::ChildRecord>& children() const { return records; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // What the best, the mean and the trend count, said once for the screen and for paper.
    static QString fullSeriesNote();

private:
    QVariant display(const classrecords::ChildRecord& child, Column column) const;
    QVariant toolTip(const classrecords::ChildRecord& child, Column column) const;
    static QVariant headerToolTip(Column column);
    QVariant sortKey(int row, Column column) const;

    QList<classrecords::ChildRecord> records;
};

// How the class view writes a date: the child's own clock time, as the journal recorded it.
QString frenchDateTime(const QDateTime& moment);

// "interrompue après 15 s (niveau suivant)" for a series stopped before its end, "complète" for a
// full one, "sans limite, j'ai fini, en 2 min 5 s" for one without a time limit; empty when the
// journal does not say.
QString seriesEndText(const SeriesResult& series);
// "45 s", "2 min 5 s".
QString durationText(int seconds);

// What each adaptation of a child's series means in Tikomar, for the teacher who reads the column,
// the settings or the page.
QString adaptationsMeaning();
// A child's adaptations in the teacher's words, "tiers-temps, Andika", naming the folders that
// give them when they differ between the child's folders; empty when none adapts the series.
QString adaptationsText(const classrecords::ChildRecord& child);
