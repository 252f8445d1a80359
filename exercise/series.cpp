// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/gauge.h"
#include "exercise/levels.h"
#include "ui/unit1.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void TForm1::BitBtn1Click()
{
    jouer();
}

void TForm1::BitBtn2Click()
{
    jouer();
}

void TForm1::commenceClick()
{
    commence->hide();
    BitBtn5->setEnabled(true);
    enableTimer(*Timer2);
    // Replaces the demonstration that jouer() left, its answer in the box and a target of 0, by a
    // first real question.
    proposer();
}

void TForm1::commenceMouseDown()
{
    showGlyph(u"commencer2"_qs);
}

void TForm1::commenceMouseUp()
{
    showGlyph(u"commencer"_qs);
}

// Returns the level that was played, not the one reached, also on later calls, until jouer()
// clears `raisedFrom`.
int TForm1::raiseLevelIfEarned()
{
    // Commands after the end of a series find its points still there: it rises once.
    if (jeu.raisedFrom)
        return *jeu.raisedFrom;
    const int played = jeu.niveau;
    if (jeu.points >= levels::levelUpScore) {
        jeu.niveau = levels::raised(jeu.niveau);
        jeu.raisedFrom = played;
    }
    return played;
}

void TForm1::Timer2Timer()
{
    ++jeu.temps;
    gaugeProgress(jeu.temps);
    lescore(jeu.points);
    if (jeu.temps != gauge::ticksPerSeries)
        return;
    // Clock and answer controls stop before the message, so that the series cannot go on behind
    // it.
    Timer2->stop();
    Edit1->setEnabled(false);
    BitBtn5->setEnabled(false);
    boxes->message(this, u"Bravo ! C'est fini pour cette fois."_qs);
    Fini->show();
    BitBtn2->setFocus();
    // The rise comes first, as the argument: the series is passed on with the level played while
    // `jeu.niveau` may already hold the next.
    enregistrerSerie(raiseLevelIfEarned());
}
