// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// One player's recording lock, shared by every machine that records into the same players'
// folder: a folder renamed into place, which every network file system does or refuses in one
// step on its server, where flock() may hold for one machine only and an SMB client may create a
// file despite O_EXCL. A file within names the machine that holds it.
// The lock is the storage's own: its steps throw FileError, which the storage's functions give
// back as their failure; withLocks() is the way for others.
namespace playerfile {

// A rewrite takes milliseconds, a slow share a few seconds: a lock this old by the folder's own
// clock was left by a machine that stopped while it held it.
constexpr std::chrono::seconds lockStaleAfter{30};
// A lock names its holder as soon as it is made: one still without a name this long after was
// made by a machine that stopped right then.
constexpr std::chrono::seconds unnamedLockStaleAfter{3};
// How long a recording waits for another machine before it gives up and says so.
constexpr std::chrono::seconds lockWaitAtMost{10};

// A process of some machine, as the lock and the marks of who plays name it.
struct Holder {
    QString host;
    qint64 pid = 0;

    static Holder thisProcess();
    // "host\npid\n", then anything a later version adds.
    QByteArray mark() const;
    static std::optional<Holder> fromMark(const QByteArray& mark);

    bool operator==(const Holder&) const = default;
    // A process of this machine that no longer runs: what it holds is free at once.
    bool hasEnded() const;
};

class RecordingLock {
public:
    // Takes the lock of player `name` in `folder`, waiting while another machine holds it; a
    // stale lock, or one left by a process of this machine that has ended (or by this process,
    // when it could not remove it), is taken over.
    // Throws FileError naming the player file `path` when it cannot be taken within `waitAtMost`,
    // or at once when something that is no lock of Tikomar's stands in its place.
    RecordingLock(const QString& folder, const QString& name, const QString& path,
                  std::chrono::milliseconds waitAtMost = lockWaitAtMost);
    // Gives the lock back, unless another machine has taken it over.
    ~RecordingLock();
    RecordingLock(const RecordingLock&) = delete;
    RecordingLock& operator=(const RecordingLock&) = delete;

    // False once another machine has taken the lock over as stale: this one stopped past the
    // bound while it held it (a laptop's lid closed, a paused virtual machine, a stalled share).
    // Asked of the folder's server, right before a rename.
    bool isStillHeld() const;
    // Throws LockLost unless isStillHeld().
    void confirm() const;

private:
    // Tries to take the lock once: 0 when taken, the errno of the refusal otherwise. Throws
    // FileError when no lock can be made at all.
    int takeOnce(const QString& folder, const QString& path) const;

    QByteArray lockPath;
    QByteArray mark; // this lock's own: its holder and a token no other lock has
};

// An update that lost its lock before it could rename: what it read may be old already.
struct LockLost {};

// The error when the lock was lost at every attempt.
FileError lockLostAgain(const QString& path);

// Runs `update(lock)` under the lock of `name`, `update` reading what is on the disk and calling
// lock.confirm() right before its rename; when the lock was lost meanwhile, it runs again from
// the start under a new lock, so that nothing is renamed over what another machine wrote.
template <typename Update>
auto underLock(const QString& folder, const QString& name, const QString& path, Update update)
{
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        const RecordingLock lock(folder, name, path);
        try {
            return update(lock);
        } catch (const LockLost&) {
            if (attempt == attempts)
                throw lockLostAgain(path);
        }
    }
}

// Runs `work` while this process holds the recording locks of every name of `names` in `folder`,
// taken in one order so that two callers never wait on each other. Fails, without running it,
// when a lock cannot be taken.
std::optional<storage::Failure> withLocks(const QString& folder, QStringList names,
                                          const std::function<void()>& work);

// The first bytes of a small file of the players' folder (a lock, a mark), never following a
// link nor waiting on a FIFO; nothing when it cannot be read.
std::optional<QByteArray> readSmallFile(const QByteArray& path);
// The same, read again for a while when it is there but cannot be read (an SMB client's burst
// of errors): what is given back on its strength must not stay in the folder for a moment's
// failure. Nothing when it is not there, or still cannot be read.
std::optional<QByteArray> readSmallFilePatiently(const QByteArray& path);

} // namespace playerfile
