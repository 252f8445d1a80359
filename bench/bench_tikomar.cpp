// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long Tikomar takes for what a child waits on: opening the window, a new question,
// and recording a series in a player file that has grown long.

#include "app/resource_registry.h"
#include "players/player_file.h"
#include "ui/unit1.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class BenchTikomar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QDir::setCurrent(folder.path());
        registry::registerAll();
    }

    void openingTheWindow()
    {
        QBENCHMARK
        {
            TForm1 window;
        }
    }

    void askingAQuestion()
    {
        TForm1 window;
        window.jeu.niveau = 16;
        window.jouer();
        int tick = 0;
        QBENCHMARK
        {
            window.jeu.tictac = ++tick; // a new ruler most of the time
            window.proposer();
        }
    }

    void recordingASeriesAfterAYearOfPlay()
    {
        TForm1 window;
        QStringList results;
        for (int series = 0; series < 2000; ++series)
            results.append(playerfile::resultLine(3, 3, 27, series % 40));
        playerfile::replaceFile(playerfile::dossier + u"Marie"_qs,
                                playerfile::rewrittenContent(3, results, results.last()));
        window.ComboBox1->setEditText(u"Marie"_qs);
        window.chargeinfos();
        window.jouer();
        QBENCHMARK
        {
            window.jeu.points = 12;
            window.jeu.enregistre = 0;
            window.enregistrer(window.jeu.joueur, results.first());
        }
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(BenchTikomar)
#include "bench_tikomar.moc"
