// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/trend_line.h"

#include "classview/class_table_model.h"
#include "core/rules/levels.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Paints a row of points as a small line ending in a dot, over a dashed mark at the level-up
// score. paintTrendLine scales the points to whatever area it is given and restores the painter's
// state. TrendDelegate has the style draw the cell without its text, then lays the line over it
// with points taken from the model.
constexpr QSize trendCellSize(96, 22);
constexpr qreal margin = 3.0;
constexpr qreal dotRadius = 2.0;

} // namespace

void paintTrendLine(QPainter& painter, const QRectF& area, const QList<int>& points,
                    const QColor& colour)
{
    if (points.isEmpty())
        return;
    // The margin holds the last dot whole: its radius of 2 and half its 1.5 outline make 2.75,
    // just under 3.
    const QRectF box = area.adjusted(margin, margin, -margin, -margin);
    // The scale always holds 0 and the level-up score, so lines of different children compare.
    const int low = std::min(0, *std::min_element(points.begin(), points.end()));
    // The 4 added keeps the dashed mark below the top edge even when no point reaches it.
    const int high =
        std::max(levels::levelUpScore + 4, *std::max_element(points.begin(), points.end()));
    const auto y = [&](int value) {
        return box.bottom() - box.height() * double(value - low) / double(high - low);
    };
    // A single point has no step: it stands at the right edge, as a dot alone.
    const qreal step = points.size() > 1 ? box.width() / double(points.size() - 1) : 0.0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor threshold = colour;
    threshold.setAlphaF(0.3);
    painter.setPen(QPen(threshold, 1.0, Qt::DashLine));
    painter.drawLine(QPointF(box.left(), y(levels::levelUpScore)),
                     QPointF(box.right(), y(levels::levelUpScore)));

    QPainterPath path;
    // Aligned on the right, so the last series of every child stands in the same place.
    for (qsizetype i = 0; i < points.size(); ++i) {
        // With 5 points in a box 90 wide the step is 22.5: the first point stands 90 left of the
        // right edge, the last one on it.
        const QPointF point(box.right() - step * double(points.size() - 1 - i), y(points[i]));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(colour, 1.5));
    painter.drawPath(path);
    painter.setBrush(colour);
    // The path ends at the last point, which exists since an empty list returned early.
    painter.drawEllipse(path.currentPosition(), dotRadius, dotRadius);
    painter.restore();
}

void TrendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    // This fills the option from the model, text included, so the text can only be cleared
    // afterwards.
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Without points under the role the list is empty and the cell shows its background alone.
    paintTrendLine(*painter, option.rect,
                   index.data(ClassTableModel::TrendRole).value<QList<int>>(),
                   option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
}

QSize TrendDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(trendCellSize);
}
