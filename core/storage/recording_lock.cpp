// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/recording_lock.h"

#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"
#include "core/storage/safe_rewrite.h"
#include "core/storage/storage_log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <list>
#include <thread>

using namespace Qt::StringLiterals;

namespace playerfile {
namespace {

constexpr qsizetype smallFileBytes = 4096;
constexpr mode_t markMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
constexpr mode_t lockMode = markMode | S_IXUSR | S_IXGRP | S_IXOTH;

const QString cannotLock = QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.");
const QString notALock =
    QStringLiteral("« %1 » occupe la place du verrou de ce joueur sans en être un ; retirez-le");
const QString lockStays =
    QStringLiteral("« %1 » occupe la place du verrou de ce joueur et ne peut pas être retiré "
                   "(%2) ; retirez-le");

// The folder's clock, read once when a wait begins and followed by this machine's steady clock:
// a lock's age is judged by the clock that dated it.
class FolderTime {
public:
    explicit FolderTime(const QString& folder) : start(folderClock(folder)) { elapsed.start(); }
    std::optional<std::chrono::nanoseconds> now() const
    {
        if (!start)
            return std::nullopt;
        return sinceEpoch(*start) + std::chrono::nanoseconds(elapsed.nsecsElapsed());
    }

private:
    std::optional<std::timespec> start;
    QElapsedTimer elapsed;
};

// Removes the lock at `path`: its folder and the mark within, or the file that earlier versions
// of Tikomar made. 0 when it was removed, ENOENT when it was gone already, errno otherwise.
int removeLock(const QByteArray& path, bool isFolder = true)
{
    if (isFolder) {
        const int error = removeEntry(path + '/' + lockMarkName);
        if (error != 0 && error != ENOENT)
            return error;
    }
    return removeEntry(path, isFolder);
}

} // namespace

Holder Holder::thisProcess()
{
    return {QSysInfo::machineHostName(), qint64(::getpid())};
}

QByteArray Holder::mark() const
{
    return host.toUtf8() + '\n' + QByteArray::number(pid) + '\n';
}

std::optional<Holder> Holder::fromMark(const QByteArray& mark)
{
    const QList<QByteArray> lines = mark.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(1).toLongLong(&isNumber);
    if (lines.size() < 3 || !isNumber)
        return std::nullopt;
    return Holder{QString::fromUtf8(lines[0]), pid};
}

bool Holder::hasEnded() const
{
    return host == QSysInfo::machineHostName() && pid > 0 && ::kill(pid_t(pid), 0) != 0 &&
           errno == ESRCH;
}

std::optional<QByteArray> readSmallFile(const QByteArray& path)
{
    const Descriptor file(
        openRegularFile(QFile::decodeName(path), {.links = Links::Refuse, .retryVanished = false}));
    if (!file.isOpen())
        return std::nullopt;
    QByteArray bytes(smallFileBytes, Qt::Uninitialized);
    const ssize_t got = ::read(file.get(), bytes.data(), bytes.size());
    if (got < 0)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

std::optional<QByteArray> readSmallFilePatiently(const QByteArray& path)
{
    std::optional<QByteArray> bytes = readSmallFile(path);
    for (int attempt = 1; !bytes && errno != ENOENT && attempt < burstAttempts; ++attempt) {
        std::this_thread::sleep_for(burstPause);
        bytes = readSmallFile(path);
    }
    return bytes;
}

RecordingLock::RecordingLock(const QString& folder, const QString& name, const QString& path,
                             std::chrono::milliseconds waitAtMost)
    : lockPath(QFile::encodeName(QDir(folder).filePath(lockPrefix + name))),
      mark(Holder::thisProcess().mark() +
           QByteArray::number(QRandomGenerator::system()->generate64(), 16) + '\n')
{
    const QByteArray markPath = lockPath + '/' + lockMarkName;
    QElapsedTimer waited;
    waited.start();
    std::optional<FolderTime> folderTime;
    std::optional<Holder> holder;
    constexpr int refusalAttempts = 3;
    int refusalsWithoutLock = 0;
    // Every way round the loop passes here: whatever the folder holds, the wait is bounded.
    for (bool first = true;; first = false) {
        if (!first && std::chrono::milliseconds(waited.elapsed()) > waitAtMost) {
            const QString who =
                holder ? u"le poste « %1 »"_s.arg(holder->host) : u"un autre poste"_s;
            throw FileError{
                failureOf(cannotLock, path, EBUSY,
                          u"%1 l'enregistre en ce moment ; réessayez dans un instant"_s.arg(who))};
        }
        const int error = takeOnce(folder, path);
        if (error == 0)
            return;
        struct stat status = {};
        const bool held = ::lstat(lockPath.constData(), &status) == 0;
        // SFTP shares (sshfs) refuse an existing name with EPERM rather than EEXIST: a refusal
        // with the lock there is a lock held, and one without it may be a lock given back in
        // between, tried a few times before it counts as refused.
        const bool refused = error == EPERM || error == EACCES;
        const bool taken = error == EEXIST || error == ENOTEMPTY || error == ENOTDIR;
        if (!held && refused && ++refusalsWithoutLock < refusalAttempts)
            continue;
        if (!held && taken)
            continue; // given back in the meantime
        if (!held || (!taken && !refused))
            throw FileError{failureOf(cannotLock, path, error)};
        // A file there is the lock of an earlier version of Tikomar, held all the same.
        if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
            throw FileError{failureOf(cannotLock, path, notRegularFile,
                                      notALock.arg(QFile::decodeName(lockPath)))};
        holder = Holder::fromMark(
            readSmallFile(S_ISDIR(status.st_mode) ? markPath : lockPath).value_or(""));
        if (!folderTime)
            folderTime.emplace(folder);
        const std::optional<std::chrono::nanoseconds> now = folderTime->now();
        const auto age = now ? std::optional(*now - sinceEpoch(status.st_mtim)) : std::nullopt;
        // A lock of this very process was left by a recording whose removal failed: this
        // process records one player at a time.
        const bool stale = (holder && (holder->hasEnded() || *holder == Holder::thisProcess())) ||
                           (age && *age > (holder ? std::chrono::nanoseconds(lockStaleAfter)
                                                  : unnamedLockStaleAfter));
        if (stale) {
            // Taken over only if it is still the lock judged stale: a new one made in between by
            // another machine stays.
            struct stat again = {};
            const int removal = ::lstat(lockPath.constData(), &again) == 0 &&
                                        again.st_ino == status.st_ino &&
                                        again.st_dev == status.st_dev
                                    ? removeLock(lockPath, S_ISDIR(again.st_mode))
                                    : ENOENT;
            if (removal == 0)
                qCInfo(lcStorage).noquote()
                    << "took over the stale lock" << QFile::decodeName(lockPath) << "of"
                    << (holder ? holder->host + u' ' + QString::number(holder->pid)
                               : QStringLiteral("an unnamed holder"));
            if (removal != 0 && removal != ENOENT)
                throw FileError{
                    failureOf(cannotLock, path, removal,
                              lockStays.arg(QFile::decodeName(lockPath), systemReason(removal)))};
            // Gone already on the server, a share's client may still show it for a while (sshfs
            // for 20 s): tried again after the pause below rather than at once.
            if (removal == 0)
                continue;
        }
        // Machines that wait together do not all come back at the same moment.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(10 + QRandomGenerator::global()->bounded(30)));
    }
}

RecordingLock::~RecordingLock()
{
    // A lock held so long that another machine took it over is that machine's now. One left
    // behind holds every other machine back until it is stale: a removal refused once is tried
    // again.
    if (readSmallFilePatiently(lockPath + '/' + lockMarkName) != mark)
        return;
    if (removeLock(lockPath) != 0) {
        std::this_thread::sleep_for(burstPause);
        removeLock(lockPath);
    }
}

int RecordingLock::takeOnce(const QString& folder, const QString& path) const
{
    // Made whole under a name of its own, then renamed into place: the server renames or refuses
    // in one step on every share (an SMB client may create a file despite O_EXCL, and one that
    // saw a lock keeps seeing it, sshfs for 20 s, refusing a mkdir it never sends), and no
    // machine ever sees the lock without the name of its holder.
    const QByteArray made =
        atFreshReservedName(QFile::encodeName(folder), [](const QByteArray& name) {
            return ::mkdir(name.constData(), lockMode) == 0;
        });
    if (made.isEmpty())
        throw FileError{failureOf(cannotLock, path, errno)};
    const QByteArray madeMark = made + '/' + lockMarkName;
    Descriptor named(
        ::open(madeMark.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, markMode));
    const bool whole =
        named.isOpen() && writeAll(named.get(), mark) && ::close(named.release()) == 0;
    const int error = !whole                                                  ? errno
                      : ::rename(made.constData(), lockPath.constData()) == 0 ? 0
                                                                              : errno;
    if (error != 0)
        removeLock(made);
    if (!whole)
        throw FileError{failureOf(cannotLock, path, error)};
    return error;
}

bool RecordingLock::isStillHeld() const
{
    // Told by its mark, read from the server: a share may number a new file as the old one.
    return readSmallFile(lockPath + '/' + lockMarkName) == mark;
}

void RecordingLock::confirm() const
{
    if (!isStillHeld())
        throw LockLost();
}

std::optional<storage::Failure> withLocks(const QString& folder, QStringList names,
                                          const std::function<void()>& work)
{
    names.sort();
    names.removeDuplicates();
    try {
        std::list<RecordingLock> locks;
        for (const QString& name : std::as_const(names))
            locks.emplace_back(folder, name, QDir(folder).filePath(name));
        work();
    } catch (const FileError& error) {
        return error.failure;
    }
    return std::nullopt;
}

FileError lockLostAgain(const QString& path)
{
    return {failureOf(cannotLock, path, EBUSY,
                      u"d'autres postes ont repris la main pendant l'enregistrement, qui s'est "
                      u"arrêté trop longtemps ; réessayez dans un instant"_s)};
}

} // namespace playerfile
