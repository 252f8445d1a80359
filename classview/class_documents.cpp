// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_documents.h"

#include "classview/child_page.h"
#include "classview/class_report.h"
#include "classview/class_window.h"
#include "classview/report_painter.h"
#include "core/rules/french_words.h"

#include <QAbstractItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;
using classrecords::ChildRecord;

// Prepares the two documents as a title, an orientation and a closure that draws only when it is
// given a device. The class report reads the window's table when it is painted, so the window must
// outlive the document, whereas the child's page carries its own copy of the record.
ClassDocument classReport(const ClassWindow& window)
{
    return {u"Suivi de la classe – %1"_s.arg(window.classNames().join(classNamesSeparator)),
            QPageLayout::Landscape, [&window](QPagedPaintDevice& device) {
                const QTableView& table = *window.tableView();
                QList<int> columns;
                QList<ChildRecord> children;
                for (int column = 0; column < table.model()->columnCount(); ++column) {
                    if (!table.isColumnHidden(column))
                        columns.append(column);
                }
                // Follows the model's rows, so that the charts come in the table's order;
                // childAtRow() must give a child for each row, as its result is dereferenced.
                for (int row = 0; row < table.model()->rowCount(); ++row)
                    children.append(*window.childAtRow(row));
                paintClassReport(device, *table.model(), columns, children, window.classNames());
            }};
}

std::optional<ClassDocument> childPage(const ClassWindow& window)
{
    const ChildRecord* child = window.selectedChild();
    if (!child)
        return std::nullopt;
    // Copying the child into the closure keeps the page paintable even if the window's records are
    // replaced in the meantime.
    return ClassDocument{u"Fiche %1 – %2"_s.arg(french::ofName(child->name),
                                                child->classNames.join(classNamesSeparator)),
                         QPageLayout::Portrait, [child = *child](QPagedPaintDevice& device) {
                             paintChildPage(device, child);
                         }};
}
