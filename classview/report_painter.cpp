// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/report_painter.h"

#include "classview/child_chart.h"
#include "classview/trend_line.h"
#include "core/storage/bidi.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QTextOption>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Lays out a report on a paged device from top to bottom. cursorY is the state all drawing shares:
// each piece is painted there and moves it down by its own height. Only tables go on to a new page
// by themselves; for the other pieces the caller compares roomLeft and calls newPage. The footer
// is drawn when a page is left, so finish must come last to give the final page its own. Lengths
// are in the device's units, measured with the painter's current font.
constexpr qreal marginMillimetres = 12.0;
constexpr qreal titlePoints = 16.0;
constexpr qreal textPoints = 10.0;
constexpr qreal tablePoints = 8.5;
constexpr qreal footerPoints = 7.5;
// In text lines: a row's least height (a trend line needs it), a cell's padding.
constexpr qreal rowSpacing = 1.7;
constexpr qreal cellPadding = 0.25;
const QColor stripeColour(0xee, 0xf2, 0xf8);
const QColor ruleColour(0x90, 0x90, 0x90);
const QColor footerColour(0x60, 0x60, 0x60);
// A chart lays itself out at the size it has on paper, at a screen's pixels per inch, before it
// is scaled onto the page: its texts print at the size they have on screen.
constexpr qreal chartPixelsPerInch = 96.0;

const QLocale french(QLocale::French, QLocale::France);

QString frenchDate(const QDateTime& moment)
{
    return french.toString(moment.date(), u"dd/MM/yyyy"_s);
}

// Wraps at a word's end where it can, inside a long word where it must: nothing is ever cut.
QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

QString classNamesShown(const QStringList& names)
{
    // Each name is isolated by itself before joining, so the direction of one cannot disturb its
    // neighbours or the separators.
    QStringList shown;
    for (const QString& name : names)
        shown.append(bidi::isolated(name));
    return shown.join(classNamesSeparator);
}

void Period::include(const QList<SeriesResult>& series)
{
    // May be called for several lists in turn: the bounds only widen and the undated count adds
    // up. An invalid first or last means that no dated series has come yet.
    for (const SeriesResult& s : series) {
        if (!s.playedAt.isValid()) {
            ++undatedCount;
            continue;
        }
        const QDateTime moment = s.playedAt.toDateTime();
        if (!first.isValid() || moment < first)
            first = moment;
        if (!last.isValid() || moment > last)
            last = moment;
    }
}

QString Period::text() const
{
    const QString undated =
        undatedCount == 1 ? u"1 série sans date"_s : u"%1 séries sans date"_s.arg(undatedCount);
    if (!first.isValid())
        return undatedCount == 0 ? u"aucune série"_s : undated;
    // Days are compared as printed, so two series on one day give "le 03/02/2026" whatever their
    // hours. With two undated ones besides, " (et 2 séries sans date)" follows.
    const QString dated = frenchDate(first) == frenchDate(last)
                              ? u"le %1"_s.arg(frenchDate(first))
                              : u"du %1 au %2"_s.arg(frenchDate(first), frenchDate(last));
    return undatedCount == 0 ? dated : u"%1 (et %2)"_s.arg(dated, undated);
}

QString frenchDateAndTime(const QDateTime& moment)
{
    return french.toString(moment, u"dd/MM/yyyy 'à' HH:mm"_s);
}

ReportPainter::ReportPainter(QPagedPaintDevice& device, const QString& footer)
    : device(device), footerText(footer)
{
    // The margins come before the painter begins, so that the first page has them and the width
    // and height read below are those inside them.
    device.setPageMargins(
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter);
    painter.begin(&device);
    painter.setFont(font(footerPoints));
    // Two footer lines are kept free at the bottom: the footer takes the lower one, the other
    // separates it from the content.
    const qreal footerHeight = painter.fontMetrics().height() * 2;
    pageArea = QRectF(0, 0, device.width(), device.height() - footerHeight);
}

QFont ReportPainter::font(qreal points, bool bold) const
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The height of the tallest wrapped cell plus padding above and below, but at least rowSpacing
// lines. With a line of 40, a cell of two lines gives 80 + 20 = 100; a single line gives 60 and is
// raised to 68. The caller must have set the font the row will be painted in.
qreal ReportPainter::rowHeight(const QList<qreal>& edges, const QStringList& texts)
{
    const qreal line = painter.fontMetrics().height();
    qreal height = line;
    for (qsizetype c = 0; c < texts.size(); ++c) {
        const qreal width = edges[c + 1] - edges[c] - 2 * cellPadding * line;
        height = std::max(
            height,
            painter.boundingRect(QRectF(0, 0, width, 1e6), texts[c], wrapping(Qt::AlignLeft))
                .height());
    }
    return std::max(height + 2 * cellPadding * line, line * rowSpacing);
}

