// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/players_folder.h"

#include "core/folders.h"
#include "core/player_file.h"
#include "core/safe_rewrite.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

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

void PlayersFolder::registerPlayer(const QString& name) const
{
    playerfile::replaceFile(folder + name, playerfile::createdContent(u"1"_qs));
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

Player PlayersFolder::record(const Player& player, int level, const SeriesResult& series) const
{
    const QString line =
        playerfile::resultLine(series.level, series.first, series.last, series.points);
    QByteArray content = playerfile::rewrittenContent(level, player.lines, line);
    playerfile::replaceFile(folder + player.name, content);
    return {player.name, level, playerfile::Lines(std::move(content))};
}
