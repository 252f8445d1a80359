// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// One player's file: a few UTF-8 lines in the players' folder. This layer knows their format and
// reads and rewrites them; it never shows anything.
namespace playerfile {

// The players' folder, relative to the working directory, with its final slash.
inline const QString dossier = QStringLiteral("./Eleves/TALUG1/");

// Holds the temporary file while a player file is rewritten: on the same file system as the
// players' folder, so the final rename is atomic, but outside it, since every entry of the
// players' folder counts as a player.
inline const QString scratchFolder = QStringLiteral("./Eleves/");

// Any file error; what() is a French UTF-8 message naming the file and the system's reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A level line that is not a decimal integer; what() is the line in double quotes followed by
// " is an invalid integer".
struct InvalidInteger : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A name that can be a player's file name: not empty, neither "." nor "..", no '/' nor NUL, and at
// most 239 bytes in UTF-8, as the folder takes 16 of a path's 255 bytes. A longer name is refused,
// never cut down.
bool isUsableName(const QString& name);

// The line that records one series: "Niveau 1 - nombres 1 à 17 : 25 points."
QString resultLine(int level, int first, int last, int points);

// The lines of UTF-8 file bytes. A line ends at LF, CRLF or a lone CR, and the end is not part of
// it; a last line without an end still counts, and an end at the very end adds no empty line.
QStringList splitLines(const QByteArray& bytes);

// The level on line 2 of a file: an optional sign and decimal digits, within the range of int.
// Throws InvalidInteger for anything else, spaces included.
int parseLevel(const QString& line);

// The bytes of a newly registered player's file: a marker line, the level, the results heading.
QByteArray createdContent(const QString& levelText);

// The bytes of a rewritten file: the reached-level heading, the level, the carried lines, then
// the new result line without a line end.
QByteArray rewrittenContent(int niveau, const QStringList& carried, const QString& resultLine);

// True when `path` names a regular file (or a link to one): a folder is not a player.
bool isPlayerFile(const QString& path);

// The lines of a player file. Throws FileError when it cannot be opened or read.
QStringList readLines(const QString& path);

// Replaces the file at `path` by `content` so that a failure at any moment leaves either the whole
// old file or the whole new one: the bytes go to a temporary file in `scratch`, synced and given
// rw-r--r-- (or the old file's permissions), which is then renamed over `path`, replacing a
// symbolic link rather than writing through it, and the target's folder is synced. Throws
// FileError on failure. Before the rename, the temporary file is removed and the old file is left
// untouched; after it, only the folder sync can fail, with the new file already in place.
void replaceFile(const QString& path, const QByteArray& content,
                 const QString& scratch = scratchFolder);

} // namespace playerfile
