// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/series_result.h"
#include "core/storage/player_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Each player's journal: one dated CSV line per recorded series, appended beside the player
// files so that it travels with the players' folder. Player files themselves carry no dates.
// Each line names the line of the player file that records its series, so that a date always
// goes to its own series, even when two series have the same result.
namespace journal {

// Inside the players' folder, since the journal must go where the folder goes (a share, a
// key); its name is reserved and never a player.
inline const QString& folderName = playerfile::journalFolderName;

// The first line of every new journal. Journals of earlier versions lack the last columns.
inline const QByteArray header =
    QByteArrayLiteral("date,niveau,premier nombre,dernier nombre,points,ligne,fin,secondes\n");

// The words of the "fin" column, and back; Unknown for an empty or unknown word.
QByteArrayView endWord(SeriesEnd end);
SeriesEnd endOfWord(QByteArrayView word);

// Far beyond any real journal (a line is about 45 bytes): only the last part of a larger one is
// read.
constexpr qint64 maxReadBytes = 8 * 1024 * 1024;

// One dated series and the line of the player file that records it, counted from 1; 0 for the
// lines of earlier versions, which did not say.
struct Entry {
    SeriesResult series;
    int line = 0;
};

// players/.journal/NAME.csv
QString pathFor(const QString& playersFolder, const QString& name);

// One journal line: the date with its offset, level, first number, last number, points, line,
// how the series ended and how many seconds it lasted.
QByteArray line(const Entry& entry);

// Appends the entries to the player's journal in one write, creating the journal's folder and
// file (with its header) when missing. A last line left without its end (a disk that filled up)
// is ended first, so that it never runs into the new ones; appends of several machines are
// kept apart by the player's recording lock, which the caller holds. No sync: a journal must
// never hold up the recording. Returns nothing on success, otherwise why not. A name that is not a
// usable player name, or a journal that is a symbolic link or not a regular file, is refused.
std::optional<storage::Failure> append(const QString& playersFolder, const QString& name,
                                       const QList<Entry>& entries);

// The entries of journal bytes, oldest first. Reads what it can: the header, lines far longer
// than any journal line and lines whose numbers cannot be read are skipped; a date that cannot be
// read leaves the series undated.
QList<Entry> parse(QByteArrayView bytes);

// The player's journal, and why it could not be read wholly, if so. A missing journal is empty
// without a problem.
struct Reading {
    QList<Entry> entries;
    std::optional<storage::Failure> problem;
};
Reading read(const QString& playersFolder, const QString& name);

} // namespace journal
