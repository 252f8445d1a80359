// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/player_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

// Player files on disk: the safe rewrite, and the listing of a players' folder that never shows
// the rewrite's temporary files.
namespace playerfile {

// A temporary file left this long by a crash is removed; a younger one may still be being
// written, by another machine on a shared folder.
constexpr std::chrono::minutes staleAfter{10};

class TemporaryFile;

// Replaces the file at `path` by new content so that at every moment `path` is either the whole
// old file or the whole new one, in two steps so that the caller can act once the new bytes are
// safe on the disk and before they take the file's name. The bytes go to a temporary file in the
// same folder, unnamed while it is written where the file system allows it, synced, then renamed
// over `path`; a symbolic link there is replaced, never written through. A regular file keeps its
// mode (where the file system keeps modes at all) and one without write permission for the user
// is refused; a new file takes 0666 less the umask.
class Rewrite {
public:
    // Writes and syncs the new content; on failure `path` is untouched.
    static storage::Result<Rewrite> write(const QString& path, const QByteArray& content);
    Rewrite(Rewrite&&) noexcept;
    Rewrite& operator=(Rewrite&&) noexcept;
    ~Rewrite();

    // Gives the new content the file's name. On failure the old file is still in place. Once
    // renamed, the new file is there, even when its folder could not be synced after the rename.
    storage::Result<storage::Written> commit();
    // The stamp of the new content, which the rename keeps: that of the temporary file once its
    // bytes were synced. Nothing when its server could not tell it.
    std::optional<FileStamp> stamp() const;

private:
    Rewrite(const QString& path, const QByteArray& content);

    std::unique_ptr<TemporaryFile> temporary;
    QByteArray target;
    mode_t mode = 0;
};

// Makes an entry of `folder` under a temporary name that no other entry has, and returns its
// path; `make` returns false with errno set when it cannot, EEXIST meaning that the name was
// taken. Empty, errno set, when no name could be made.
QByteArray atFreshReservedName(const QByteArray& folder,
                               const std::function<bool(const QByteArray&)>& make);

// Both steps at once.
storage::Result<storage::Written> replaceFile(const QString& path, const QByteArray& content);

// The time on the clock of the file system that holds `folder`, read from a file just made
// there: on a share, machines' own clocks may disagree with it and with one another. Nothing
// when no file can be made there.
std::optional<std::timespec> folderClock(const QString& folder);

// The entries of a players' folder. Names that Qt cannot turn back into the same bytes are left
// out, since no path built from them would reach the file; so are the reserved names.
struct FolderEntries {
    QStringList players; // every entry that is not a folder, in the order the folder lists them
    QStringList folders; // "." and ".." included
};
FolderEntries listFolder(const QString& folder);

// Removes what a crash left in `folder` once it is stale by the folder's own clock: temporary
// files, recording locks and marks of who plays.
void removeStaleTemporaryFiles(const QString& folder);

} // namespace playerfile
