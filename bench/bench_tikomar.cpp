// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long Tikomar takes for what a child waits on: opening the window, a new question,
// and loading and recording a player file that has grown long.

#include "app/resource_registry.h"
#include "players/player_file.h"
#include "ui/unit1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A year of daily series, and a player who has recorded series for decades: about 4 MB.
constexpr int yearFileLines = 2'000;
constexpr int longFileLines = 100'000;

void writePlayerFile(const QString& name, int lines)
{
    QByteArray bytes = "Niveau atteint :\n3\nTes r\xc3\xa9sultats :";
    for (int series = 3; series < lines; ++series)
        bytes +=
            "\nNiveau 3 - nombres 3 \xc3\xa0 27 : " + QByteArray::number(series % 40) + " points.";
    QFile file(playerfile::dossier + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Until the list has been laid out and painted, the child has not seen the file.
void paintPlayerList(TForm1& window)
{
    QCoreApplication::processEvents();
    window.findChild<QAbstractItemView*>(u"ListBox1"_qs)->viewport()->repaint();
}

} // namespace

class BenchTikomar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QDir::setCurrent(folder.path());
        QVERIFY(QDir().mkpath(playerfile::dossier));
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

    void recordingASeriesAfterAYearOfPlay() { benchmarkRecording(yearFileLines); }

    void loadingAndShowingAPlayerFileOfAHundredThousandLines()
    {
        writePlayerFile(u"Marie"_qs, longFileLines);
        benchmarkLoadingAndShowing(u"Marie"_qs);
    }

    void loadingAndShowingAFileWithALineOfTenMegabytes()
    {
        QFile file(playerfile::dossier + u"Long"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("*_*\n1\nTes r\xc3\xa9sultats :\n" + QByteArray(10'000'000, 'a') +
                           "\nNiveau 1 - nombres 1 \xc3\xa0 17 : 3 points.") > 0);
        file.close();
        benchmarkLoadingAndShowing(u"Long"_qs);
    }

    void recordingASeriesInAPlayerFileOfAHundredThousandLines()
    {
        benchmarkRecording(longFileLines);
    }

    void recordingASeriesInAPlayerFileOfAHundredThousandLinesAndShowingIt()
    {
        writePlayerFile(u"Marie"_qs, longFileLines);
        TForm1 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ComboBox1->setEditText(u"Marie"_qs);
        window.chargeinfos();
        window.jouer();
        // "Changer de joueur" records the series and shows the list at once.
        QBENCHMARK
        {
            window.jeu.points = 12;
            window.jeu.enregistre = 0;
            window.MenuItem1Click();
            paintPlayerList(window);
        }
    }

private:
    // A series recorded at its end, while the list is hidden behind the exercise.
    void benchmarkRecording(int lines)
    {
        writePlayerFile(u"Marie"_qs, lines);
        TForm1 window;
        window.ComboBox1->setEditText(u"Marie"_qs);
        window.chargeinfos();
        window.jouer();
        const QString line = playerfile::resultLine(3, 3, 27, 12);
        QBENCHMARK
        {
            window.jeu.points = 12;
            window.jeu.enregistre = 0;
            window.enregistrer(window.jeu.joueur, line);
        }
    }

    // The chooser names the player and the window loads and shows the file.
    void benchmarkLoadingAndShowing(const QString& player)
    {
        TForm1 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ComboBox1->setEditText(player);
        QBENCHMARK
        {
            window.chargeinfos();
            paintPlayerList(window);
        }
    }

    QTemporaryDir folder;
};

QTEST_MAIN(BenchTikomar)
#include "bench_tikomar.moc"
