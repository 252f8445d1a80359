// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/players_folder.h"

#include "core/folders.h"
#include "core/journal.h"
#include "core/levels.h"
#include "core/player_file.h"
#include "core/recording_lock.h"
#include "core/safe_rewrite.h"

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

PlayersFolder::PlayersFolder(QString path) : folder(std::move(path))
{
}

std::optional<QString> PlayersFolder::create() const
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

bool PlayersFolder::canRegister(const QString& name) const
{
    if (name.isEmpty() || name == u" " || name == choicePrompt || name == registrationPrompt ||
        !playerfile::isUsableName(name))
        return false;
    const QFileInfo entry(folder + name);
    return !entry.exists() && !entry.isSymLink();
}

std::optional<QString> PlayersFolder::registerPlayer(const QString& name, int level) const
{
    return playerfile::replaceFile(folder + name, playerfile::createdContent(QString::number(level)));
}

std::optional<Player> PlayersFolder::load(const QString& name) const
{
    const QString path = folder + name;
    if (!playerfile::isUsableName(name) || !playerfile::isPlayerFile(path))
        return std::nullopt;
    Player player{name, 0, playerfile::readLines(path)};
    player.level = playerfile::parseLevel(playerfile::decodeLine(player.lines.value(1)));
    return player;
}

PlayersFolder::Recorded PlayersFolder::record(const Player& loaded, int level,
                                              const QList<SeriesResult>& series) const
{
    const QString path = folder + loaded.name;
    const playerfile::RecordingLock lock(folder, loaded.name, path);
    const playerfile::Lines onDisk = playerfile::readLinesIfPresent(path).value_or(loaded.lines);
    std::optional<int> levelOnDisk;
    try {
        levelOnDisk = playerfile::parseLevel(playerfile::decodeLine(onDisk.value(1)));
    } catch (const playerfile::InvalidInteger&) {
        // The level line is rewritten whole: what it held matters no more.
    }
    const int stored = levels::levelToStore(loaded.level, level, levelOnDisk);

    QStringList lines;
    QList<journal::Entry> dated;
    // The two header lines, the lines kept, then the new ones, counted from 1.
    const int firstNewLine = int(2 + std::max<qsizetype>(onDisk.size() - 2, 0)) + 1;
    for (const SeriesResult& played : series) {
        lines.append(playerfile::resultLine(played.level, played.first, played.last, played.points));
        dated.append({played, firstNewLine + int(dated.size())});
    }
    QByteArray content = playerfile::rewrittenContent(stored, onDisk, lines);

    playerfile::Rewrite rewrite(path, content);
    // Dated before the file takes its content: a series in the file always has its line. A line
    // for a series that never reached the file names a line that a later series takes again
    // with its own result, and the later line wins.
    const std::optional<QString> journalFailure = journal::append(folder, loaded.name, dated);
    const std::optional<QString> folderNotSynced = rewrite.commit();
    return {{loaded.name, stored, playerfile::Lines(std::move(content))},
            journalFailure,
            folderNotSynced};
}
