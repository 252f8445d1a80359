// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/players_folder.h"

#include "core/rules/levels.h"
#include "core/storage/bidi.h"
#include "core/storage/class_settings.h"
#include "core/storage/folders.h"
#include "core/storage/journal.h"
#include "core/storage/player_file.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

FrenchOrder::FrenchOrder() : collator(QLocale(QLocale::French, QLocale::France))
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool FrenchOrder::operator()(const QString& a, const QString& b) const
{
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QString sameChildKey(const QString& name)
{
    QString key;
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key.toCaseFolded()
        .replace(u'œ', u"oe"_s)
        .replace(u'æ', u"ae"_s)
        .simplified()
        .remove(u' ');
}

PlayersFolder::PlayersFolder(QString path) : folder(std::move(path))
{
}

std::optional<storage::Failure> PlayersFolder::create() const
{
    return folders::create(folder);
}

void PlayersFolder::removeStaleTemporaryFiles() const
{
    playerfile::removeStaleTemporaryFiles(folder);
}

QStringList PlayersFolder::playerNames() const
{
    QStringList players = playerfile::listFolder(folder).players;
    const FrenchOrder french;
    std::sort(players.begin(), players.end(), french);
    return players;
}

std::optional<QString> PlayersFolder::nameRefusal(const QString& name)
{
    // Spaces alone would show as a blank row in the chooser and in the class view.
    if (name.trimmed().isEmpty())
        return u"le nom est vide"_s;
    if (name == choicePrompt || name == registrationPrompt)
        return u"c'est un texte de l'écran de Tikomar, pas un nom"_s;
    if (name.startsWith(u'.'))
        return u"un nom qui commence par un point est réservé aux fichiers de Tikomar et aux "
               u"fichiers cachés"_s;
    if (name.contains(u'/'))
        return u"un nom ne peut pas contenir « / »"_s;
    // A list file's tab or line end, or a NUL, never belongs to a child's name.
    if (std::ranges::any_of(name, [](QChar c) { return c.category() == QChar::Other_Control; }))
        return u"un nom ne peut pas contenir de caractère de contrôle (tabulation, fin de "
               u"ligne…)"_s;
    if (const qsizetype bytes = name.toUtf8().size(); bytes > playerfile::maxNameBytes)
        return u"le nom est trop long : %1 octets, %2 au plus"_s.arg(bytes).arg(
            playerfile::maxNameBytes);
    if (!playerfile::isUsableName(name))
        return u"ce nom ne peut pas être un nom de fichier"_s;
    return std::nullopt;
}

std::optional<QString> PlayersFolder::refusalReason(const QString& name) const
{
    if (std::optional<QString> refusal = nameRefusal(name))
        return refusal;
    const QFileInfo entry(folder + name);
    if (entry.isDir())
        return u"un dossier porte déjà ce nom"_s;
    if (entry.isFile())
        return u"un joueur porte déjà ce nom"_s;
    if (entry.exists() || entry.isSymLink())
        return u"un fichier porte déjà ce nom"_s;
    if (const std::optional<QString> lookalike = lookalikeOf(name))
        return resemblance(*lookalike);
    return std::nullopt;
}

std::optional<QString> PlayersFolder::lookalikeOf(const QString& name, const QString& except) const
{
    const QString key = sameChildKey(name);
    for (const QString& player : playerNames()) {
        if (player != except && player != name && sameChildKey(player) == key)
            return player;
    }
    return std::nullopt;
}

QString PlayersFolder::resemblance(const QString& player)
{
    return u"ressemble à « %1 »"_s.arg(bidi::isolated(player));
}

storage::Result<storage::Written> PlayersFolder::registerPlayer(const QString& name) const
{
    const QString path = folder + name;
    const auto refused = [&path](const QString& reason) {
        return playerfile::FileError{
            {u"Impossible de créer le fichier « %1 » : %2."_s.arg(path, reason), 0, path}};
    };
    return playerfile::failureCaught([&] {
        // The name decides where its lock goes: it is judged before the lock is taken.
        if (const std::optional<QString> refusal = nameRefusal(name))
            throw refused(*refusal);
        return playerfile::underLock(
            folder, name, path, [&](const playerfile::RecordingLock& lock) {
                if (const std::optional<QString> refusal = refusalReason(name))
                    throw refused(*refusal);
                // Settings that cannot be read give the defaults: the class view says why.
                const int level = classsettings::read(folder).settings.startingLevel;
                playerfile::Rewrite rewrite = playerfile::valueOrThrow(playerfile::Rewrite::write(
                    path, playerfile::createdContent(QString::number(level))));
                lock.confirm();
                return playerfile::valueOrThrow(rewrite.commit());
            });
    });
}

storage::Result<std::optional<Player>> PlayersFolder::load(const QString& name) const
{
    const QString path = folder + name;
    if (!playerfile::isUsableName(name) || !playerfile::isPlayerFile(path))
        return std::optional<Player>();
    storage::Result<playerfile::StampedLines> read = playerfile::readStampedLines(path);
    if (!read)
        return read.failure();
    const storage::Result<int> level =
        playerfile::parseLevel(playerfile::decodeLine(read->lines.value(1)));
    if (!level)
        return storage::Failure{level.failure().message, level.failure().error, path};
    return std::optional<Player>(Player{name, *level, std::move(read->lines), read->stamp});
}

storage::Result<PlayersFolder::Recorded>
PlayersFolder::record(const Player& loaded, int level, const QList<SeriesResult>& series) const
{
    const QString path = folder + loaded.name;
    return playerfile::failureCaught([&] {
        return playerfile::underLock(
            folder, loaded.name, path, [&](const playerfile::RecordingLock& lock) {
                // Renamed or retired from the class view since it was loaded: the series stay with
                // this machine rather than bring back a file under a name the class no longer has.
                const playerfile::FileError gone{
                    {u"Impossible d'enregistrer le fichier « %1 » : il n'est plus dans le dossier "
                     u"des joueurs, l'élève a été renommé ou retiré de la classe."_s.arg(path),
                     ENOENT, path}};
                const std::optional<playerfile::FileStamp> now = playerfile::stampOf(path);
                if (!now)
                    throw gone;
                // Read again only when another machine wrote the file since this one read it.
                const std::optional<playerfile::StampedLines> found =
                    now == loaded.stamp
                        ? std::optional(playerfile::StampedLines{loaded.lines, *now})
                        : playerfile::valueOrThrow(playerfile::readStampedLinesIfPresent(path));
                if (!found)
                    throw gone;
                const playerfile::Lines& onDisk = found->lines;
                // A level line that cannot be read is rewritten whole: what it held matters no
                // more.
                const storage::Result<int> levelRead =
                    playerfile::parseLevel(playerfile::decodeLine(onDisk.value(1)));
                const int stored = levels::levelToStore(
                    loaded.level, level, levelRead ? std::optional(*levelRead) : std::nullopt);

                QStringList lines;
                QList<journal::Entry> dated;
                // The two header lines, the lines kept, then the new ones, counted from 1.
                const int firstNewLine = int(2 + std::max<qsizetype>(onDisk.size() - 2, 0)) + 1;
                for (const SeriesResult& played : series) {
                    lines.append(playerfile::resultLine(played.level, played.first, played.last,
                                                        played.points));
                    dated.append({played, firstNewLine + int(dated.size())});
                }
                playerfile::Lines content = playerfile::rewrittenContent(stored, onDisk, lines);

                playerfile::Rewrite rewrite =
                    playerfile::valueOrThrow(playerfile::Rewrite::write(path, content.bytes()));
                // Nothing is dated nor renamed over what this machine did not read: another machine
                // may have taken the lock over while this one stood still.
                lock.confirm();
                // Dated before the file takes its content: a series in the file always has its
                // line. A line for a series that never reached the file names a line that a later
                // series takes again with its own result, and the journal's reader keeps the line
                // of the same result.
                std::optional<storage::Failure> journalFailure =
                    journal::append(folder, loaded.name, dated);
                // Judged against the stamp asked of the path before reading, as now: a share's
                // client may number one file differently through its path and through a descriptor.
                if (playerfile::stampOf(path) != now)
                    throw playerfile::LockLost();
                lock.confirm();
                storage::Written written = playerfile::valueOrThrow(rewrite.commit());
                // The stamp of the bytes written, rather than of whatever the name holds by now: a
                // file that another machine renamed over them since is read again next time.
                return Recorded{{loaded.name, stored, std::move(content), rewrite.stamp()},
                                std::move(journalFailure),
                                std::move(written.folderNotSynced)};
            });
    });
}
