// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

// The CSV that journals and exports share: UTF-8, RFC 4180 quoting, one record per line.
namespace csv {

// The fields joined by commas and ended by a line feed. A field holding a comma, a quote or a
// line end is quoted, its quotes doubled.
QByteArray record(const QStringList& fields);

// Calls `onRecord` with the fields of each record of CSV bytes, as views that stay valid during
// the call only: a school's journals hold a million lines, read without a copy of each field.
// Accepts LF, CRLF and lone CR line ends and line ends inside quoted fields; skips blank lines;
// never fails: text after a closing quote is kept.
void forEachRecord(QByteArrayView bytes,
                   const std::function<void(const QList<QByteArrayView>&)>& onRecord);

// "2026-03-14T10:23:45+01:00": second precision, and always a numeric offset so that a reader
// in another time zone knows the child's own clock time. Empty for an invalid moment.
QString isoDateTime(const QDateTime& moment);

// The moment of an ISO 8601 date and time (UTF-8), or an invalid one.
QDateTime parseIsoDateTime(QByteArrayView text);

} // namespace csv
