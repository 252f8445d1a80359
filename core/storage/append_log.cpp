// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/append_log.h"

#include "core/storage/shown.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace appendlog {

storage::Failure failure(const QString& what, const QString& path, int error)
{
    return {what.arg(shown::path(path)) + u" : "_s + playerfile::systemReason(error) + u'.', error,
            path};
}
namespace {

constexpr mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

// Whether a log of `size` bytes ends its last line, as the players' files count line ends (CR
// or LF); a byte that cannot be read counts as a line end, so that nothing is added on a guess.
bool endsItsLastLine(int fd, off_t size)
{
    char last = '\n';
    return size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n' || last == '\r';
}

} // namespace

std::optional<Opened> openToAdd(const QString& path)
{
    Opened log{playerfile::Descriptor(::open(
                   QFile::encodeName(path).constData(),
                   O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, fileMode)),
               {}};
    if (!log.file.isOpen() || !playerfile::freshStatus(log.file.get(), log.status))
        return std::nullopt;
    if (!S_ISREG(log.status.st_mode)) {
        errno = playerfile::notRegularFile;
        return std::nullopt;
    }
    return log;
}

bool add(Opened& log, QByteArrayView header, QByteArrayView lines)
{
    QByteArray bytes;
    if (log.status.st_size == 0)
        bytes = header.toByteArray();
    else if (!endsItsLastLine(log.file.get(), log.status.st_size))
        bytes = "\n";
    bytes += lines;
    return playerfile::writeAll(log.file.get(), bytes) && ::close(log.file.release()) == 0;
}

playerfile::Descriptor openToRead(const QString& path)
{
    return playerfile::Descriptor(playerfile::openRegularFile(
        path, {.links = playerfile::Links::Refuse, .retryVanished = false}));
}

std::optional<QByteArray> readTail(int fd, qint64 limit)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    const qint64 start = std::max<qint64>(0, status.st_size - limit);
    QByteArray bytes(qsizetype(status.st_size - start), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), start + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    // The first line read is likely a piece of one.
    if (start > 0)
        bytes.remove(0, bytes.indexOf('\n') + 1);
    return bytes;
}

} // namespace appendlog
