// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/levels.h"
#include "ui/unit1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int answerPointSize = 36;
}

void TForm1::leniveau()
{
    jeu.niveau = std::min(jeu.niveau, levels::lastLevel);
    if (const auto range = levels::pictureRange(jeu.niveau)) {
        jeu.imin = range->imin;
        jeu.imax = range->imax;
    } else if (jeu.imax <= jeu.imin) {
        // A level below 1 keeps the rulers of the last level applied; with none applied yet,
        // the first level's rulers keep the choice of a ruler defined.
        const levels::PictureRange first = *levels::pictureRange(levels::firstLevel);
        jeu.imin = first.imin;
        jeu.imax = first.imax;
    }
    Edit1->setEnabled(true);
    QFont font = Edit1->font();
    font.setPointSize(answerPointSize);
    Edit1->setFont(font);
    reinitialiser();
}

void TForm1::MenuItem6Click()
{
    changerDeNiveau(-1);
}

void TForm1::MenuItem7Click()
{
    changerDeNiveau(+1);
}

void TForm1::changerDeNiveau(int step)
{
    if (step < 0 ? jeu.niveau <= levels::firstLevel : jeu.niveau >= levels::lastLevel)
        return;
    const int left = jeu.niveau;
    jeu.niveau += step;
    Edit1->setEnabled(false);
    BitBtn5->setEnabled(false);
    enregistrerSerie(left);
    jouer();
}
