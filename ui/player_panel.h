// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/player_file.h"

#include <QFrame>
#include <QStringList>

class PlayerFileModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// Where a child registers and picks who plays: the new player's box with "Inscrire", the
// player chooser with "Jouer", and the chosen player's file. It covers the whole series while
// it is shown.
class PlayerPanel : public QFrame {
    Q_OBJECT

public:
    explicit PlayerPanel(QWidget* parent);

    // The players the chooser offers; its text goes back to its prompt.
    void setPlayers(const QStringList& names);
    // Sets the chooser's text without anyone being chosen.
    void setChooserText(const QString& text);
    // The loaded player's file, newest line in view; empty when nobody plays.
    void showPlayerFile(const playerfile::Lines& lines);
    // "Jouer" can be pressed.
    void setPlayable(bool playable);
    // A line under "Jouer" for the child and the teacher; empty hides it.
    void showNotice(const QString& text);
    // Shown, with the focus in the chooser.
    void showReady();

signals:
    // Each change the child makes to the chooser's text: typed or erased characters, the
    // completer's inline completion, Enter, a pick from the list.
    void playerChosen(const QString& name);
    // "Inscrire", or Enter in the new player's box.
    void registrationAsked(const QString& name);
    void playClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* chooser = nullptr;
    QPushButton* playButton = nullptr;
    QLineEdit* newPlayerBox = nullptr;
    QListView* fileView = nullptr;
    QLabel* notice = nullptr;
    PlayerFileModel* fileModel = nullptr;
    bool settingChooserText = false;
};
