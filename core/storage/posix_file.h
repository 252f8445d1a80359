// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What reading and rewriting player files share: a descriptor closed on every way out, and the
// French failure that names the player file.

#include "core/storage/player_file.h"
#include "core/storage/shown.h"

#include <QByteArrayView>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace playerfile {

// Closes a file descriptor on every way out.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : descriptor(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Descriptor() { reset(); }

    void reset(int fd = -1)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = fd;
    }

    bool isOpen() const { return descriptor >= 0; }
    int get() const { return descriptor; }
    int release() { return std::exchange(descriptor, -1); }

private:
    int descriptor = -1;
};

// Writes every byte, going on after a signal; false with errno set on failure.
inline bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += written;
    }
    return true;
}

// A file's time as a duration since the epoch, to the nanosecond the file system keeps.
inline std::chrono::nanoseconds sinceEpoch(const std::timespec& time)
{
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// The status of an open file as its server has it now. A share's client may keep a file's size
// from before another machine renamed a new version into place, and then cut every read of the
// new version to that size: asking the server first gives reads the whole file. Elsewhere this
// is fstat().
inline bool freshStatus(int fd, struct stat& status)
{
    struct statx fresh = {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) != 0)
        return ::fstat(fd, &status) == 0;
    status = {};
    status.st_dev = makedev(fresh.stx_dev_major, fresh.stx_dev_minor);
    status.st_ino = fresh.stx_ino;
    status.st_mode = fresh.stx_mode;
    status.st_nlink = fresh.stx_nlink;
    status.st_uid = fresh.stx_uid;
    status.st_gid = fresh.stx_gid;
    status.st_size = off_t(fresh.stx_size);
    status.st_mtim = {time_t(fresh.stx_mtime.tv_sec), long(fresh.stx_mtime.tv_nsec)};
    status.st_ctim = {time_t(fresh.stx_ctime.tv_sec), long(fresh.stx_ctime.tv_nsec)};
    return true;
}

inline FileStamp stampFrom(const struct stat& status)
{
    return {status.st_size, status.st_ino, qint64(sinceEpoch(status.st_mtim).count())};
}

// An SMB client may answer EIO to everything for a few seconds: what must not be left undone
// (removing what a recording leaves behind) is tried again for up to 5 s.
inline constexpr int burstAttempts = 100;
inline constexpr std::chrono::milliseconds burstPause{50};

// Removes a file, or an empty folder: 0, or the errno of the refusal. An SMB server refuses to
// remove what another machine has open (EBUSY, sometimes EINVAL), and keeps a file removed while
// open elsewhere in its folder until it is closed (ENOTEMPTY). All that passes, so it is tried
// again for a while: what a recording leaves behind must not stay in the players' folder.
inline int removeEntry(const QByteArray& path, bool folder = false)
{
    for (int attempt = 1;; ++attempt) {
        if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0)
            return 0;
        const bool busy =
            errno == EBUSY || errno == EINVAL || errno == EIO || (folder && errno == ENOTEMPTY);
        if (!busy || attempt == burstAttempts)
            return errno;
        std::this_thread::sleep_for(burstPause);
    }
}

// The failure that names the file at `path` in `sentence`, whose %1 is the path and %2 the reason:
// the system's words for `error`, unless `reason` says more.
inline storage::Failure failureOf(const QString& sentence, const QString& path, int error,
                                  const QString& reason = {})
{
    return {sentence.arg(shown::path(path), reason.isEmpty() ? systemReason(error) : reason), error,
            path};
}

// Within the storage alone, a step deep in a recording gives up at once with its failure, which
// the function the session called turns back into a value.
struct FileError {
    storage::Failure failure;
};

// What `work` gives, or the failure it threw.
template <typename Work> auto failureCaught(Work work) -> storage::Result<decltype(work())>
{
    try {
        return work();
    } catch (const FileError& error) {
        return error.failure;
    }
}

// What was asked for, or its failure thrown.
template <typename T> T valueOrThrow(storage::Result<T> result)
{
    if (!result)
        throw FileError{result.failure()};
    return std::move(*result);
}

} // namespace playerfile
