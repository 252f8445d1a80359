// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

#include <QBrush>
#include <QDateTime>
#include <QPainter>

#include <optional>

class QPagedPaintDevice;

// What the printed pages share: where the class comes from, the period they cover, and a painter
// that lays out headings, tables whose texts wrap instead of being cut, and charts, page by page.

// Between two class names: a name may hold a comma. Titles join them so, as plain text where the
// controls that isolate a name on a page would show as boxes.
inline constexpr QStringView classNamesSeparator = u" ; ";
// The class's names as a page shows them: "CE1 B, école Jean-Macé", or "CE1 B, CE2 A" for two.
QString classNamesShown(const QStringList& names);

// The first and last moments of the series it has seen, and how many had no date.
class Period {
public:
    void include(const QList<SeriesResult>& series);
    // "du 02/03/2026 au 10/03/2026", with the undated series when there are some.
    QString text() const;

private:
    QDateTime first;
    QDateTime last;
    qsizetype undatedCount = 0;
};

// "14/03/2026 à 10:23"
QString frenchDateAndTime(const QDateTime& moment);

class ReportPainter {
public:
    // A table: its columns, then its rows, each cell text or a trend line of points.
    struct Column {
        QString title;
        qreal weight = 1.0; // share of the page's width
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Cell {
        QString text;
        std::optional<QList<int>> trend;
    };
    struct Row {
        QList<Cell> cells;
        QBrush background; // none: the rows alternate a light stripe
    };
    struct Table {
        QList<Column> columns;
        QList<Row> rows;
    };

    // Pages that each end with `footer` on the left and, when there are several, their number
    // on the right.
    ReportPainter(QPagedPaintDevice& device, const QString& footer);
    // Told once the pages are laid out, before the first page ends.
    void setPageCount(int count) { pageCount = count; }

    // The height the table takes, header included; its rows never split across pages.
    qreal tableHeight(const Table& table);
    // How many pages the table reaches from the current position, this one included.
    int pagesFor(const Table& table);
    // The rows of the table that begin a page, from the current position: as many rows a page as
    // fit, except that the last page never holds a lone row while the page before has two to
    // spare.
    QList<int> rowsBeginningAPage(const Table& table);

    void heading(const QString& title, const QString& subtitle);
    // One line of text, wrapped if it must be; bold for a section's title.
    void text(const QString& line, bool bold = false);
    // The table from the current position, on as many pages as it needs, its header repeated.
    void table(const Table& table);
    // The child's chart in `height`, from the current position.
    void chart(const classrecords::ChildRecord& child, qreal height);
    void skip(qreal height);

    // The room below the current position on this page.
    qreal roomLeft() const;
    QRectF page() const { return pageArea; }
    // Paints this page's footer and begins the next page.
    void newPage();
    // Paints the last page's footer.
    void finish();

private:
    struct TableLayout {
        QList<qreal> edges;
        qreal headerHeight = 0;
        QList<qreal> rowHeights;
    };

    QFont font(qreal points, bool bold = false) const;
    TableLayout layOut(const Table& table);
    QList<int> rowsBeginningAPage(const TableLayout& layout) const;
    qreal rowHeight(const QList<qreal>& edges, const QStringList& texts);
    void paintRow(const Table& table, const TableLayout& layout, int row);
    void footer();

    QPagedPaintDevice& device;
    QPainter painter;
    QRectF pageArea;
    QString footerText;
    int pageCount = 1;
    int pageNumber = 1;
    qreal cursorY = 0;
};
