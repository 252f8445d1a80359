// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/frozen_column_table.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenColumnTable::FrozenColumnTable(QWidget* parent)
    : QTableView(parent), frozen(new QTableView(this))
{
    // The table keeps the keyboard; a click on the frozen column selects through the shared
    // selection.
    frozen->setFocusPolicy(Qt::NoFocus);
    frozen->setFrameShape(QFrame::NoFrame);
    frozen->verticalHeader()->hide();
    frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whole pixels on both, so that the frozen rows stay level with the table's.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    frozen->setVerticalScrollMode(ScrollPerPixel);
    viewport()->stackUnder(frozen);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (column == 0) {
                    frozen->setColumnWidth(0, width);
                    placeFrozenView();
                }
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, frozen,
            [this](int row, int, int height) { frozen->setRowHeight(row, height); });
    connect(frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click on the frozen header sorts through the table's, and both show the order.
    frozen->horizontalHeader()->setSectionsClickable(true);
    frozen->horizontalHeader()->setSortIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, frozen->horizontalHeader(),
            &QHeaderView::setSortIndicator);
    connect(frozen->horizontalHeader(), &QHeaderView::sortIndicatorChanged, horizontalHeader(),
            &QHeaderView::setSortIndicator);
}

void FrozenColumnTable::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    frozen->setModel(model);
    frozen->setSelectionModel(selectionModel());
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnTable::followTable);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenColumnTable::followTable);
    }
    followTable();
}

void FrozenColumnTable::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    // setModel() gives the table a selection before the frozen view has the model: setModel()
    // hands it over then.
    if (selectionModel && frozen->model() == selectionModel->model())
        frozen->setSelectionModel(selectionModel);
}

void FrozenColumnTable::followTable()
{
    // The table's look may be set after its model.
    frozen->setAlternatingRowColors(alternatingRowColors());
    frozen->setWordWrap(wordWrap());
    frozen->setTextElideMode(textElideMode());
    frozen->setSelectionBehavior(selectionBehavior());
    frozen->setSelectionMode(selectionMode());
    frozen->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                 horizontalHeader()->sortIndicatorOrder());
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 1; column < columns; ++column)
        frozen->setColumnHidden(column, true);
    frozen->setColumnWidth(0, columnWidth(0));
    placeFrozenView();
}

void FrozenColumnTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozenView();
}

void FrozenColumnTable::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozenView();
}

void FrozenColumnTable::placeFrozenView()
{
    frozen->setGeometry(
        verticalHeader()->isVisible() ? verticalHeader()->width() + frameWidth() : frameWidth(),
        frameWidth(), columnWidth(0), viewport()->height() + horizontalHeader()->height());
}

QModelIndex FrozenColumnTable::moveCursor(CursorAction cursorAction,
                                          Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell reached leftwards is scrolled out from under the frozen column.
    const int hiddenUnder = frozen->columnWidth(0) - visualRect(current).left();
    if (cursorAction == MoveLeft && current.column() > 0 && hiddenUnder > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenUnder);
    return current;
}

void FrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The first column is always in sight: its row is scrolled to, the other columns stay.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() == 0)
        horizontalScrollBar()->setValue(across);
}
