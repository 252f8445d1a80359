// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "players/folders.h"
#include "players/player_file.h"
#include "players/player_list.h"
#include "ui/unit1.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include <ctime>

namespace {

// The ruler is shown again on this tick after the refresh timer starts from rest.
constexpr int refreshTick = 3;
constexpr int newPlayerPointSize = 16;

} // namespace

void TForm1::FormCreate()
{
    Shape1->setGeometry(0, 0, width(), height());
    showGlyph(u"commencer"_qs);
    Edit2->setText(playerlist::registrationPrompt);
    // Said once the window is up, through the boxes in place by then (a test's own).
    if (const std::optional<QString> problem = folders::create(playerfile::dossier))
        QTimer::singleShot(0, this, [this, text = *problem] { boxes->message(this, text); });
    Toutdebut();
    hasard.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    jeu.joueur = GameState::aucunJoueur;
    QFont font = Edit2->font();
    font.setPointSize(newPlayerPointSize);
    Edit2->setFont(font);
}

void TForm1::FormResize()
{
    // The window less the margins that centre its content in full screen.
    Shape1->resize(contentsRect().size());
}

void TForm1::FormPaint()
{
    enableTimer(*Timer3);
}

void TForm1::Timer3Timer()
{
    if (jeu.attente != refreshTick) {
        ++jeu.attente;
        return;
    }
    if (jeu.debut != 0)
        showRuler();
    Timer3->stop();
    jeu.attente = 0;
}

void TForm1::FormClose()
{
    enregistrerSerie(jeu.niveau);
}

void TForm1::MenuItem4Click()
{
    enregistrerSerie(jeu.niveau);
    // Leaves the event loop without closing the window, so nothing is recorded twice.
    QCoreApplication::exit(EXIT_SUCCESS);
}

void TForm1::BitBtn4Click()
{
    QCoreApplication::exit(EXIT_SUCCESS);
}

void TForm1::MenuItem5Click()
{
    boxes->message(this, u"Logiciel réalisé par l'équipe Tikomar\rcontact@tikomar.example.org"_qs);
}
