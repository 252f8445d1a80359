// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the journal and the answers share: files beside the players' files that only grow, a
// line at a time, and are read from their end when they have grown too large.

#include "core/storage/posix_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace appendlog {

// The failure of a step on a log: `what` names the path as %1; the system's words follow.
storage::Failure failure(const QString& what, const QString& path, int error = errno);

// A log opened to be added to, with its status as the server has it: a share's client appends
// where it believes the end is.
struct Opened {
    playerfile::Descriptor file;
    struct stat status = {};
};
// Opens the log at `path`, making it when it is missing, never following a link nor waiting on
// a FIFO. Nothing, with errno set, when it cannot be opened or is no regular file.
std::optional<Opened> openToAdd(const QString& path);

// Adds `lines` after what the log holds, `header` first when it is empty, and after a line end
// when its last line has none (a disk that filled up cut it); then closes it. False with errno
// set when a byte could not be written.
bool add(Opened& log, QByteArrayView header, QByteArrayView lines);

// Opens the log at `path` to be read, never following a link nor waiting on a FIFO; not open,
// with errno set, when it cannot be (ENOENT: there is no log yet).
playerfile::Descriptor openToRead(const QString& path);

// The last `limit` bytes of the open file `fd` at most, from the start of a line; nothing with
// errno set when it cannot be read.
std::optional<QByteArray> readTail(int fd, qint64 limit);

} // namespace appendlog
