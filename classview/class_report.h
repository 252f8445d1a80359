// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

class QAbstractItemModel;
class QPagedPaintDevice;

// The class report for the class council, on a printer or in a PDF. A heading names the class
// (`classNames`), the period of the series and the day it is printed; then the class table as
// `table` shows it, with its `columns` in its order, titles and remarks wrapped and never cut, rows
// of unreadable files in their colour; then the chart of each child of `children` who has played,
// two a page, in the same order. Every page is numbered.
void paintClassReport(QPagedPaintDevice& device, const QAbstractItemModel& table,
                      const QList<int>& columns, const QList<classrecords::ChildRecord>& children,
                      const QStringList& classNames);
