// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

// A table whose first column stays in sight when it scrolls right: the teacher always sees whose
// row it is. A second view, sharing the model and the selection, shows that column alone over
// the first, as in Qt's "Frozen Column" example; it follows the table's scrolling, row heights,
// column width and sorting.
class FrozenColumnTable : public QTableView {
    Q_OBJECT

public:
    explicit FrozenColumnTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    // The view of the first column, drawn over the table.
    QTableView* frozenView() const { return frozen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    // The frozen view takes the table's look and shows its first column alone, also after a
    // model reset.
    void followTable();
    void placeFrozenView();

    QTableView* frozen = nullptr;
};
