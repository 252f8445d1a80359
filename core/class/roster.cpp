// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/roster.h"

#include "core/class/class_log.h"
#include "core/storage/bidi.h"
#include "core/storage/child_files.h"
#include "core/storage/class_settings.h"
#include "core/storage/folders.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/presence.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace roster {

using childfiles::Place;

namespace {

// Names and paths in a sentence, each apart from the text around it: anyone who can write to the
// players' folder chooses names, and their direction controls must not reorder the sentence.
QString named(const QString& name)
{
    return bidi::isolated(name);
}

// The child's files as a sentence names them.
QString filesIn(const QString& folder, const QString& name);

// The moment a child was retired, as its folder among the retired is named.
const QString retiredAtFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");
// The bare timestamp is the first try and the suffixes "-2" to "-100" are the others, so one
// second can hold at most a hundred retired folders.
constexpr int retiredFolderAttempts = 100;

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Gives a fragment without a final full stop, since refusalSentence() puts the refused action
// before it and the stop after it. No value means that this check has nothing against the change.
std::optional<QString> playingNow(const QString& folder, const QString& name)
{
    const std::optional<presence::Elsewhere> elsewhere = presence::playedElsewhere(folder, name);
    if (!elsewhere)
        return std::nullopt;
    // A single arg() call substitutes all its strings in one pass, so a child named "%2" is shown
    // as written; chained calls would replace the marker inside the name.
    return u"« %1 » joue en ce moment sur le poste « %2 »%3 : attendez la fin de sa partie"_s.arg(
        named(name), named(elsewhere->host),
        elsewhere->since.isValid() ? u" (depuis %1)"_s.arg(elsewhere->since.toString(u"HH:mm"_s))
                                   : QString());
}

// The sentence that tells a refusal, if there is one.
std::optional<QString> refusalSentence(const QString& what, const std::optional<QString>& reason)
{
    // No reason gives no sentence, so a caller learns whether the change is allowed by testing the
    // result itself.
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
    // A refusal already names the action and becomes the message as it stands, whereas a failure
    // of `make` or of the locks gets `what` put before it.
    if (const std::optional<QString> sentence = refusal())
        return {false, *sentence};
    // Taken as made until something says otherwise: each failure below replaces the whole value,
    // and a success leaves the message empty for the caller to fill.
    Change change{true, {}};
    const std::optional<storage::Failure> unlocked = playerfile::withLocks(folder, names, [&] {
        // The folder may have changed between the first judgement and the moment the locks were
        // obtained, for instance if another teacher has just given the new name to someone. `make`
        // must not run on the earlier answer.
        if (const std::optional<QString> sentence = refusal())
            change = {false, *sentence};
        else if (const std::optional<QString> failure = make())
            change = {false, what + u".\n"_s + *failure};
    });
    // Without this, a failure to lock would leave `change` at its initial value and be told as a
    // change made.
    if (unlocked)
        change = {false, what + u".\n"_s + unlocked->message};
    if (!change.made)
        qCInfo(lcClass).noquote() << change.message;
    return change;
}

} // namespace

