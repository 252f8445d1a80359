// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class_records.h"

class QAbstractItemModel;
class QPagedPaintDevice;

// The class report for the class council and the parents, on a printer or in a PDF: the class
// table as `table` shows it (its columns and its order), then one block per child of
// `children`, taken in the same order, with their chart.
void paintClassReport(QPagedPaintDevice& device, const QAbstractItemModel& table,
                      const QList<classrecords::ChildRecord>& children);
