// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/levels.h"
#include "players/loaded_file.h"
#include "players/player_file.h"
#include "players/player_list.h"
#include "ui/unit1.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>

void TForm1::inscrit(const QString& name, const QString& levelText, const QString& directory)
{
    playerfile::replaceFile(directory + name, playerfile::createdContent(levelText));
}

void TForm1::chargeinfos()
{
    // Nobody plays until a file has been loaded whole: a series is only ever played and
    // recorded for a player whose file was read.
    loadedFile->clear();
    jeu.joueur = GameState::aucunJoueur;
    BitBtn1->setEnabled(false);
    writeCaption();
    const QString name = ComboBox1->currentText();
    const QString path = playerfile::dossier + name;
    if (!playerfile::isUsableName(name) || !playerfile::isPlayerFile(path))
        return;
    playerfile::Lines lines = playerfile::readLines(path);
    jeu.niveau = playerfile::parseLevel(playerfile::decodeLine(lines.value(1)));
    loadedFile->load(name, std::move(lines));
    jeu.joueur = name;
    // The newest result is the last line: the child sees it without scrolling.
    ListBox1->scrollToBottom();
    BitBtn1->setEnabled(true);
    writeCaption();
}

playerfile::Lines TForm1::fileToCarry(const QString& name) const
{
    if (name == loadedFile->player())
        return loadedFile->lines();
    // The list does not hold this player's whole file (its load stopped early, or another
    // name was typed since): keep the lines the file has on disk.
    const QString path = playerfile::dossier + name;
    if (playerfile::isPlayerFile(path))
        return playerfile::readLines(path);
    return {};
}

void TForm1::enregistrer(const QString& name, const QString& line)
{
    const bool recordable = jeu.points != 0 && jeu.joueur != GameState::aucunJoueur &&
                            jeu.enregistre != 1 && playerfile::isUsableName(name) &&
                            !playerlist::isPrompt(name);
    if (recordable) {
        playerfile::replaceFile(playerfile::dossier + name,
                                playerfile::rewrittenContent(jeu.niveau, fileToCarry(name), line));
        // The chooser may show its prompt again since this player was loaded (a registration
        // resets it): the player just recorded stays the one loaded.
        if (ComboBox1->currentText() != name)
            setChooserText(name);
        chargeinfos();
    }
    jeu.enregistre = 1;
}

void TForm1::enregistrerSerie(int level)
{
    // A series without points is never written, and before the first level is applied
    // there is no range to name.
    const levels::PictureRange range{jeu.imin, jeu.imax};
    const QString line = jeu.points == 0
                             ? QString()
                             : playerfile::resultLine(level, levels::firstNumber(range),
                                                      levels::lastNumber(range), jeu.points);
    enregistrer(jeu.joueur, line);
}
