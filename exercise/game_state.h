// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise/target_draw.h"

#include <QColor>
#include <QString>

#include <optional>

// The exercise's whole state, owned by the main window; every handler reads and writes it.
struct GameState {
    // Marks the "no player chosen" state in `joueur`.
    static inline const QString aucunJoueur = QStringLiteral("null");

    int niveau = 1;                // current level
    int imin = 0;                  // first ruler of the applied level
    int imax = 0;                  // one past its last ruler
    int points = 0;                // right answers in the series
    int temps = 0;                 // series clock ticks, 0 to 100
    int tictac = 0;                // free-running ticks that pick the ruler of each question
    int attente = 0;               // ticks counted before the ruler is shown again
    int debut = 0;                 // start number of the ruler on screen, 0 before the first one
    int ecart = 0;                 // target's offset from `debut`
    int decalage = 0;              // tick-slot shift of the ruler on screen
    int cible = 0;                 // number to type; 0 while no question is open
    int essais = 0;                // draws made by the last target choice
    int rang = 0;                  // next entry of `dejavus` to overwrite
    int enregistre = 0;            // 1 once the series has been passed to the recorder
    std::optional<int> raisedFrom; // the level played, once the series has earned its rise
    QString joueur;                // current player; aucunJoueur while none is chosen
    QColor couleurjauge = QColor(0xAA, 0x10, 0xAA);
    // The last eleven targets asked; 1 counts as asked until the first question of the run.
    questions::Ring dejavus = {1};
};
