// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/report_painter.h"

#include "classview/child_chart.h"
#include "classview/trend_line.h"
#include "core/storage/bidi.h"

#include <QChart>
#include <QDir>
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

QString classFolderNames(const QStringList& folders)
{
    QStringList names;
    for (const QString& folder : folders) {
        const QString name = bidi::isolated(QDir(QDir::cleanPath(folder)).dirName());
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(u", "_s);
}

void Period::include(const QList<SeriesResult>& series)
{
    for (const SeriesResult& s : series) {
        if (!s.playedAt.isValid()) {
            ++m_undated;
            continue;
        }
        const QDateTime moment = s.playedAt.toDateTime();
        if (!m_first.isValid() || moment < m_first)
            m_first = moment;
        if (!m_last.isValid() || moment > m_last)
            m_last = moment;
    }
}

QString Period::text() const
{
    const QString undated =
        m_undated == 1 ? u"1 série sans date"_s : u"%1 séries sans date"_s.arg(m_undated);
    if (!m_first.isValid())
        return m_undated == 0 ? u"aucune série"_s : undated;
    const QString dated = frenchDate(m_first) == frenchDate(m_last)
                              ? u"le %1"_s.arg(frenchDate(m_first))
                              : u"du %1 au %2"_s.arg(frenchDate(m_first), frenchDate(m_last));
    return m_undated == 0 ? dated : u"%1 (et %2)"_s.arg(dated, undated);
}

QString frenchDateAndTime(const QDateTime& moment)
{
    return french.toString(moment, u"dd/MM/yyyy 'à' HH:mm"_s);
}

ReportPainter::ReportPainter(QPagedPaintDevice& device, const QString& footer)
    : m_device(device), m_footer(footer)
{
    device.setPageMargins(
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter);
    m_painter.begin(&device);
    m_painter.setFont(font(footerPoints));
    const qreal footerHeight = m_painter.fontMetrics().height() * 2;
    m_page = QRectF(0, 0, device.width(), device.height() - footerHeight);
}

QFont ReportPainter::font(qreal points, bool bold) const
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

qreal ReportPainter::rowHeight(const QList<qreal>& edges, const QStringList& texts)
{
    const qreal line = m_painter.fontMetrics().height();
    qreal height = line;
    for (qsizetype c = 0; c < texts.size(); ++c) {
        const qreal width = edges[c + 1] - edges[c] - 2 * cellPadding * line;
        height = std::max(
            height,
            m_painter.boundingRect(QRectF(0, 0, width, 1e6), texts[c], wrapping(Qt::AlignLeft))
                .height());
    }
    return std::max(height + 2 * cellPadding * line, line * rowSpacing);
}

ReportPainter::TableLayout ReportPainter::layOut(const Table& table)
{
    TableLayout layout;
    const qreal total = std::accumulate(table.columns.begin(), table.columns.end(), 0.0,
                                        [](qreal sum, const Column& c) { return sum + c.weight; });
    layout.edges = {m_page.left()};
    QStringList titles;
    for (const Column& column : table.columns) {
        layout.edges.append(layout.edges.last() + m_page.width() * column.weight / total);
        titles.append(column.title);
    }
    m_painter.setFont(font(tablePoints, true));
    layout.headerHeight = rowHeight(layout.edges, titles);
    m_painter.setFont(font(tablePoints));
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
    const TableLayout layout = layOut(table);
    return std::accumulate(layout.rowHeights.begin(), layout.rowHeights.end(), layout.headerHeight);
}

int ReportPainter::pagesFor(const Table& table)
{
    const TableLayout layout = layOut(table);
    int pages = 1;
    qreal y = m_y + layout.headerHeight;
    for (const qreal height : layout.rowHeights) {
        if (y + height > m_page.bottom()) {
            ++pages;
            y = m_page.top() + layout.headerHeight;
        }
        y += height;
    }
    return pages;
}

void ReportPainter::heading(const QString& title, const QString& subtitle)
{
    m_painter.setFont(font(titlePoints, true));
    const QRectF titleArea = m_painter.boundingRect(QRectF(m_page.left(), m_y, m_page.width(), 1e6),
                                                    title, wrapping(Qt::AlignLeft));
    m_painter.drawText(titleArea, title, wrapping(Qt::AlignLeft));
    m_y = titleArea.bottom() + m_painter.fontMetrics().height() * 0.2;
    text(subtitle);
    skip(m_painter.fontMetrics().height() * 0.8);
}

void ReportPainter::text(const QString& line, bool bold)
{
    m_painter.setFont(font(textPoints, bold));
    const QRectF area = m_painter.boundingRect(QRectF(m_page.left(), m_y, m_page.width(), 1e6),
                                               line, wrapping(Qt::AlignLeft));
    m_painter.drawText(area, line, wrapping(Qt::AlignLeft));
    m_y = area.bottom() + m_painter.fontMetrics().height() * 0.25;
}

void ReportPainter::paintRow(const Table& table, const TableLayout& layout, int row)
{
    const bool header = row < 0;
    const qreal height = header ? layout.headerHeight : layout.rowHeights[row];
    const QRectF area(m_page.left(), m_y, m_page.width(), height);
    if (header) {
        m_painter.setFont(font(tablePoints, true));
    } else {
        m_painter.setFont(font(tablePoints));
        const QBrush& background = table.rows[row].background;
        if (background.style() != Qt::NoBrush)
            m_painter.fillRect(area, background);
        else if (row % 2 == 1)
            m_painter.fillRect(area, stripeColour);
    }
    const qreal padding = cellPadding * m_painter.fontMetrics().height();
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const QRectF cell(layout.edges[c], m_y, layout.edges[c + 1] - layout.edges[c], height);
        const QRectF inner = cell.adjusted(padding, padding, -padding, -padding);
        if (header) {
            m_painter.drawText(inner, table.columns[c].title, wrapping(table.columns[c].alignment));
            continue;
        }
        const Cell& content = table.rows[row].cells[c];
        if (content.trend) {
            paintTrendLine(m_painter, cell, *content.trend, Qt::black);
            continue;
        }
        // Vertically centred: the wrapped text's own height within the row's.
        const QTextOption option = wrapping(table.columns[c].alignment);
        const qreal textHeight =
            m_painter.boundingRect(QRectF(0, 0, inner.width(), 1e6), content.text, option).height();
        m_painter.drawText(inner.adjusted(0, (inner.height() - textHeight) / 2, 0, 0), content.text,
                           option);
    }
    if (header) {
        m_painter.setPen(ruleColour);
        m_painter.drawLine(area.bottomLeft(), area.bottomRight());
        m_painter.setPen(Qt::black);
    }
    m_y += height;
}

