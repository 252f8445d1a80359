// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/player_file.h"

#include <QFrame>
#include <QStringList>

class PlayerChooser;
class PlayerFileModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
struct Player;

// Where a child registers and picks who plays: the new player's box with "Inscrire", the
// player chooser with "Jouer", and the chosen player's level and series. It covers the whole
// series while it is shown.
class PlayerPanel : public QFrame {
    Q_OBJECT

public:
    explicit PlayerPanel(QWidget* parent);

    // The players the chooser offers. The name it shows stays, typed or picked, even one no
    // longer offered.
    void setPlayers(const QStringList& names);
    // Sets the chooser's text without anyone being chosen.
    void setChooserText(const QString& text);
    // The loaded player's level and series, the newest first; nothing when nobody plays.
    void showPlayer(const Player* player);
    // "Jouer" can be pressed.
    void setPlayable(bool playable);
    // A few lines under the series for the child and the teacher; empty hides them.
    void showNotice(const QString& text);
    // What became of a registration, under "Inscrire"; empty hides it.
    void showRegistration(const QString& text, bool registered);
    // The new player's box shows its prompt again, ready for the next name.
    void clearNewPlayer();
    // Registration kept to the teacher: the box and "Inscrire" say so and take nothing.
    void setRegistrationOpen(bool open);
    // The chooser shows its prompt, and the registration note of the child before goes.
    void clearChoice();
    // Shown, with the focus in the chooser.
    void showReady();
    // The focus on "Jouer", once a player can play.
    void focusPlay();

signals:
    // Each change the child makes to the chooser's text while typing: typed or erased
    // characters, the completer's inline completion.
    void playerTyped(const QString& name);
    // The child picked a name from the list, even the name already shown.
    void playerChosen(const QString& name);
    // Enter in the chooser, on the name it shows.
    void nameEntered(const QString& name);
    // "Inscrire", or Enter in the new player's box.
    void registrationAsked(const QString& name);
    void playClicked();
    // The chooser's list is about to open: players set now are the ones it shows.
    void listOpening();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows `text` in the chooser, with the item of that name picked, if any.
    void showChooserText(const QString& text);

    PlayerChooser* chooser = nullptr;
    QPushButton* playButton = nullptr;
    QLineEdit* newPlayerBox = nullptr;
    QPushButton* registerButton = nullptr;
    QLabel* registrationNote = nullptr;
    QLabel* playerLevel = nullptr;
    QListView* fileView = nullptr;
    QLabel* notice = nullptr;
    PlayerFileModel* fileModel = nullptr;
    bool settingChooserText = false;
};