// Judges the names one at a time in list order, against the players found at the start and the
// names added on the way. A refused name does not stop the ones after it, so the result holds one
// entry for each entry of the list.
Import importNames(const QString& folder, const namelist::NameList& list, Writing writing)
{
    Import result{{}, list.header, list.readAsLatin1};
    const PlayersFolder players(withSlash(folder));
    // A trial must not create the folder. When writing, a failure here does not end the import: it
    // becomes the reason of each name that would have been registered, while names found among the
    // players are still told as such.
    const std::optional<storage::Failure> folderProblem =
        writing == Writing::Write ? players.create() : std::nullopt;
    const QStringList playersBefore = players.playerNames();
    // Holds exact spellings only; a name that merely resembles a player's is left to refusalOf().
    QSet<QString> known(playersBefore.begin(), playersBefore.end());
    // The names added so far, which a trial does not write for the folder to judge against.
    QHash<QString, QString> addedByKey;
    const auto refusalOf = [&](const QString& name) -> std::optional<QString> {
        if (folderProblem)
            return folderProblem->message;
        // With "Léa" then "LÉA" in a new list, a trial has written neither, so the folder alone
        // has nothing to hold against the second. The key kept for the first is what refuses it.
        if (const auto added = addedByKey.constFind(sameChildKey(name)); added != addedByKey.cend())
            return PlayersFolder::resemblance(*added);
        return players.refusalReason(name);
    };
    QSet<QString> listed;
    for (const namelist::ListedName& entry : list.names) {
        using Outcome = ImportedName::Outcome;
        // Starts as refused, so the branches that refuse set only the reason.
        ImportedName imported{entry, Outcome::Refused, {}};
        const QString& name = entry.name;
        // Looked up before the insertion, and before the name is judged, so a repeat is refused
        // whatever became of the first. If "Léa" is already a player and stands twice in the list,
        // the first entry is AlreadyPlayer and the second Refused.
        const bool again = listed.contains(name);
        listed.insert(name);
        if (again) {
            imported.reason = u"déjà dans la liste"_s;
        } else if (known.contains(name)) {
            imported.outcome = Outcome::AlreadyPlayer;
        } else if (const std::optional<QString> refusal = refusalOf(name)) {
            imported.reason = *refusal;
        } else if (writing == Writing::Trial) {
            imported.outcome = Outcome::Added;
            addedByKey.insert(sameChildKey(name), name);
        } else {
            const storage::Result<storage::Written> registered = players.registerPlayer(name);
            if (registered) {
                addedByKey.insert(sameChildKey(name), name);
                // The player is registered even when the folder could not be synced: the outcome
                // stays Added, and the reason carries the warning.
                if (registered->folderNotSynced)
                    imported.reason = registered->folderNotSynced->message;
                imported.outcome = Outcome::Added;
                known.insert(name);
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

// The player file is listed without checking that it exists, the journal only when an entry stands
// at its path. The result thus has one or two items, and retire() relies on that size to tell
// whether a journal went along.
QStringList filesOf(const QString& folder, const QString& name)
{
    const Place place{folder, name};
    QStringList files{childfiles::shown(place.file())};
    if (childfiles::entryStatus(place.journal()))
        files.append(childfiles::shown(place.journal()));
    return files;
}

namespace {

QString renameFailure(const QString& name, const QString& newName)
{
    return u"Impossible de renommer « %1 » en « %2 »"_s.arg(named(name), named(newName));
}

// The checks go from the names alone to the files on disk, then to the child's presence, and the
// first refusal is the one told. The later checks count on the earlier ones having accepted both
// names.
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
    if (std::optional<QString> refusal = childfiles::sourceRefusal(from))
        return refusal;
    // An entry at the new path is no obstacle when it is the child's own file, as on a file system
    // that ignores case when "lea" becomes "Lea". Otherwise the folder's own reason is preferred,
    // with a general one if it has none.
    if (const std::optional<struct stat> taken = childfiles::entryStatus(to.file());
        taken && !childfiles::isSameEntry(taken, childfiles::entryStatus(from.file())))
        return PlayersFolder(withSlash(folder))
            .refusalReason(newName)
            .value_or(u"un fichier porte déjà ce nom"_s);
    if (std::optional<QString> refusal = childfiles::targetRefusal(from, to)) // the journal's place
        return refusal;
    // The child's present name is passed too, so that its own spelling is not held against it:
    // "Lea" may become "Léa".
    if (const std::optional<QString> lookalike =
            PlayersFolder(withSlash(folder)).lookalikeOf(newName, name))
        return PlayersFolder::resemblance(*lookalike);
    return playingNow(folder, name);
}

} // namespace

// Returns the whole sentence because rename() hands this function to underLocks(), which shows a
// refusal unchanged.
std::optional<QString> renameRefusal(const QString& folder, const QString& name,
                                     const QString& newName)
{
    return refusalSentence(renameFailure(name, newName), renameReason(folder, name, newName));
}

namespace {

// A child whose series are adapted keeps the adaptations under the new name; why not, if they
// could not follow.
std::optional<QString> adaptationsFollow(const QString& folder, const QString& name,
                                         const QString& newName)
{
    const classsettings::Reading reading = classsettings::read(folder);
    // A child without adaptations leaves the class settings unwritten.
    if (!reading.settings.adaptations.contains(name))
        return std::nullopt;
    // Changes a copy, since save() is given both the settings as read and the settings wanted.
    // take() removes the old name's entry and returns it, so the adaptations end up under the new
    // name only.
    classsettings::Settings renamed = reading.settings;
    renamed.adaptations.insert(newName, renamed.adaptations.take(name));
    const storage::Result<storage::Written> saved =
        classsettings::save(folder, reading.settings, renamed);
    if (saved)
        return std::nullopt;
    return saved.failure().message;
}

} // namespace

Change rename(const QString& folder, const QString& name, const QString& newName)
{
    // Both names are locked: the old one covers the files that leave, the new one the place they
    // go to.
    Change change = underLocks(
        folder, {name, newName}, renameFailure(name, newName),
        [&] { return renameRefusal(folder, name, newName); },
        [&] {
            return childfiles::move({folder, name}, {folder, newName});
        });
    if (change.made) {
        change.message = u"« %1 » s'appelle maintenant « %2 » : %3."_s.arg(
            named(name), named(newName), filesIn(folder, newName));
        // The files have already moved, so a failure here only lengthens the message and `made`
        // stays true.
        if (const std::optional<QString> left = adaptationsFollow(folder, name, newName))
            change.message +=
                u" Ses adaptations (temps, police, gros caractères) n'ont pas suivi : %1"_s.arg(
                    *left);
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
    if (std::optional<QString> refusal = childfiles::sourceRefusal({folder, name}))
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
    // Runs under the lock and leaves the folder it created in `place`, which the message needs
    // afterwards. It returns no value on success, as underLocks() expects.
    const auto putAside = [&]() -> std::optional<QString> {
        const QString nothingMoved = u"Rien n'a été déplacé : le dossier « %1 » : %2."_s;
        if (const int error = folders::makeOne(retiredFolder))
            return nothingMoved.arg(childfiles::shownInSentence(retiredFolder),
                                    playerfile::systemReason(error));
        const QString stamp = QDateTime::currentDateTime().toString(retiredAtFormat);
        // Two retirements within one second get, for example, "2026-03-02T10-15-30" and
        // "2026-03-02T10-15-30-2". The loop ends as soon as `place` is set.
        for (int attempt = 1; place.isEmpty() && attempt <= retiredFolderAttempts; ++attempt) {
            const QString candidate =
                QDir(retiredFolder)
                    .filePath(attempt == 1 ? stamp : u"%1-%2"_s.arg(stamp).arg(attempt));
            // mkdir() is both the test and the creation: it fails with EEXIST if the name is
            // taken, so two machines can never both obtain one folder. A separate existence check
            // would leave a gap between them. Any other error ends the attempts, since another
            // suffix would not cure it.
            if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0)
                place = candidate;
            else if (errno != EEXIST)
                return nothingMoved.arg(childfiles::shownInSentence(candidate),
                                        playerfile::systemReason(errno));
        }
        if (place.isEmpty())
            return nothingMoved.arg(childfiles::shownInSentence(retiredFolder), u"il est plein"_s);
        std::optional<QString> failure = childfiles::move({folder, name}, {place, name});
        // The folder was made for this move alone, so a failed move should not leave an empty one
        // among the retired.
        if (failure)
            childfiles::removeEmptyPlace(place);
        return failure;
    };
    Change change = underLocks(
        folder, {name}, retireFailure(name), [&] { return retireRefusal(folder, name); }, putAside);
    // `place` is never empty here, because putAside reaches the move only once a folder has been
    // created.
    if (change.made)
        change.message = u"« %1 » ne fait plus partie de la classe : %2 dans « %3 ». "
                         u"« Élèves » > « Restaurer un élève… » l'y remet."_s.arg(
                             named(name),
                             filesOf(place, name).size() > 1 ? u"son fichier et son journal sont"_s
                                                             : u"son fichier est"_s,
                             childfiles::shownInSentence(place));
    return change;
}

// The names come from the player files found inside each retired folder, and the folder's own name
// gives only the date. A folder without a player file adds nothing to the list.
QList<RetiredChild> retiredChildren(const QString& folder)
{
    QList<RetiredChild> children;
    const QDir retired(QDir(folder).filePath(retiredFolderName));
    for (const QString& entry : playerfile::listFolder(retired.path()).folders) {
        // The parent of the retired folder is the players' folder itself: following ".." would
        // list the children still in the class as retired.
        if (entry == u"." || entry == u"..")
            continue;
        const QString place = retired.filePath(entry);
        // Only the first 19 characters are parsed, the length of the format, which drops a suffix
        // such as "-2". A folder named otherwise gives an invalid date, but its children are still
        // listed.
        const QDateTime at =
            QDateTime::fromString(entry.left(retiredAtFormat.size()), retiredAtFormat);
        for (const QString& name : playerfile::listFolder(place).players)
            children.append({name, place, at,
                             childfiles::entryStatus(journal::pathFor(place, name)).has_value()});
    }
    const FrenchOrder french;
    // The French order decides only between different names; entries of one name go from the
    // latest to the oldest.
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
    // The full registration check applies to `asName`, not to the retired name, so a child whose
    // name was taken since can come back under another.
    if (std::optional<QString> refusal = PlayersFolder(withSlash(folder)).refusalReason(asName))
        return refusal;
    const Place from{child.place, child.name}, to{folder, asName};
    if (std::optional<QString> refusal = childfiles::sourceRefusal(from))
        return refusal;
    return childfiles::targetRefusal(from, to);
}

} // namespace

std::optional<QString> restoreRefusal(const QString& folder, const RetiredChild& child,
                                      const QString& asName)
{
    return refusalSentence(restoreFailure(child, asName), restoreReason(folder, child, asName));
}

Change restore(const QString& folder, const RetiredChild& child, const QString& asName)
{
    // The lock is taken for `asName` in the players' folder, where the files arrive; the child's
    // former name matters only inside its retired folder.
    Change change = underLocks(
        folder, {asName}, restoreFailure(child, asName),
        [&] { return restoreRefusal(folder, child, asName); },
        [&] {
            return childfiles::move({child.place, child.name}, {folder, asName});
        });
    if (change.made) {
        // Done only after a successful move: a failed one may have left files there, and the child
        // must remain in the list of the retired.
        childfiles::removeEmptyPlace(child.place);
        change.message = u"« %1 » est de retour dans la classe : %2."_s.arg(
            named(asName), filesIn(folder, asName));
    }
    return change;
}

} // namespace roster
