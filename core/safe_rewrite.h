// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/player_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// Player files on disk: the safe rewrite, and the listing of a players' folder that never shows
// the rewrite's temporary files.
namespace playerfile {

// A temporary file left this long by a crash is removed; a younger one may still be being
// written, by another machine on a shared folder.
constexpr std::chrono::minutes staleAfter{10};

// Replaces the file at `path` by `content` so that at every moment `path` is either the whole old
// file or the whole new one. The bytes go to a temporary file in the same folder, unnamed while
// it is written where the file system allows it, synced, then renamed over `path`; a symbolic
// link there is replaced, never written through. A regular file keeps its mode and one without
// write permission for the user is refused; a new file takes 0666 less the umask. Throws
// FileError, with the old file untouched unless only the final sync of the folder failed.
void replaceFile(const QString& path, const QByteArray& content);

// The entries of a players' folder. Names that Qt cannot turn back into the same bytes are left
// out, since no path built from them would reach the file; so are the reserved names.
struct FolderEntries {
    QStringList players; // every entry that is not a folder, in the order the folder lists them
    QStringList folders; // "." and ".." included
};
FolderEntries listFolder(const QString& folder);

// Removes the temporary files that a crash left in `folder` once they are stale.
void removeStaleTemporaryFiles(const QString& folder);

} // namespace playerfile
