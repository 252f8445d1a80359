// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/exercise.h"
#include "core/player_file.h"

#include <QCollator>
#include <QString>
#include <QStringList>

#include <optional>

// Names as a French reader expects them: case and accents ignored, so that Élodie stands among
// the E's; names that differ only there keep a fixed order.
class FrenchOrder {
public:
    FrenchOrder();
    bool operator()(const QString& a, const QString& b) const;

private:
    QCollator collator;
};

// A player as their file was last read.
struct Player {
    QString name;
    int level = 0;
    playerfile::Lines lines; // the whole file, byte for byte
};

// The players' folder: one file per player, named after the player. Every entry that is not a
// folder is a player, but for the temporary files of a rewrite.
class PlayersFolder {
public:
    static inline const QString defaultPath = QStringLiteral("./Eleves/TALUG1/");
    // The player-choice panel's own texts, which never become a player.
    static inline const QString choicePrompt = QStringLiteral("Qui joue ?");
    static inline const QString registrationPrompt = QStringLiteral("Inscrire nouveau joueur ici.");

    explicit PlayersFolder(QString path = defaultPath);

    // With its final slash.
    const QString& path() const { return folder; }
    // Makes the folder with its missing parents. When it cannot, the message a teacher reads.
    std::optional<QString> create() const;
    // Clears what a crash left behind a rewrite.
    void removeStaleTemporaryFiles() const;

    // The players, as a French reader expects them: case and accents ignored.
    QStringList playerNames() const;

    // A new name is taken unless it is empty, a single space, one of the panel's texts,
    // already an entry of the folder, or not usable as a file name.
    bool canRegister(const QString& name) const;
    // Creates the new player's file at level 1. Throws playerfile::FileError.
    void registerPlayer(const QString& name) const;

    // The player of that name, or nothing when the folder holds no player file of that name.
    // Throws playerfile::FileError or playerfile::InvalidInteger.
    std::optional<Player> load(const QString& name) const;
    // Rewrites the player's file: `level` as the level reached, the lines after the file's two
    // header lines as they were, then the line of `series`. Returns the player as the file now
    // reads. Throws playerfile::FileError.
    Player record(const Player& player, int level, const SeriesResult& series) const;

private:
    QString folder;
};
