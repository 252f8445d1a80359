// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long Tikomar takes for what a child waits on: opening the window, a new question, and
// loading and recording a player file that has grown long or that is no player's file at all.
// Run one case under /usr/bin/time -v for its peak memory:
//   build/bench/bench_tikomar typingTheNameOfAFileOfLineEnds -iterations 1

#include "core/session.h"
#include "core/storage/player_file.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/window_layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A year of daily series, and a player who has recorded series for decades: about 4 MB.
constexpr int yearFileLines = 2'000;
constexpr int longFileLines = 100'000;

// A registered player's head, then line ends up to the largest size a player file may have: what
// a copy gone wrong or a program writing into the wrong file can leave.
void writeFileOfLineEnds(const QString& name)
{
    QByteArray bytes = "*_*\n1\nTes r\xc3\xa9sultats :\n";
    bytes.append(playerfile::maxFileBytes - bytes.size(), '\n');
    QFile file(PlayersFolder::defaultPath + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void writePlayerFile(const QString& name, int lines)
{
    QByteArray bytes = "Niveau atteint :\n3\nTes r\xc3\xa9sultats :";
    for (int series = 3; series < lines; ++series)
        bytes +=
            "\nNiveau 3 - nombres 3 \xc3\xa0 27 : " + QByteArray::number(series % 40) + " points.";
    QFile file(PlayersFolder::defaultPath + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Until the list has been laid out and painted, the child has not seen the file.
void paintPlayerList(MainWindow& window)
{
    QCoreApplication::processEvents();
    window.findChild<QAbstractItemView*>(layout::playerFileView.name)->viewport()->repaint();
}

// One point scored in a new series, so that there is something to record.
void scoreAPoint(Session& session)
{
    session.prepareSeries();
    session.startSeries();
    session.check(QString::number(session.exercise().question().number()));
}

} // namespace

class BenchTikomar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QDir::setCurrent(folder.path());
        QVERIFY(QDir().mkpath(PlayersFolder::defaultPath));
    }

    void openingTheWindow()
    {
        QBENCHMARK
        {
            Session session;
            MainWindow window(session);
        }
    }

    // The first question on a ruler decodes its picture; later ones find it decoded.
    void decodingARuler()
    {
        QFile file(pictures::ruler(53));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ruler = file.readAll();
        QBENCHMARK
        {
            QPixmap picture;
            picture.loadFromData(ruler, "PNG");
        }
    }

    void askingAQuestionOnADecodedRuler()
    {
        Session session;
        MainWindow window(session);
        int timeCount = 0;
        session.exercise().setTimeCount([&timeCount] { return timeCount; });
        session.exercise().setLevel(16);
        session.prepareSeries();
        session.startSeries();
        const auto answerRight = [&session] {
            session.check(QString::number(session.exercise().question().number()));
        };
        // Every ruler of level 16 shown once.
        for (; timeCount < 20; ++timeCount)
            answerRight();
        QBENCHMARK
        {
            ++timeCount; // a new ruler most of the time
            answerRight();
        }
    }

    void recordingASeriesAfterAYearOfPlay() { benchmarkRecording(yearFileLines); }

    void loadingAndShowingAPlayerFileOfAHundredThousandLines()
    {
        writePlayerFile(u"Marie"_s, longFileLines);
        benchmarkLoadingAndShowing(u"Marie"_s);
    }

    void loadingAndShowingAFileWithALineOfTenMegabytes()
    {
        QFile file(PlayersFolder::defaultPath + u"Long"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("*_*\n1\nTes r\xc3\xa9sultats :\n" + QByteArray(10'000'000, 'a') +
                           "\nNiveau 1 - nombres 1 \xc3\xa0 17 : 3 points.") > 0);
        file.close();
        benchmarkLoadingAndShowing(u"Long"_s);
    }

    void loadingAFileOfLineEnds()
    {
        writeFileOfLineEnds(u"Vide"_s);
        const PlayersFolder players;
        QBENCHMARK
        {
            // Refused: what the child's window shows instead.
            QVERIFY(!players.load(u"Vide"_s));
        }
    }

    // Each letter typed loads the name shown; the window must stay with the child.
    void typingTheNameOfAFileOfLineEnds()
    {
        writeFileOfLineEnds(u"Vide"_s);
        benchmarkLoadingAndShowing(u"Vide"_s, Session::Naming::Typing);
    }

    // The file loaded was a player's; by each series' end it has become line ends, which the
    // recording keeps, and the list shows what the file now holds.
    void recordingIntoAFileTurnedToLineEndsAndShowingIt()
    {
        writePlayerFile(u"Marie"_s, yearFileLines);
        benchmarkRecordingAndShowing([] { writeFileOfLineEnds(u"Marie"_s); });
    }

    void recordingASeriesInAPlayerFileOfAHundredThousandLines()
    {
        benchmarkRecording(longFileLines);
    }

    void recordingASeriesInAPlayerFileOfAHundredThousandLinesAndShowingIt()
    {
        writePlayerFile(u"Marie"_s, longFileLines);
        benchmarkRecordingAndShowing();
    }

private:
    // A series recorded at its end, while the list is hidden behind the exercise.
    void benchmarkRecording(int lines)
    {
        writePlayerFile(u"Marie"_s, lines);
        Session session;
        MainWindow window(session);
        session.choosePlayer(u"Marie"_s);
        session.waitForFolder();
        QBENCHMARK
        {
            scoreAPoint(session);
            session.recordBeforeLeaving(std::chrono::hours(1));
        }
    }

    // "Changer de joueur" records Marie's series and shows the list at once; `meanwhile` runs
    // while each series is played.
    void benchmarkRecordingAndShowing(const std::function<void()>& meanwhile = {})
    {
        Session session;
        MainWindow window(session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session.choosePlayer(u"Marie"_s);
        session.waitForFolder();
        QAction* changePlayer = window.findChild<QAction*>(layout::changePlayerAction.name);
        QBENCHMARK
        {
            scoreAPoint(session);
            if (meanwhile)
                meanwhile();
            changePlayer->trigger();
            session.waitForFolder();
            paintPlayerList(window);
        }
    }

    // The chooser names the player and the window loads and shows the file.
    void benchmarkLoadingAndShowing(const QString& player,
                                    Session::Naming naming = Session::Naming::Choosing)
    {
        Session session;
        MainWindow window(session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QBENCHMARK
        {
            session.choosePlayer(player, naming);
            session.waitForFolder();
            paintPlayerList(window);
        }
    }

    QTemporaryDir folder;
};

QTEST_MAIN(BenchTikomar)
#include "bench_tikomar.moc"
