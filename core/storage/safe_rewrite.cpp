// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/safe_rewrite.h"

#include "core/storage/posix_file.h"
#include "core/storage/storage_log.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace playerfile {
namespace {

constexpr int reservedNameAttempts = 100;
constexpr qsizetype reservedSuffixLength = 6;

constexpr mode_t permissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t privateMode = S_IRUSR | S_IWUSR;
constexpr mode_t readWriteForAll = privateMode | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

const QString cannotRecord = QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.");
const QString folderNotSynced = QStringLiteral("Le fichier « %1 » a été enregistré, mais son "
                                               "dossier n'a pas pu être écrit sur le disque : %2.");

struct ClosesListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};
using Listing = std::unique_ptr<DIR, ClosesListing>;

Listing openListing(const QString& folder)
{
    return Listing(::opendir(QFile::encodeName(folder).constData()));
}

bool isInOneOfMyGroups(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(std::max(::getgroups(0, nullptr), 0));
    groups.resize(std::max(::getgroups(int(groups.size()), groups.data()), 0));
    return std::ranges::find(groups, group) != groups.end();
}

// Whether the mode lets this user write, judged as the kernel does for everyone but root, whom
// it lets through: a file a teacher froze stays frozen for every account.
bool modeLetsMeWrite(const struct stat& status)
{
    if (status.st_uid == ::geteuid())
        return status.st_mode & S_IWUSR;
    if (isInOneOfMyGroups(status.st_gid))
        return status.st_mode & S_IWGRP;
    return status.st_mode & S_IWOTH;
}

// The umask can only be read by setting it; player files are written from one thread only.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return readWriteForAll & ~mask;
}

// The mode of the file that replaces `target`: a regular file keeps its own, while a new name or
// a symbolic link gets a new file's mode, never that of what the link points to.
mode_t modeReplacing(const QString& path, const QByteArray& target)
{
    struct stat old = {};
    if (::lstat(target.constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return newFileMode();
    if (!modeLetsMeWrite(old))
        throw FileError{
            failureOf(cannotRecord, path, EACCES, u"le fichier est en lecture seule"_s)};
    return old.st_mode & permissionBits;
}

} // namespace

QByteArray atFreshReservedName(const QByteArray& folder,
                               const std::function<bool(const QByteArray&)>& make)
{
    static constexpr char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < reservedNameAttempts; ++attempt) {
        QByteArray name = folder + '/' + temporaryPrefix.toLatin1();
        for (qsizetype i = 0; i < reservedSuffixLength; ++i)
            name += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
        if (make(name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The temporary file of one rewrite, in the target's own folder: the rename that puts it in place
// never crosses file systems. Nothing is left of it on any way out until that rename.
class TemporaryFile {
public:
    TemporaryFile(const QString& path, const QByteArray& folder)
        : targetPath(path), folderPath(folder)
    {
        // An unnamed file disappears with a crash; it gets its name through /proc. Read-write:
        // an SMB client cannot tell the status of a file open for writing only, which changing
        // its mode asks for.
        bool unnamedRefused = ::access("/proc/self/fd", X_OK) != 0;
        if (!unnamedRefused) {
            openFile.reset(
                ::open(folderPath.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, privateMode));
            unnamedRefused =
                !openFile.isOpen() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
        }
        if (unnamedRefused) {
            temporaryName = atFreshReservedName(folderPath, [this](const QByteArray& name) {
                openFile.reset(
                    ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, privateMode));
                return openFile.isOpen();
            });
        }
        if (!openFile.isOpen())
            fail();
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile()
    {
        // Closed first: an SMB server refuses to remove a file still open.
        openFile.reset();
        if (!temporaryName.isEmpty() && !renamed)
            removeEntry(temporaryName);
    }

    // The new bytes, with their mode, on the disk and closed under a name of their own: all
    // that is left to do then is the rename, which follows the last checks closely.
    void write(const QByteArray& content, mode_t mode)
    {
        if (!writeAll(openFile.get(), content))
            fail();
        // Some file systems keep no modes (a FAT key): there the mode is only a wish.
        if (::fchmod(openFile.get(), mode) != 0 && errno != ENOSYS && errno != EPERM &&
            errno != EOPNOTSUPP)
            fail();
        if (::fsync(openFile.get()) != 0)
            fail();
        if (struct stat status = {}; freshStatus(openFile.get(), status))
            syncedStamp = stampFrom(status);
        if (temporaryName.isEmpty())
            temporaryName = atFreshReservedName(folderPath, [this](const QByteArray& name) {
                const QByteArray entry = "/proc/self/fd/" + QByteArray::number(openFile.get());
                return ::linkat(AT_FDCWD, entry.constData(), AT_FDCWD, name.constData(),
                                AT_SYMLINK_FOLLOW) == 0;
            });
        if (temporaryName.isEmpty() || ::close(openFile.release()) != 0)
            fail();
    }

    // Only a file whose bytes are on the disk may take the target's name; rename(2) then swaps
    // the names in one step, replacing a link at the target instead of following it.
    void renameOver(const QByteArray& target)
    {
        // An SMB server refuses to replace a file that another machine has open (EEXIST, EBUSY):
        // that machine reads it for a few milliseconds.
        constexpr int attempts = 40;
        constexpr std::chrono::milliseconds pause{50};
        for (int attempt = 1; ::rename(temporaryName.constData(), target.constData()) != 0;
             ++attempt) {
            if ((errno != EEXIST && errno != EBUSY) || attempt == attempts)
                fail();
            std::this_thread::sleep_for(pause);
        }
        renamed = true;
    }

    // Makes the new name itself survive a power cut. Some file systems cannot sync a folder
    // (EINVAL): there the rename is as safe as it can be.
    storage::Written syncFolder() const
    {
        const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen() || (::fsync(folder.get()) != 0 && errno != EINVAL)) {
            storage::Failure failure = failureOf(folderNotSynced, targetPath, errno);
            qCWarning(lcStorage).noquote() << failure.message;
            return {std::move(failure)};
        }
        return {};
    }

    const std::optional<FileStamp>& stamp() const { return syncedStamp; }

private:
    [[noreturn]] void fail() const { throw FileError{failureOf(cannotRecord, targetPath, errno)}; }

    QString targetPath;
    QByteArray folderPath;
    QByteArray temporaryName; // empty while the file is unnamed
    Descriptor openFile;
    bool renamed = false;
    std::optional<FileStamp> syncedStamp;
};

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.first(std::max<qsizetype>(slash, 1));
}

} // namespace

Rewrite::Rewrite(const QString& path, const QByteArray& content)
    : target(QFile::encodeName(path)), mode(modeReplacing(path, target))
{
    temporary = std::make_unique<TemporaryFile>(path, folderOf(target));
    temporary->write(content, mode);
}

Rewrite::Rewrite(Rewrite&&) noexcept = default;
Rewrite& Rewrite::operator=(Rewrite&&) noexcept = default;
Rewrite::~Rewrite() = default;

storage::Result<Rewrite> Rewrite::write(const QString& path, const QByteArray& content)
{
    return failureCaught([&] { return Rewrite(path, content); });
}

storage::Result<storage::Written> Rewrite::commit()
{
    return failureCaught([this] {
        temporary->renameOver(target);
        return temporary->syncFolder();
    });
}

std::optional<FileStamp> Rewrite::stamp() const
{
    return temporary->stamp();
}

storage::Result<storage::Written> replaceFile(const QString& path, const QByteArray& content)
{
    storage::Result<Rewrite> rewrite = Rewrite::write(path, content);
    if (!rewrite)
        return rewrite.failure();
    return rewrite->commit();
}

std::optional<std::timespec> folderClock(const QString& folder)
{
    Descriptor probe;
    const QByteArray name =
        atFreshReservedName(QFile::encodeName(folder), [&probe](const QByteArray& name) {
            // Read-write: an SMB client cannot tell the status of a file open for writing only.
            probe.reset(
                ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, privateMode));
            return probe.isOpen();
        });
    if (name.isEmpty())
        return std::nullopt;
    struct stat status = {};
    const bool read = ::fstat(probe.get(), &status) == 0;
    // Closed first: an SMB server refuses to remove a file still open.
    probe.reset();
    removeEntry(name);
    if (!read)
        return std::nullopt;
    return status.st_mtim;
}