ReportPainter::TableLayout ReportPainter::layOut(const Table& table)
{
    TableLayout layout;
    const qreal total = std::accumulate(table.columns.begin(), table.columns.end(), 0.0,
                                        [](qreal sum, const Column& c) { return sum + c.weight; });
    // One edge more than there are columns, so column c lies between edges c and c + 1. Weights 1
    // and 3 on a width of 2000 give 0, 500 and 2000.
    layout.edges = {pageArea.left()};
    QStringList titles;
    for (const Column& column : table.columns) {
        layout.edges.append(layout.edges.last() + pageArea.width() * column.weight / total);
        titles.append(column.title);
    }
    // Titles are measured in bold and rows in the plain font, just as paintRow draws them; with
    // another font the wrapping, and so the heights, could differ.
    painter.setFont(font(tablePoints, true));
    layout.headerHeight = rowHeight(layout.edges, titles);
    painter.setFont(font(tablePoints));
    for (const Row& row : table.rows) {
        QStringList texts;
        for (const Cell& cell : row.cells)
            texts.append(cell.text);
        layout.rowHeights.append(rowHeight(layout.edges, texts));
    }
    return layout;
}

qreal ReportPainter::tableHeight(const Table& table)
{
    // The height in one piece, with a single header and no page breaks.
    const TableLayout layout = layOut(table);
    return std::accumulate(layout.rowHeights.begin(), layout.rowHeights.end(), layout.headerHeight);
}

int ReportPainter::pagesFor(const Table& table)
{
    // Counts from the present cursorY, the page already begun included, so the answer depends on
    // what was painted before.
    return int(rowsBeginningAPage(layOut(table)).size()) + 1;
}

QList<int> ReportPainter::rowsBeginningAPage(const Table& table)
{
    return rowsBeginningAPage(layOut(table));
}

QList<int> ReportPainter::rowsBeginningAPage(const TableLayout& layout) const
{
    QList<int> firstRows;
    const QList<qreal>& heights = layout.rowHeights;
    // Starts below a header not yet painted, so it must be called while cursorY is still at the
    // table's top. Rows are never split: one that would pass the bottom opens a page, which begins
    // with a header again.
    qreal y = cursorY + layout.headerHeight;
    for (int row = 0; row < heights.size(); ++row) {
        if (y + heights[row] > pageArea.bottom()) {
            firstRows.append(row);
            y = pageArea.top() + layout.headerHeight;
        }
        y += heights[row];
    }
    // A last row alone on its page takes the one before along, when that page keeps two and the
    // pair fits on a page.
    const int last = int(heights.size()) - 1;
    constexpr int rowsKept = 2;
    if (firstRows.isEmpty() || firstRows.last() != last)
        return firstRows;
    // Example: a page from 0 to 1000, a header of 50 and four rows of 300. Row 3 would end at 1250
    // and opens a page alone. The page before starts at row 0 and would keep rows 0 and 1, and the
    // pair needs 650, so the break moves to row 2.
    const int pageBeforeStarts = firstRows.size() > 1 ? firstRows[firstRows.size() - 2] : 0;
    const bool pairFits =
        pageArea.top() + layout.headerHeight + heights[last - 1] + heights[last] <=
        pageArea.bottom();
    if (last - 1 - pageBeforeStarts >= rowsKept && pairFits)
        firstRows.last() = last - 1;
    return firstRows;
}

void ReportPainter::heading(const QString& title, const QString& subtitle)
{
    painter.setFont(font(titlePoints, true));
    const QRectF titleArea = painter.boundingRect(
        QRectF(pageArea.left(), cursorY, pageArea.width(), 1e6), title, wrapping(Qt::AlignLeft));
    painter.drawText(titleArea, title, wrapping(Qt::AlignLeft));
    cursorY = titleArea.bottom() + painter.fontMetrics().height() * 0.2;
    // This also leaves the text font set, and the gap below is measured in it, not in the title's.
    text(subtitle);
    skip(painter.fontMetrics().height() * 0.8);
}

void ReportPainter::text(const QString& line, bool bold)
{
    painter.setFont(font(textPoints, bold));
    // The height of 1e6 is merely room enough: the width alone decides the wrapping, and the
    // rectangle returned has the height really used.
    const QRectF area = painter.boundingRect(
        QRectF(pageArea.left(), cursorY, pageArea.width(), 1e6), line, wrapping(Qt::AlignLeft));
    painter.drawText(area, line, wrapping(Qt::AlignLeft));
    cursorY = area.bottom() + painter.fontMetrics().height() * 0.25;
}

