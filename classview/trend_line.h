// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStyledItemDelegate>

class QPainter;

// A small line of the last series' points, with a faint mark at the score that opens the next
// level; drawn in the class table and in the printed report alike.
void paintTrendLine(QPainter& painter, const QRectF& area, const QList<int>& points,
                    const QColor& colour);

// Draws the class table's trend column from the model's trend role.
class TrendDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
