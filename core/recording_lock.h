// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <utility>

// One player's recording lock, shared by every machine that records into the same players'
// folder: a file created with O_CREAT | O_EXCL, which network file systems honour where flock()
// may hold for one machine only. It names the machine that holds it.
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
    // Throws FileError naming the player file `path` when it cannot be taken.
    RecordingLock(const QString& folder, const QString& name, const QString& path,
                  std::chrono::milliseconds waitAtMost = lockWaitAtMost);
    // Gives the lock back.
    ~RecordingLock();
    RecordingLock(const RecordingLock&) = delete;
    RecordingLock& operator=(const RecordingLock&) = delete;

private:
    QByteArray lockPath;
    std::pair<dev_t, ino_t> identity; // of the lock file this process made
};

// The first bytes of a small file of the players' folder (a lock, a mark), never following a
// link nor waiting on a FIFO; nothing when it cannot be read.
std::optional<QByteArray> readSmallFile(const QByteArray& path);

} // namespace playerfile
