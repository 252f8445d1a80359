// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/session.h"

#include <QObject>
#include <QString>

#include <optional>

class PlayerPanel;
class QTimer;

// The player-choice panel wired to the session: a name typed loads its player, a new name is
// registered and chosen, "Jouer" prepares a series, and the panel says what the session knows of
// the player shown.
class PlayerChoice : public QObject {
    Q_OBJECT

public:
    PlayerChoice(Session& session, PlayerPanel* panel, QObject* parent);

    // The panel, empty for the next child, with the class's settings and the players read again:
    // a teacher's change reaches the next child.
    void showChoice();
    // Enter in the chooser on `typed`: "Jouer" once the player it names can play; else the
    // player it names is loaded, or the one player whose name it spells otherwise.
    void enterName(const QString& typed, Session::Naming naming);
    // The names in the folder now, also each time the chooser's list opens; the folder comes back
    // if it went away since the start.
    void refreshPlayers();
    // The player as the session has them now, or as far as their file could be read.
    void showPlayer();

private:
    // What the panel says under the player: why their file cannot be read, that the teacher
    // renamed or retired them, who else plays them, or that it is still being read.
    QString notice() const;
    void registerPlayer(const QString& typed);

    Session& session;
    PlayerPanel* panel;
    QTimer* loadingNotice;                 // a file read quickly is never said to be loading
    std::optional<QString> registeredName; // "Jouer" takes the focus once they are loaded
};
