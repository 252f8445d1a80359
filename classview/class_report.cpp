// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_report.h"

#include "classview/class_table_model.h"
#include "classview/report_painter.h"

#include <QAbstractItemModel>
#include <QPagedPaintDevice>

#include <array>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;
using Column = ClassTableModel::Column;

namespace {

// Paints the class report on a paged device: heading, note and class table first, then the charts.
// One pass over the children gathers the period for the heading and those who have a chart. The
// table's contents are copied out of the model once, to count the pages and then to paint them.
// The total number of pages is set before the table is painted, so the count and the later page
// breaks must follow the same rule.
constexpr int chartsPerPage = 2;
constexpr qreal chartShare = 0.96; // of its half page, the rest parts it from the next

// Relative widths of the table's columns on paper.
constexpr std::array<qreal, int(Column::Count)> columnWeights = {2.2, 1.1, 2.2, 1.0, 1.9, 1.9,
                                                                 1.7, 1.4, 1.6, 1.4, 2.0, 2.0};

ReportPainter::Table tableOf(const QAbstractItemModel& model, const QList<int>& columns)
{
    ReportPainter::Table table;
    for (const int c : columns) {
        // Weights are looked up by the model's column number, so they stay right when columns are
        // hidden or reordered. The alignment is read from row 0; in an empty model that index is
        // invalid and gives 0, no horizontal alignment.
        table.columns.append({model.headerData(c, Qt::Horizontal).toString(), columnWeights[c],
                              Qt::Alignment(model.index(0, c).data(Qt::TextAlignmentRole).toInt()) &
                                  Qt::AlignHorizontal_Mask});
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        ReportPainter::Row row;
        for (const int c : columns) {
            const QModelIndex index = model.index(r, c);
            // The trend is passed on as its list of numbers, with an empty text; the other columns
            // give their displayed text and no list.
            if (Column(c) == Column::Trend)
                row.cells.append({{}, index.data(ClassTableModel::TrendRole).value<QList<int>>()});
            else
                row.cells.append({index.data().toString(), std::nullopt});
        }
        // The first column's background stands for the whole row; where the model gives none, the
        // brush is empty.
        row.background = model.index(r, 0).data(Qt::BackgroundRole).value<QBrush>();
        table.rows.append(row);
    }
    return table;
}

} // namespace

void paintClassReport(QPagedPaintDevice& device, const QAbstractItemModel& model,
                      const QList<int>& columns, const QList<ChildRecord>& children,
                      const QStringList& classNames)
{
    const QString folderNames = classNamesShown(classNames);
    Period period;
    // These pointers lead into `children`, which the caller keeps alive throughout the painting.
    QList<const ChildRecord*> charted; // a child without series has no chart to show
    for (const ChildRecord& child : children) {
        period.include(child.series);
        if (!child.series.isEmpty())
            charted.append(&child);
    }

    ReportPainter report(device, u"Tikomar – suivi de la classe – %1"_s.arg(folderNames));
    report.heading(u"Suivi de la classe – %1"_s.arg(folderNames),
                   u"Période : %1 · %2 élève%3 · imprimé le %4"_s.arg(period.text())
                       .arg(children.size())
                       .arg(children.size() > 1 ? u"s"_s : QString())
                       .arg(frenchDateAndTime(QDateTime::currentDateTime())));
    report.text(ClassTableModel::fullSeriesNote());
    report.skip(report.page().height() * 0.01);
    const ReportPainter::Table table = tableOf(model, columns);
    // The division rounds up: 5 charts give (5 + 1) / 2 = 3 pages, 4 give 2, and none gives 0.
    report.setPageCount(report.pagesFor(table) +
                        int((charted.size() + chartsPerPage - 1) / chartsPerPage));
    report.table(table);

    const qreal chartHeight = report.page().height() / chartsPerPage;
    for (qsizetype i = 0; i < charted.size(); ++i) {
        // The first chart also opens a page, so charts never share the table's last page. Breaks
        // at 0, 2 and 4 make three pages for five charts, as counted above.
        if (i % chartsPerPage == 0)
            report.newPage();
        // A chart and the gap after it fill exactly half a page, 48% and 2% of its height, so two
        // fit on each.
        report.chart(*charted[i], chartHeight * chartShare);
        report.skip(chartHeight * (1 - chartShare));
    }
    report.finish();
}