void ReportPainter::table(const Table& table)
{
    const TableLayout layout = layOut(table);
    paintRow(table, layout, -1);
    for (int row = 0; row < table.rows.size(); ++row) {
        if (m_y + layout.rowHeights[row] > m_page.bottom()) {
            newPage();
            paintRow(table, layout, -1);
        }
        paintRow(table, layout, row);
    }
}

void ReportPainter::chart(const classrecords::ChildRecord& child, qreal height)
{
    const QRectF target(m_page.left(), m_y, m_page.width(), height);
    QGraphicsScene scene;
    QChart* chart = makeChildChart(child).release();
    scene.addItem(chart); // the scene owns it from here
    const QSizeF layout = target.size() * chartPixelsPerInch / m_device.logicalDpiX();
    chart->resize(layout);
    chart->setBackgroundRoundness(0);
    chart->layout()->activate(); // the plot area, which the level bands follow, before drawing
    scene.render(&m_painter, target, QRectF(QPointF(0, 0), layout));
    m_y += height;
}

void ReportPainter::skip(qreal height)
{
    m_y += height;
}

qreal ReportPainter::roomLeft() const
{
    return m_page.bottom() - m_y;
}

void ReportPainter::footer()
{
    m_painter.setFont(font(footerPoints));
    m_painter.setPen(footerColour);
    const qreal line = m_painter.fontMetrics().height();
    const QRectF area(m_page.left(), m_device.height() - line, m_page.width(), line);
    m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_footer);
    if (m_pageCount > 1)
        m_painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                           u"Page %1 sur %2"_s.arg(m_pageNumber).arg(m_pageCount));
    m_painter.setPen(Qt::black);
}

void ReportPainter::newPage()
{
    footer();
    m_device.newPage();
    ++m_pageNumber;
    m_y = m_page.top();
}

void ReportPainter::finish()
{
    footer();
    m_painter.end();
}
