// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/series_result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Each player's journal: one dated CSV line per recorded series, appended beside the player
// files so that it travels with the players' folder. Player files themselves carry no dates.
namespace journal {

// Inside the players' folder, since the journal must go where the folder goes (a share, a
// key); a folder is never a player and its name cannot be registered.
inline const QString folderName = QStringLiteral(".journal");

// The first line of every journal.
inline const QByteArray header =
    QByteArrayLiteral("date,niveau,premier nombre,dernier nombre,points\n");

// players/.journal/NAME.csv
QString pathFor(const QString& playersFolder, const QString& name);

// One journal line: the date with its offset, then level, first number, last number, points.
QByteArray line(const SeriesResult& series);

// Appends the series to the player's journal, creating the journal's folder and file (with its
// header) when missing. One write with O_APPEND, no sync: a journal must never hold up the
// recording. Returns nothing on success, otherwise the reason in French; it never throws.
// A name that is not a usable player name, or a journal file that is a symbolic link, is
// refused.
std::optional<QString> append(const QString& playersFolder, const QString& name,
                              const SeriesResult& series);

// The series of journal bytes, oldest first. Reads what it can: the header and any line whose
// numbers cannot be read are skipped; a date that cannot be read leaves the series undated.
QList<SeriesResult> parse(const QByteArray& bytes);

// The player's journal, or nothing when there is none or it cannot be read.
QList<SeriesResult> read(const QString& playersFolder, const QString& name);

} // namespace journal
