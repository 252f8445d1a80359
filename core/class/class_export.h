// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"
#include "core/storage/csv.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>

// The whole class as CSV for a spreadsheet or a script: one row per series, the same columns
// whatever folders the children come from.
namespace classexport {

// The header "élève, série, date, niveau, premier nombre, dernier nombre, points, fin, durée (s)",
// then for each child in the given order each series in order, numbered from 1. The date, how the
// series ended ("complète", "niveau suivant"…) and how many seconds it lasted are empty where no
// journal tells them. Names are written harmless (see csv::exportRecord).
QByteArray classCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect);

// Writes to `out` every wrong answer of the class: "élève, date, niveau, nombre demandé,
// réponse, genre d'erreur", child by child in the given order, oldest first. Each child's answers
// are read when their turn comes, and `remark` is told with the child's name why they could not
// be read wholly: a school's answers never stand in memory at once. False when `out` did not
// take them all.
bool writeMistakesCsv(
    const QList<classrecords::ChildRecord>& children, csv::Dialect dialect, QIODevice& out,
    const std::function<void(const QString& name, const QString& remark)>& remark);

} // namespace classexport
