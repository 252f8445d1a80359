// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An empty window of Tikomar's shape: the same size, style and menu, nothing else. Tikomar's
// start-up is measured against it.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(u"Fusion"_qs);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(u"&Fichier"_qs);
    for (const QString& command :
         {u"Niveau &précédent"_qs, u"Niveau &suivant"_qs, u"&Changer de joueur"_qs, u"&Quitter"_qs})
        file->addAction(command);
    window.menuBar()->addMenu(u"&Informations"_qs)->addAction(u"&A propos ..."_qs);
    window.setCentralWidget(new QWidget);
    window.resize(971, 518 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
