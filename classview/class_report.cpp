// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_report.h"

#include "classview/child_chart.h"
#include "classview/class_table_model.h"
#include "classview/trend_line.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QDateTime>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <array>
#include <numeric>

using Column = ClassTableModel::Column;

namespace {

constexpr qreal marginMillimetres = 12.0;
constexpr qreal titlePoints = 16.0;
constexpr qreal textPoints = 8.5;
constexpr qreal rowSpacing = 1.7; // row height in text lines
constexpr int childBlocksPerPage = 2;
// The width at which a chart lays itself out before it is scaled onto the page: about that of
// the chart in the window, so the printed one reads the same.
constexpr qreal chartLayoutWidth = 1000.0;

// Relative widths of the table's columns on paper.
constexpr std::array<qreal, int(Column::Count)> columnWeights = {2.6, 0.9, 0.9, 1.1, 1.8,
                                                                 1.1, 1.3, 1.6, 2.2, 3.0};

class ReportPainter {
public:
    explicit ReportPainter(QPagedPaintDevice& device)
        : m_device(device), m_painter(&device), m_page(0, 0, device.width(), device.height())
    {
    }

    void table(const QAbstractItemModel& model)
    {
        title(u"Tikomar – suivi de la classe"_qs);
        m_painter.setFont(font(textPoints));
        const qreal rowHeight = m_painter.fontMetrics().height() * rowSpacing;
        const QList<qreal> edges = columnEdges();
        const auto row = [&](int r, bool header) {
            if (m_y + rowHeight > m_page.bottom())
                newPage();
            if (!header && r % 2 == 1)
                m_painter.fillRect(QRectF(m_page.left(), m_y, m_page.width(), rowHeight),
                                   QColor(0xee, 0xf2, 0xf8));
            for (int c = 0; c < model.columnCount(); ++c) {
                const QRectF cell(edges[c], m_y, edges[c + 1] - edges[c], rowHeight);
                if (!header && Column(c) == Column::Trend) {
                    paintTrendLine(
                        m_painter, cell,
                        model.index(r, c).data(ClassTableModel::TrendRole).value<QList<int>>(),
                        Qt::black);
                    continue;
                }
                const QString text = header ? model.headerData(c, Qt::Horizontal).toString()
                                            : model.index(r, c).data().toString();
                const auto alignment =
                    header ? Qt::AlignLeft | Qt::AlignVCenter
                           : Qt::Alignment(model.index(r, c).data(Qt::TextAlignmentRole).toInt());
                const QRectF inner = cell.adjusted(rowHeight * 0.1, 0, -rowHeight * 0.1, 0);
                m_painter.drawText(
                    inner, int(alignment) | Qt::TextSingleLine,
                    m_painter.fontMetrics().elidedText(text, Qt::ElideRight, int(inner.width())));
            }
            m_y += rowHeight;
        };
        QFont bold = font(textPoints);
        bold.setBold(true);
        m_painter.setFont(bold);
        row(-1, true);
        m_painter.setFont(font(textPoints));
        for (int r = 0; r < model.rowCount(); ++r)
            row(r, false);
    }

    void childBlocks(const QList<classrecords::ChildRecord>& children)
    {
        const qreal blockHeight = m_page.height() / childBlocksPerPage;
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (i % childBlocksPerPage == 0)
                newPage();
            const QRectF block(m_page.left(),
                               m_page.top() + blockHeight * double(i % childBlocksPerPage),
                               m_page.width(), blockHeight);
            chart(children[i], block.adjusted(0, 0, 0, -blockHeight * 0.04));
        }
    }

private:
    QFont font(qreal points) const
    {
        QFont f = QGuiApplication::font();
        f.setPointSizeF(points);
        return f;
    }

    void title(const QString& text)
    {
        QFont big = font(titlePoints);
        big.setBold(true);
        m_painter.setFont(big);
        const qreal height = m_painter.fontMetrics().height();
        m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), height),
                           Qt::AlignLeft | Qt::AlignVCenter, text);
        m_painter.setFont(font(textPoints));
        m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), height),
                           Qt::AlignRight | Qt::AlignVCenter,
                           u"Imprimé le %1"_qs.arg(frenchDateTime(QDateTime::currentDateTime())));
        m_y += height * 1.5;
    }

    void chart(const classrecords::ChildRecord& child, const QRectF& target)
    {
        QGraphicsScene scene;
        QChart* chart = makeChildChart(child).release();
        scene.addItem(chart); // the scene owns it from here
        const QSizeF layout(chartLayoutWidth, chartLayoutWidth * target.height() / target.width());
        chart->resize(layout);
        chart->setBackgroundRoundness(0);
        scene.render(&m_painter, target, QRectF(QPointF(0, 0), layout));
    }

    QList<qreal> columnEdges() const
    {
        const qreal total = std::accumulate(columnWeights.begin(), columnWeights.end(), 0.0);
        QList<qreal> edges = {m_page.left()};
        for (const qreal weight : columnWeights)
            edges.append(edges.last() + m_page.width() * weight / total);
        return edges;
    }

    void newPage()
    {
        m_device.newPage();
        m_y = m_page.top();
    }

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QRectF m_page;
    qreal m_y = 0;
};

} // namespace

void paintClassReport(QPagedPaintDevice& device, const QAbstractItemModel& table,
                      const QList<classrecords::ChildRecord>& children)
{
    device.setPageMargins(
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter);
    ReportPainter report(device);
    report.table(table);
    report.childBlocks(children);
}
