// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/roster.h"

#include "core/storage/bidi.h"
#include "core/storage/class_settings.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/posix_file.h"
#include "core/storage/presence.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <list>
#include <optional>

using namespace Qt::StringLiterals;

namespace roster {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

namespace {

// Names and paths in a sentence, each apart from the text around it: anyone who can write to the
// players' folder chooses names, and their direction controls must not reorder the sentence.
QString named(const QString& name)
{
    return bidi::isolated(name);
}

QString pathIn(const QString& path)
{
    return bidi::isolated(shown(path));
}

// The child's files as a sentence names them.
QString filesIn(const QString& folder, const QString& name);

// The moment a child was retired, as its folder among the retired is named.
const QString retiredAtFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");
constexpr int retiredFolderAttempts = 100;

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The entry at `path` as the share has it now: opening it asks the server, where a stat may
// answer from what this machine's cache remembers (sshfs, NFS) of a file another machine moved.
// Never follows a link nor waits on a FIFO. Nothing, with errno set, when there is no entry.
std::optional<struct stat> entryStatus(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const playerfile::Descriptor entry(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (!entry.isOpen() && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    if (entry.isOpen() ? ::fstat(entry.get(), &status) != 0
                       : ::lstat(name.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isSameEntry(const std::optional<struct stat>& a, const std::optional<struct stat>& b)
{
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

// Makes a folder; one already there is fine. The system's error number otherwise.
int makeFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return 0;
    const int error = errno;
    const std::optional<struct stat> status = entryStatus(path);
    return error == EEXIST && status && S_ISDIR(status->st_mode) ? 0 : error;
}

void removeIfEmpty(const QString& folder)
{
    ::rmdir(QFile::encodeName(folder).constData());
}

// A retired child's place once nothing is left in it: its answers' folder, its journal's, itself.
void removeEmptyPlace(const QString& place)
{
    removeIfEmpty(QFileInfo(mistakes::pathFor(place, u"x"_s)).path());
    removeIfEmpty(QDir(place).filePath(journal::folderName));
    removeIfEmpty(place);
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
    if (!sameEntry) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        if (entryStatus(to))
            return EEXIST;
    }
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// Where a child's files are: the player file, and the journal and the answers beside it.
struct Place {
    QString folder;
    QString name;

    QString file() const { return QDir(folder).filePath(name); }
    QString journal() const { return journal::pathFor(folder, name); }
    QString answers() const { return mistakes::pathFor(folder, name); }
};

// Why the child's player file at `from` cannot move: only a regular file is a child's.
std::optional<QString> sourceRefusal(const Place& from)
{
    const std::optional<struct stat> file = entryStatus(from.file());
    const int error = !file                    ? errno
                      : S_ISREG(file->st_mode) ? 0
                      : S_ISLNK(file->st_mode) ? ELOOP
                      : S_ISDIR(file->st_mode) ? EISDIR
                                               : playerfile::notRegularFile;
    if (error == 0)
        return std::nullopt;
    return u"le fichier « %1 » : %2"_s.arg(pathIn(from.file()), playerfile::systemReason(error));
}

// Why the child's files cannot take their places at `to`: something is there already. On a file
// system that ignores case, a new case of the name is the child's own file.
std::optional<QString> targetRefusal(const Place& from, const Place& to)
{
    const std::optional<struct stat> fileThere = entryStatus(to.file());
    if (fileThere && !isSameEntry(fileThere, entryStatus(from.file())))
        return u"« %1 » existe déjà"_s.arg(pathIn(to.file()));
    const std::optional<struct stat> journalThere = entryStatus(to.journal());
    if (journalThere && !isSameEntry(journalThere, entryStatus(from.journal())) &&
        entryStatus(from.journal()))
        return u"le journal « %1 » existe déjà"_s.arg(pathIn(to.journal()));
    const std::optional<struct stat> answersThere = entryStatus(to.answers());
    if (answersThere && !isSameEntry(answersThere, entryStatus(from.answers())) &&
        entryStatus(from.answers()))
        return u"les réponses « %1 » existent déjà"_s.arg(pathIn(to.answers()));
    return std::nullopt;
}

// Moves a child's player file, then its journal if there is one. Nothing when done; otherwise
// the sentence that says that nothing moved and why, or where each file was left.
std::optional<QString> move(const Place& from, const Place& to)
{
    const QString nothingMoved = u"Rien n'a été déplacé : %1."_s;
    if (std::optional<QString> refusal = sourceRefusal(from))
        return nothingMoved.arg(*refusal);
    if (std::optional<QString> refusal = targetRefusal(from, to))
        return nothingMoved.arg(*refusal);
    const bool sameFile = isSameEntry(entryStatus(from.file()), entryStatus(to.file()));
    const bool hasJournal = entryStatus(from.journal()).has_value();
    const bool sameJournal = isSameEntry(entryStatus(from.journal()), entryStatus(to.journal()));
    const QString journalFolder = QFileInfo(to.journal()).path();
    if (const int error = hasJournal ? makeFolder(journalFolder) : 0)
        return nothingMoved.arg(u"le dossier « %1 » : %2"_s.arg(pathIn(journalFolder),
                                                                playerfile::systemReason(error)));

    if (const int error = renameWithoutReplacing(from.file(), to.file(), sameFile))
        return nothingMoved.arg(u"« %1 » ne peut pas devenir « %2 » : %3"_s.arg(
            pathIn(from.file()), pathIn(to.file()), playerfile::systemReason(error)));
    if (hasJournal) {
        if (const int error = renameWithoutReplacing(from.journal(), to.journal(), sameJournal)) {
            const QString journalStays = u"le journal « %1 » ne peut pas devenir « %2 » : %3"_s.arg(
                pathIn(from.journal()), pathIn(to.journal()), playerfile::systemReason(error));
            if (const int back = renameWithoutReplacing(to.file(), from.file(), sameFile))
                return u"Le fichier de l'élève est maintenant « %1 », mais %2 ; il n'a pas pu "
                       u"être remis à sa place : %3."_s.arg(pathIn(to.file()), journalStays,
                                                            playerfile::systemReason(back));
            syncFolder(from.folder);
            return nothingMoved.arg(journalStays);
        }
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
        int error = makeFolder(QFileInfo(answersFolder).path());
        error = error ? error : makeFolder(answersFolder);
        error = error ? error : renameWithoutReplacing(from.answers(), to.answers(), sameAnswers);
        if (error)
            return u"Le fichier et le journal de l'élève sont à leur nouvelle place, mais ses "
                   u"réponses « %1 » sont restées où elles étaient : %2."_s.arg(
                       pathIn(from.answers()), playerfile::systemReason(error));
        syncFolder(QFileInfo(from.answers()).path());
        syncFolder(answersFolder);
    }
    return std::nullopt;
}

std::optional<QString> playingNow(const QString& folder, const QString& name)
{
    const std::optional<presence::Elsewhere> elsewhere = presence::playedElsewhere(folder, name);
    if (!elsewhere)
        return std::nullopt;
    return u"« %1 » joue en ce moment sur le poste « %2 »%3 : attendez la fin de sa partie"_s.arg(
        named(name), named(elsewhere->host),
        elsewhere->since.isValid() ? u" (depuis %1)"_s.arg(elsewhere->since.toString(u"HH:mm"_s))
                                   : QString());
}

// The player other than `except` whose name is another spelling of `name`, if any.
std::optional<QString> lookalikeOf(const QString& folder, const QString& name,
                                   const QString& except = {})
{
    const QString key = sameChildKey(name);
    for (const QString& player : PlayersFolder(withSlash(folder)).playerNames()) {
        if (player != except && player != name && sameChildKey(player) == key)
            return player;
    }
    return std::nullopt;
}

QString resemblance(const QString& player)
{
    return u"ressemble à « %1 »"_s.arg(named(player));
}

// The sentence that tells a refusal, if there is one.
std::optional<QString> refusalSentence(const QString& what, const std::optional<QString>& reason)
{
    if (!reason)
        return std::nullopt;
    return u"%1 : %2."_s.arg(what, *reason);
}

// Makes a change of the class list under the recording locks of `names`, taken in one order so
// that two teachers changing the list at once never wait on each other. `refusal` judges it
// before the locks, since the names say where the locks go, and again once they are held;
// `make` then moves the files and returns what went wrong. The message of a change made is the
// caller's to write.
Change underLocks(const QString& folder, QStringList names, const QString& what,
                  const std::function<std::optional<QString>()>& refusal,
                  const std::function<std::optional<QString>()>& make)
{
    if (const std::optional<QString> sentence = refusal())
        return {false, *sentence};
    Change change{true, {}};
    const std::optional<storage::Failure> unlocked = playerfile::withLocks(folder, names, [&] {
        if (const std::optional<QString> sentence = refusal())
            change = {false, *sentence};
        else if (const std::optional<QString> failure = make())
            change = {false, what + u".\n"_s + *failure};
    });
    if (unlocked)
        return {false, what + u".\n"_s + unlocked->message};
    return change;
}

} // namespace

Import importNames(const QString& folder, const namelist::NameList& list)
{
    Import result{{}, list.header, list.readAsLatin1};
    const PlayersFolder players(withSlash(folder));
    const std::optional<storage::Failure> folderProblem = players.create();
    QSet<QString> known;
    QHash<QString, QString> byKey;
    for (const QString& player : players.playerNames()) {
        known.insert(player);
        // Of players that already look alike, the first in French order stands for all.
        if (const QString key = sameChildKey(player); !byKey.contains(key))
            byKey.insert(key, player);
    }
    const auto refusalOf = [&](const QString& name) -> std::optional<QString> {
        if (folderProblem)
            return folderProblem->message;
        if (std::optional<QString> refusal = players.refusalReason(name))
            return refusal;
        if (const auto lookalike = byKey.constFind(sameChildKey(name)); lookalike != byKey.cend())
            return resemblance(*lookalike);
        return std::nullopt;
    };
    QSet<QString> listed;
    for (const namelist::ListedName& entry : list.names) {
        using Outcome = ImportedName::Outcome;
        ImportedName imported{entry, Outcome::Refused, {}};
        const QString& name = entry.name;
        const bool again = listed.contains(name);
        listed.insert(name);
        if (again) {
            imported.reason = u"déjà dans la liste"_s;
        } else if (known.contains(name)) {
            imported.outcome = Outcome::AlreadyPlayer;
        } else if (const std::optional<QString> refusal = refusalOf(name)) {
            imported.reason = *refusal;
        } else {
            const storage::Result<storage::Written> registered = players.registerPlayer(name);
            if (registered) {
                if (registered->folderNotSynced)
                    imported.reason = registered->folderNotSynced->message;
                imported.outcome = Outcome::Added;
                known.insert(name);
                byKey.insert(sameChildKey(name), name);
            } else {
                imported.reason = registered.failure().message;
            }
        }
        result.names.append(imported);
    }
    return result;
}

namespace {

QString filesIn(const QString& folder, const QString& name)
{
    QStringList files;
    for (const QString& file : filesOf(folder, name))
        files.append(bidi::isolated(file));
    return files.join(u", "_s);
}

} // namespace

QStringList filesOf(const QString& folder, const QString& name)
{
    const Place place{folder, name};
    QStringList files{shown(place.file())};
    if (entryStatus(place.journal()))
        files.append(shown(place.journal()));
    return files;
}

namespace {

QString renameFailure(const QString& name, const QString& newName)
{
    return u"Impossible de renommer « %1 » en « %2 »"_s.arg(named(name), named(newName));
}

std::optional<QString> renameReason(const QString& folder, const QString& name,
                                    const QString& newName)
{
    if (!playerfile::isUsableName(name))
        return u"ce n'est pas un nom de joueur"_s;
    if (newName == name)
        return u"c'est le même nom"_s;
    if (std::optional<QString> refusal = PlayersFolder::nameRefusal(newName))
        return refusal;
    const Place from{folder, name}, to{folder, newName};
    if (std::optional<QString> refusal = sourceRefusal(from))
        return refusal;
    if (const std::optional<struct stat> taken = entryStatus(to.file());
        taken && !isSameEntry(taken, entryStatus(from.file())))
        return PlayersFolder(withSlash(folder))
            .refusalReason(newName)
            .value_or(u"un fichier porte déjà ce nom"_s);
    if (std::optional<QString> refusal = targetRefusal(from, to)) // the journal's place
        return refusal;
    if (const std::optional<QString> lookalike = lookalikeOf(folder, newName, name))
        return resemblance(*lookalike);
    return playingNow(folder, name);
}

} // namespace

std::optional<QString> renameRefusal(const QString& folder, const QString& name,
                                     const QString& newName)
{
    return refusalSentence(renameFailure(name, newName), renameReason(folder, name, newName));
}

namespace {

// A child who has extra time keeps it under the new name; why not, if it could not follow.
std::optional<QString> extraTimeFollows(const QString& folder, const QString& name,
                                        const QString& newName)
{
    const classsettings::Reading reading = classsettings::read(folder);
    if (!reading.settings.hasExtraTime(name))
        return std::nullopt;
    classsettings::Settings renamed = reading.settings;
    renamed.extraTime.replace(renamed.extraTime.indexOf(name), newName);
    const storage::Result<storage::Written> saved =
        classsettings::save(folder, reading.settings, renamed);
    if (saved)
        return std::nullopt;
    return saved.failure().message;
}

} // namespace

Change rename(const QString& folder, const QString& name, const QString& newName)
{
    Change change = underLocks(
        folder, {name, newName}, renameFailure(name, newName),
        [&] { return renameRefusal(folder, name, newName); },
        [&] {
            return move({folder, name}, {folder, newName});
        });
    if (change.made) {
        change.message = u"« %1 » s'appelle maintenant « %2 » : %3."_s.arg(
            named(name), named(newName), filesIn(folder, newName));
        if (const std::optional<QString> left = extraTimeFollows(folder, name, newName))
            change.message += u" Son tiers-temps n'a pas suivi : %1"_s.arg(*left);
    }
    return change;
}

namespace {

QString retireFailure(const QString& name)
{
    return u"Impossible de retirer « %1 » de la classe"_s.arg(named(name));
}

std::optional<QString> retireReason(const QString& folder, const QString& name)
{
    if (!playerfile::isUsableName(name))
        return u"ce n'est pas un nom de joueur"_s;
    if (std::optional<QString> refusal = sourceRefusal({folder, name}))
        return refusal;
    return playingNow(folder, name);
}

} // namespace

std::optional<QString> retireRefusal(const QString& folder, const QString& name)
{
    return refusalSentence(retireFailure(name), retireReason(folder, name));
}

Change retire(const QString& folder, const QString& name)
{
    const QString retiredFolder = QDir(folder).filePath(retiredFolderName);
    QString place;
    const auto putAside = [&]() -> std::optional<QString> {
        const QString nothingMoved = u"Rien n'a été déplacé : le dossier « %1 » : %2."_s;
        if (const int error = makeFolder(retiredFolder))
            return nothingMoved.arg(pathIn(retiredFolder), playerfile::systemReason(error));
        const QString stamp = QDateTime::currentDateTime().toString(retiredAtFormat);
        for (int attempt = 1; place.isEmpty() && attempt <= retiredFolderAttempts; ++attempt) {
            const QString candidate =
                QDir(retiredFolder)
                    .filePath(attempt == 1 ? stamp : u"%1-%2"_s.arg(stamp).arg(attempt));
            if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0)
                place = candidate;
            else if (errno != EEXIST)
                return nothingMoved.arg(pathIn(candidate), playerfile::systemReason(errno));
        }
        if (place.isEmpty())
            return nothingMoved.arg(pathIn(retiredFolder), u"il est plein"_s);
        std::optional<QString> failure = move({folder, name}, {place, name});
        if (failure)
            removeEmptyPlace(place);
        return failure;
    };
    Change change = underLocks(
        folder, {name}, retireFailure(name), [&] { return retireRefusal(folder, name); }, putAside);
    if (change.made)
        change.message = u"« %1 » ne fait plus partie de la classe : %2 dans « %3 ». "
                         u"« Élèves » > « Restaurer un élève… » l'y remet."_s.arg(
                             named(name),
                             filesOf(place, name).size() > 1 ? u"son fichier et son journal sont"_s
                                                             : u"son fichier est"_s,
                             pathIn(place));
    return change;
}

QList<RetiredChild> retiredChildren(const QString& folder)
{
    QList<RetiredChild> children;
    const QDir retired(QDir(folder).filePath(retiredFolderName));
    for (const QString& entry : playerfile::listFolder(retired.path()).folders) {
        if (entry == u"." || entry == u"..")
            continue;
        const QString place = retired.filePath(entry);
        const QDateTime at =
            QDateTime::fromString(entry.left(retiredAtFormat.size()), retiredAtFormat);
        for (const QString& name : playerfile::listFolder(place).players)
            children.append(
                {name, place, at, entryStatus(journal::pathFor(place, name)).has_value()});
    }
    const FrenchOrder french;
    std::ranges::sort(children, [&french](const RetiredChild& a, const RetiredChild& b) {
        if (a.name != b.name)
            return french(a.name, b.name);
        // Two retired within one second: the second one's folder has the longer name.
        return a.retiredAt != b.retiredAt ? a.retiredAt > b.retiredAt : a.place > b.place;
    });
    return children;
}

namespace {

QString restoreFailure(const RetiredChild& child, const QString& asName)
{
    return asName == child.name ? u"Impossible de restaurer « %1 »"_s.arg(named(child.name))
                                : u"Impossible de restaurer « %1 » sous le nom « %2 »"_s.arg(
                                      named(child.name), named(asName));
}

std::optional<QString> restoreReason(const QString& folder, const RetiredChild& child,
                                     const QString& asName)
{
    if (std::optional<QString> refusal = PlayersFolder(withSlash(folder)).refusalReason(asName))
        return refusal;
    const Place from{child.place, child.name}, to{folder, asName};
    if (std::optional<QString> refusal = sourceRefusal(from))
        return refusal;
    return targetRefusal(from, to);
}

} // namespace

std::optional<QString> restoreRefusal(const QString& folder, const RetiredChild& child,
                                      const QString& asName)
{
    return refusalSentence(restoreFailure(child, asName), restoreReason(folder, child, asName));
}

Change restore(const QString& folder, const RetiredChild& child, const QString& asName)
{
    Change change = underLocks(
        folder, {asName}, restoreFailure(child, asName),
        [&] { return restoreRefusal(folder, child, asName); },
        [&] {
            return move({child.place, child.name}, {folder, asName});
        });
    if (change.made) {
        removeEmptyPlace(child.place);
        change.message = u"« %1 » est de retour dans la classe : %2."_s.arg(
            named(asName), filesIn(folder, asName));
    }
    return change;
}

} // namespace roster
