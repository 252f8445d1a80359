// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/journal.h"
#include "core/storage/mistakes.h"

#include <QDir>
#include <QString>

#include <sys/stat.h>

#include <optional>

// A child's files in a players' folder, the player file with its journal and answers beside it,
// as the class list moves them together: renamed, retired, restored.
namespace childfiles {

// A path as a teacher reads it (shown::path).
QString shown(const QString& path);
// The same, kept apart from the text around it: anyone who can write to the players' folder
// chooses names, and their direction controls must not reorder the sentence.
QString shownInSentence(const QString& path);

// Where a child's files are: the player file, and the journal and the answers beside it.
struct Place {
    QString folder;
    QString name;

    QString file() const { return QDir(folder).filePath(name); }
    QString journal() const { return journal::pathFor(folder, name); }
    QString answers() const { return mistakes::pathFor(folder, name); }
};

// The entry at `path` as the share has it now: opening it asks the server, where a stat may
// answer from what this machine's cache remembers (sshfs, NFS) of a file another machine moved.
// Never follows a link nor waits on a FIFO. Nothing, with errno set, when there is no entry.
std::optional<struct stat> entryStatus(const QString& path);
bool isSameEntry(const std::optional<struct stat>& a, const std::optional<struct stat>& b);

// A retired child's place once nothing is left in it: its answers' folder, its journal's, itself.
void removeEmptyPlace(const QString& place);

// Why the child's player file at `from` cannot move: only a regular file is a child's.
std::optional<QString> sourceRefusal(const Place& from);
// Why the child's files cannot take their places at `to`: something is there already. On a file
// system that ignores case, a new case of the name is the child's own file.
std::optional<QString> targetRefusal(const Place& from, const Place& to);

// Moves a child's player file, then its journal and its answers if there are. Nothing when done;
// otherwise the sentence that says that nothing moved and why, or where each file was left. The
// caller holds the recording locks of both names.
std::optional<QString> move(const Place& from, const Place& to);

} // namespace childfiles
