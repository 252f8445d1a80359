// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class_records.h"

#include <QByteArray>

// The whole class as CSV for a spreadsheet or a script: one row per series, the same columns
// whatever folders the children come from.
namespace classexport {

inline const QByteArray header =
    QByteArrayLiteral("élève,série,date,niveau,premier nombre,dernier nombre,points\n");

// The header, then for each child in the given order each series in order, numbered from 1;
// the date column is empty where no journal tells it.
QByteArray classCsv(const QList<classrecords::ChildRecord>& children);

} // namespace classexport