FolderEntries listFolder(const QString& folder)
{
    FolderEntries entries;
    const Listing listing = openListing(folder);
    if (!listing)
        return entries;
    while (const dirent* entry = ::readdir(listing.get())) {
        const QByteArray raw(entry->d_name);
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) != raw || isReservedName(name))
            continue;
        // A link counts as what it points to, as everywhere else.
        struct stat status = {};
        const bool isFolder = ::fstatat(::dirfd(listing.get()), entry->d_name, &status, 0) == 0 &&
                              S_ISDIR(status.st_mode);
        (isFolder ? entries.folders : entries.players).append(name);
    }
    return entries;
}

void removeStaleTemporaryFiles(const QString& folder)
{
    const Listing listing = openListing(folder);
    const std::optional<std::timespec> now = folderClock(folder);
    if (!listing || !now)
        return;
    // Only what a crash leaves behind: other reserved names (the class's settings) are kept.
    const std::array leftoverPrefixes = {temporaryPrefix.toLatin1(), lockPrefix.toLatin1(),
                                         presencePrefix.toLatin1()};
    const auto isLeftover = [&](QByteArrayView name) {
        return std::ranges::any_of(
            leftoverPrefixes, [&](const QByteArray& prefix) { return name.startsWith(prefix); });
    };
    const std::time_t staleBefore = now->tv_sec - std::chrono::seconds(staleAfter).count();
    const int folderEntry = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        struct stat status = {};
        if (!isLeftover(entry->d_name) ||
            ::fstatat(folderEntry, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            status.st_mtime >= staleBefore)
            continue;
        // A lock is a folder with the mark of its holder, made under a temporary name first;
        // anything else in such a folder was not made by Tikomar, and the folder stays.
        const bool isFolder = S_ISDIR(status.st_mode);
        if (isFolder && QByteArrayView(entry->d_name).startsWith(presencePrefix.toLatin1()))
            continue;
        if (isFolder) {
            const Descriptor lock(::openat(folderEntry, entry->d_name,
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (lock.isOpen())
                ::unlinkat(lock.get(), lockMarkName, 0);
        }
        if (::unlinkat(folderEntry, entry->d_name, isFolder ? AT_REMOVEDIR : 0) == 0)
            qCInfo(lcStorage).noquote() << "removed what a crash left:"
                                        << QDir(folder).filePath(QFile::decodeName(entry->d_name));
    }
}

} // namespace playerfile
