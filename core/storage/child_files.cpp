// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/child_files.h"

#include "core/storage/bidi.h"
#include "core/storage/folders.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"
#include "core/storage/shown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace childfiles {
namespace {

// Moves a child's player file, journal and answers from one place to another, and clears a place
// left empty. move() makes every check before it touches the disk, then renames the player file,
// the journal and the answers in that order, syncing the folders involved. A journal that cannot
// follow sends the player file back, while answers that cannot follow undo nothing. The checks and
// the renames rest on entryStatus() and isSameEntry(), which tell a missing entry, another file,
// and the same file under a new case of its name apart. Folders are removed with rmdir, which
// refuses one that still holds something.
void removeIfEmpty(const QString& folder)
{
    ::rmdir(QFile::encodeName(folder).constData());
}

// A move itself survives a power cut once its folders are on the disk; a folder that cannot be
// synced leaves the move as safe as the file system makes it.
void syncFolder(const QString& folder)
{
    const playerfile::Descriptor descriptor(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.isOpen())
        ::fsync(descriptor.get());
}

// rename(2) that never replaces an entry at `to`, where the file system can refuse by itself;
// elsewhere (network shares) the recording locks that the caller holds keep Tikomar's writers
// away between the look and the rename. 0 or the system's error number.
int renameWithoutReplacing(const QString& from, const QString& to, bool sameEntry)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // When both names lead to one entry, RENAME_NOREPLACE would find the target taken by the
    // source itself and refuse, so a mere change of case goes straight to the plain rename.
    if (!sameEntry) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        // These three errors say that the flag is not supported here, so the look and plain rename
        // below take over. Another error, EEXIST among them, is a real answer and goes back to the
        // caller.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        if (entryStatus(to))
            return EEXIST;
    }
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace

QString shown(const QString& path)
{
    return ::shown::path(path);
}

QString shownInSentence(const QString& path)
{
    return bidi::isolated(shown(path));
}

