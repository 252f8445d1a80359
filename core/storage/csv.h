// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/moment.h"
#include <QByteArray>
#include <QByteArrayView>

#include <QList>
#include <QStringList>

#include <functional>
#include <variant>

// The CSV of journals and exports: UTF-8, RFC 4180 quoting, one record per line.
namespace csv {

// The fields joined by commas and ended by a line feed. A field holding a comma, a quote or a
// line end is quoted, its quotes doubled.
QByteArray record(const QStringList& fields);

// How an export is written for the program that opens it.
enum class Dialect {
    // RFC 4180, for scripts: commas, UTF-8, CR LF line ends; moments in ISO 8601 with their
    // offset.
    Standard,
    // What a French spreadsheet opens directly: semicolons, UTF-8 behind a byte order mark so
    // that accents survive, moments as "2026-03-10 10:05:00" in the child's clock time, which it
    // reads as dates. Every number of an export is whole, so no decimal comma is ever written.
    FrenchSpreadsheet,
};

// One cell of an export: text that someone typed, which may be hostile; a whole number; or a
// moment, empty when none. Numbers and moments reach the spreadsheet as numbers and dates.
using Cell = std::variant<QString, qint64, Moment>;

// What an export file starts with: the byte order mark, for the dialect that wants one.
QByteArray exportStart(Dialect dialect);

// One row of an export, quoted as RFC 4180 with the dialect's separator and ended by CR LF.
// A text cell is made harmless first: one that holds direction controls is isolated so that
// it cannot reorder the next cells in a text editor, and one that a spreadsheet would compute
// as a formula gets a leading apostrophe.
QByteArray exportRecord(const QList<Cell>& cells, Dialect dialect);

// The pieces of exportRecord(), for exports of a million rows that write each name once: the
// dialect's separator, a text cell as it is written, and a number or a moment written at `at`
// (room for Moment::maxTextLength characters), which return the end.
char separator(Dialect dialect);
QByteArray exportText(const QString& text, Dialect dialect);
char* writeExportNumber(char* at, qint64 number);
char* writeExportMoment(char* at, const Moment& moment, Dialect dialect);

// Calls `onRecord` with the fields of each record of CSV bytes, as views that stay valid during
// the call only: a school's journals hold a million lines, read without a copy of each field.
// Accepts LF, CRLF and lone CR line ends and line ends inside quoted fields; skips blank lines;
// never fails: text after a closing quote is kept.
void forEachRecord(QByteArrayView bytes,
                   const std::function<void(const QList<QByteArrayView>&)>& onRecord);

} // namespace csv
