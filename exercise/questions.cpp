// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/levels.h"
#include "exercise/target_draw.h"
#include "ui/unit1.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void TForm1::Timer1Timer()
{
    ++jeu.tictac;
}

void TForm1::choixregleP(int first, int bound)
{
    jeu.essais = 0;
    jeu.debut = levels::debuts[questions::pictureIndex(first, bound, jeu.tictac)];
    showRuler();
    const questions::Target target =
        questions::drawTarget(jeu.debut, jeu.tictac, jeu.dejavus, jeu.rang, hasard);
    jeu.ecart = target.ecart;
    jeu.essais = target.essais;
    jeu.cible = jeu.debut + jeu.ecart;
    jeu.decalage = questions::rulerDraw(jeu.debut).decalage;
}

bool TForm1::dejafait(int n) const
{
    return questions::isRecent(jeu.dejavus, n);
}

void TForm1::placePointer()
{
    Image4->move(questions::pointerLeft(jeu.ecart + jeu.decalage), Image4->y());
}

void TForm1::setAnswerBoxColour(const QColor& colour)
{
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Base, colour);
    Edit1->setPalette(palette);
}

void TForm1::proposer()
{
    choixregleP(jeu.imin, jeu.imax);
    placePointer();
    jeu.dejavus[jeu.rang] = jeu.cible;
    jeu.rang = (jeu.rang + 1) % questions::ringSize;
    Edit1->clear();
    // Only a box that is shown and enabled, in a shown and enabled window, takes the focus.
    if (Edit1->isVisibleTo(this) && Edit1->isEnabledTo(this) && isEnabled())
        Edit1->setFocus();
    Label3->hide();
    enableTimer(*Timer3);
}

void TForm1::jouer()
{
    Timer2->stop();
    leniveau();
    commence->show();
    Entree->hide();
    // The end panel of the last series would cover the ruler and its "Continuer" would drop
    // the points of the new one.
    Fini->hide();
    BitBtn1->setEnabled(false);
    jeu.enregistre = 0;
    jeu.raisedFrom.reset();
    choixregleP(jeu.imin, jeu.imax);
    placePointer();
    setAnswerBoxColour(Qt::white);
    Label3->hide();
    Edit1->setText(QString::number(jeu.cible));
    // The demonstration's answer is shown, not asked.
    jeu.cible = 0;
    // Enter or Space then starts the series.
    commence->setFocus();
}
