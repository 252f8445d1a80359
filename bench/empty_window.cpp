// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An empty window of Tikomar's shape: the same size, style and menu, nothing else. Tikomar's
// start-up is measured against it.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(u"Fusion"_s);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(u"&Fichier"_s);
    for (const QString& command :
         {u"Niveau &précédent"_s, u"Niveau &suivant"_s, u"&Changer de joueur"_s, u"&Quitter"_s})
        file->addAction(command);
    window.menuBar()->addMenu(u"&Informations"_s)->addAction(u"&A propos ..."_s);
    window.setCentralWidget(new QWidget);
    window.resize(971, 518 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
