// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/exercise.h"
#include "core/storage/player_file.h"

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

// What two spellings of one child share: "Léa", "LEA" and "lea " give the same key. Letter
// case, accents, the ligatures œ and æ and the spaces around and within the name are ignored.
QString sameChildKey(const QString& name);

// A player as their file was last read.
struct Player {
    QString name;
    int level = 0;
    playerfile::Lines lines; // the whole file, byte for byte
    // The version of the file that `lines` are, as its server tells it. Nothing when unknown:
    // the next recording then reads the file again.
    std::optional<playerfile::FileStamp> stamp;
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
    std::optional<storage::Failure> create() const;
    // Clears what a crash left behind a rewrite.
    void removeStaleTemporaryFiles() const;

    // The players, as a French reader expects them: case and accents ignored.
    QStringList playerNames() const;

    // The name a child or a teacher typed, as a player takes it: without the spaces around it.
    static QString typedName(const QString& typed) { return typed.trimmed(); }
    // Why a new player cannot take `name`, in French ("un joueur porte déjà ce nom"), or nothing
    // when it can; the one rule of registration, import, rename and restore: the rules on the
    // name alone (nameRefusal), then an entry of that name in the folder, file or folder, then a
    // player whose name is another spelling of it ("ressemble à « Zoé »"), so that one child
    // never has two files. Players whose names already look alike keep working.
    std::optional<QString> refusalReason(const QString& name) const;
    // The player other than `except` whose name differs from `name` only by case, accents or
    // spaces (see sameChildKey), the first in French order; nothing when there is none.
    std::optional<QString> lookalikeOf(const QString& name, const QString& except = {}) const;
    // "ressemble à « Zoé »": why a name that looks like the player's is refused.
    static QString resemblance(const QString& player);
    bool canRegister(const QString& name) const { return !refusalReason(name); }
    // Why no new player may be called `name`, whatever the folder holds: empty or spaces alone,
    // one of the panel's texts, a name starting with a dot (kept for Tikomar's own files and
    // hidden ones; players' files already named so keep working), a control character (a tab, a
    // line end), or a name that cannot be a player's file name.
    static std::optional<QString> nameRefusal(const QString& name);
    // Creates the new player's file: the one way a child comes into the class, whether they
    // register themselves or the teacher imports a list. The file starts at the level the class's
    // settings give new players, and is made under the player's recording lock so that a file of
    // that name made meanwhile by another machine is never replaced. Fails when the file cannot
    // be made, also when the name was taken meanwhile.
    storage::Result<storage::Written> registerPlayer(const QString& name) const;

    // The player of that name, or nothing when the folder holds no player file of that name.
    // A level line that is not a level fails with storage::invalidLevel.
    storage::Result<std::optional<Player>> load(const QString& name) const;
    // What a recording wrote.
    struct Recorded {
        Player player; // as the file now reads
        // What went wrong once the series were safe: the journal, the folder's sync.
        std::optional<storage::Failure> journalFailure;
        std::optional<storage::Failure> folderNotSynced;
    };
    // Records the series, oldest first, into the file of `loaded` (the player as this machine
    // last read it), under the player's recording lock: the new result lines go after what is on
    // the disk, so that series that another machine recorded meanwhile stay. The file is read
    // again only when its stamp is no longer the one `loaded` has. The level stored is
    // levels::levelToStore() of the loaded level, `level` and the disk's. Each series is dated in
    // the player's journal before the file takes its new content. A file gone from the disk is
    // never written again. Fails when nothing was recorded.
    storage::Result<Recorded> record(const Player& loaded, int level,
                                     const QList<SeriesResult>& series) const;

private:
    QString folder;
};