std::optional<struct stat> entryStatus(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const playerfile::Descriptor entry(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    // Only these two errors prove that there is no entry. An entry can exist and still refuse to
    // open, as a link does under O_NOFOLLOW or a file without read permission, and lstat then
    // describes it without following it.
    if (!entry.isOpen() && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    if (entry.isOpen() ? ::fstat(entry.get(), &status) != 0
                       : ::lstat(name.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isSameEntry(const std::optional<struct stat>& a, const std::optional<struct stat>& b)
{
    // Inode numbers are unique only within one file system, hence the device as well. Two missing
    // entries are not the same entry.
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

void removeEmptyPlace(const QString& place)
{
    // The name given here is only a means to get the folder that pathFor() puts answers in; no
    // such file is needed. The place itself comes last, since rmdir fails while a folder is still
    // inside it.
    removeIfEmpty(QFileInfo(mistakes::pathFor(place, u"x"_s)).path());
    removeIfEmpty(QDir(place).filePath(journal::folderName));
    removeIfEmpty(place);
}

std::optional<QString> sourceRefusal(const Place& from)
{
    const std::optional<struct stat> file = entryStatus(from.file());
    // errno still holds the reason from entryStatus(), so it is read before anything else is
    // called. An entry that exists but is not a regular file gets the error number whose system
    // message fits it: ELOOP for a link, EISDIR for a folder.
    const int error = !file                    ? errno
                      : S_ISREG(file->st_mode) ? 0
                      : S_ISLNK(file->st_mode) ? ELOOP
                      : S_ISDIR(file->st_mode) ? EISDIR
                                               : playerfile::notRegularFile;
    if (error == 0)
        return std::nullopt;
    return u"le fichier « %1 » : %2"_s.arg(shownInSentence(from.file()),
                                           playerfile::systemReason(error));
}

std::optional<QString> targetRefusal(const Place& from, const Place& to)
{
    const std::optional<struct stat> fileThere = entryStatus(to.file());
    if (fileThere && !isSameEntry(fileThere, entryStatus(from.file())))
        return u"« %1 » existe déjà"_s.arg(shownInSentence(to.file()));
    const std::optional<struct stat> journalThere = entryStatus(to.journal());
    // A journal already at the target is in the way only if the child has one to bring; otherwise
    // nothing would be renamed onto it. The answers below follow the same rule.
    if (journalThere && !isSameEntry(journalThere, entryStatus(from.journal())) &&
        entryStatus(from.journal()))
        return u"le journal « %1 » existe déjà"_s.arg(shownInSentence(to.journal()));
    const std::optional<struct stat> answersThere = entryStatus(to.answers());
    if (answersThere && !isSameEntry(answersThere, entryStatus(from.answers())) &&
        entryStatus(from.answers()))
        return u"les réponses « %1 » existent déjà"_s.arg(shownInSentence(to.answers()));
    return std::nullopt;
}

std::optional<QString> move(const Place& from, const Place& to)
{
    const QString nothingMoved = u"Rien n'a été déplacé : %1."_s;
    if (std::optional<QString> refusal = sourceRefusal(from))
        return nothingMoved.arg(*refusal);
    if (std::optional<QString> refusal = targetRefusal(from, to))
        return nothingMoved.arg(*refusal);
    // The comparisons are made before the first rename, because afterwards the old name no longer
    // leads to the file and the two places could not be compared.
    const bool sameFile = isSameEntry(entryStatus(from.file()), entryStatus(to.file()));
    const bool hasJournal = entryStatus(from.journal()).has_value();
    const bool sameJournal = isSameEntry(entryStatus(from.journal()), entryStatus(to.journal()));
    const QString journalFolder = QFileInfo(to.journal()).path();
    // Made before the player file moves, so that a folder that cannot be created still allows the
    // answer that nothing was moved.
    if (const int error = hasJournal ? folders::makeOne(journalFolder) : 0)
        return nothingMoved.arg(u"le dossier « %1 » : %2"_s.arg(shownInSentence(journalFolder),
                                                                playerfile::systemReason(error)));

    if (const int error = renameWithoutReplacing(from.file(), to.file(), sameFile))
        return nothingMoved.arg(u"« %1 » ne peut pas devenir « %2 » : %3"_s.arg(
            shownInSentence(from.file()), shownInSentence(to.file()),
            playerfile::systemReason(error)));
    if (hasJournal) {
        if (const int error = renameWithoutReplacing(from.journal(), to.journal(), sameJournal)) {
            const QString journalStays = u"le journal « %1 » ne peut pas devenir « %2 » : %3"_s.arg(
                shownInSentence(from.journal()), shownInSentence(to.journal()),
                playerfile::systemReason(error));
            // The player file goes back under its old name so that it is not parted from its
            // journal. sameFile serves in this direction too, as it concerns the pair of names.
            // Only if this second rename fails does the message say that the file stayed at its
            // new place.
            if (const int back = renameWithoutReplacing(to.file(), from.file(), sameFile))
                return u"Le fichier de l'élève est maintenant « %1 », mais %2 ; il n'a pas pu "
                       u"être remis à sa place : %3."_s.arg(shownInSentence(to.file()),
                                                            journalStays,
                                                            playerfile::systemReason(back));
            syncFolder(from.folder);
            return nothingMoved.arg(journalStays);
        }
        // A rename changes two folders, the one the entry leaves and the one it enters, so both
        // are synced.
        syncFolder(QFileInfo(from.journal()).path());
        syncFolder(journalFolder);
    }
    syncFolder(from.folder);
    syncFolder(to.folder);
    // The answers follow last: the child's file and journal are where they belong whatever
    // becomes of them.
    if (entryStatus(from.answers())) {
        const QString answersFolder = QFileInfo(to.answers()).path();
        const bool sameAnswers =
            isSameEntry(entryStatus(from.answers()), entryStatus(to.answers()));
        // The parent comes first because the answers' folder is made inside it. error keeps the
        // first failure, and each later step is skipped once it is set, so the rename is tried
        // only when both folders are ready.
        int error = folders::makeOne(QFileInfo(answersFolder).path());
        error = error ? error : folders::makeOne(answersFolder);
        error = error ? error : renameWithoutReplacing(from.answers(), to.answers(), sameAnswers);
        if (error)
            return u"Le fichier et le journal de l'élève sont à leur nouvelle place, mais ses "
                   u"réponses « %1 » sont restées où elles étaient : %2."_s.arg(
                       shownInSentence(from.answers()), playerfile::systemReason(error));
        syncFolder(QFileInfo(from.answers()).path());
        syncFolder(answersFolder);
    }
    return std::nullopt;
}

} // namespace childfiles
