// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

#include <QFileDevice>
#include <QString>

#include <functional>

// The class exports as a spreadsheet file (.xlsx) for LibreOffice Calc or Excel, which opens it
// the same whatever its language: the rows and columns of the CSV exports, names as text that is
// never computed, numbers as numbers, dates as dates in the child's clock time, the header row
// frozen, one sheet named after the class.
namespace classexport {

// A name a spreadsheet takes for a sheet, made from the class's name: at most 31 characters,
// none of []:*?/\ (each becomes '-'), no apostrophe at either end, never empty.
QString sheetName(const QString& className);

// Write the workbook to `out`, an open file: it is made beside it, in a folder of its own, and
// then handed over whole. Empty when all of it was written; else why not, in French.
QString writeClassXlsx(const QList<classrecords::ChildRecord>& children, const QString& className,
                       QFileDevice& out);
// `remark` as writeMistakesCsv() has it.
QString
writeMistakesXlsx(const QList<classrecords::ChildRecord>& children, const QString& className,
                  QFileDevice& out,
                  const std::function<void(const QString& name, const QString& remark)>& remark);

} // namespace classexport