void ReportPainter::paintRow(const Table& table, const TableLayout& layout, int row)
{
    // A negative row stands for the header.
    const bool header = row < 0;
    const qreal height = header ? layout.headerHeight : layout.rowHeights[row];
    const QRectF area(pageArea.left(), cursorY, pageArea.width(), height);
    if (header) {
        painter.setFont(font(tablePoints, true));
    } else {
        painter.setFont(font(tablePoints));
        const QBrush& background = table.rows[row].background;
        // A row's own background takes the place of the stripe, which otherwise falls on every
        // second row, beginning with the second.
        if (background.style() != Qt::NoBrush)
            painter.fillRect(area, background);
        else if (row % 2 == 1)
            painter.fillRect(area, stripeColour);
    }
    const qreal padding = cellPadding * painter.fontMetrics().height();
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const QRectF cell(layout.edges[c], cursorY, layout.edges[c + 1] - layout.edges[c], height);
        const QRectF inner = cell.adjusted(padding, padding, -padding, -padding);
        if (header) {
            painter.drawText(inner, table.columns[c].title, wrapping(table.columns[c].alignment));
            continue;
        }
        const Cell& content = table.rows[row].cells[c];
        // A trend line gets the whole cell without padding, and the cell's text is not drawn.
        if (content.trend) {
            paintTrendLine(painter, cell, *content.trend, Qt::black);
            continue;
        }
        // Vertically centred: the wrapped text's own height within the row's.
        const QTextOption option = wrapping(table.columns[c].alignment);
        const qreal textHeight =
            painter.boundingRect(QRectF(0, 0, inner.width(), 1e6), content.text, option).height();
        painter.drawText(inner.adjusted(0, (inner.height() - textHeight) / 2, 0, 0), content.text,
                         option);
    }
    if (header) {
        painter.setPen(ruleColour);
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        // Back to black, as the rows that follow set no pen of their own.
        painter.setPen(Qt::black);
    }
    cursorY += height;
}

void ReportPainter::table(const Table& table)
{
    const TableLayout layout = layOut(table);
    // Worked out before the header is painted, as the calculation adds the header's height to
    // cursorY itself. Breaks and painting use the same layout, so the rows land where they were
    // counted.
    const QList<int> firstRows = rowsBeginningAPage(layout);
    paintRow(table, layout, -1);
    for (int row = 0; row < table.rows.size(); ++row) {
        if (firstRows.contains(row)) {
            newPage();
            paintRow(table, layout, -1);
        }
        paintRow(table, layout, row);
    }
}

void ReportPainter::chart(const classrecords::ChildRecord& child, qreal height)
{
    const QRectF target(pageArea.left(), cursorY, pageArea.width(), height);
    QGraphicsScene scene;
    QChart* chart = makeChildChart(child).release();
    scene.addItem(chart); // the scene owns it from here
    // From device units to screen pixels: at 300 dots per inch a width of 2400 becomes 768. Width
    // and height shrink alike, so the chart fills the target when it is scaled back.
    const QSizeF layout = target.size() * chartPixelsPerInch / device.logicalDpiX();
    chart->resize(layout);
    chart->setBackgroundRoundness(0);
    chart->layout()->activate(); // the plot area, which the level bands follow, before drawing
    scene.render(&painter, target, QRectF(QPointF(0, 0), layout));
    cursorY += height;
}

void ReportPainter::skip(qreal height)
{
    cursorY += height;
}

qreal ReportPainter::roomLeft() const
{
    // Turns negative when something was painted past the bottom of the page area.
    return pageArea.bottom() - cursorY;
}

void ReportPainter::footer()
{
    painter.setFont(font(footerPoints));
    painter.setPen(footerColour);
    const qreal line = painter.fontMetrics().height();
    // Placed from the device's full height, as this strip lies below pageArea.
    const QRectF area(pageArea.left(), device.height() - line, pageArea.width(), line);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, footerText);
    // The total must be known before the first page is left; a report of one page carries no
    // number.
    if (pageCount > 1)
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                         u"Page %1 sur %2"_s.arg(pageNumber).arg(pageCount));
    painter.setPen(Qt::black);
}

void ReportPainter::newPage()
{
    // The footer belongs to the page being left, so it is drawn before the device moves on and
    // with the old page number.
    footer();
    device.newPage();
    ++pageNumber;
    cursorY = pageArea.top();
}

void ReportPainter::finish()
{
    // Must precede the painter's end, after which nothing more can be drawn.
    footer();
    painter.end();
}
