// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a series leaves in its player's file and journal, without a window: recorded once by
// the clock or by the command that leaves it, the level it earned, nothing for nobody or for no
// point, and a failed recording kept for the next.

#include "core/storage/player_file.h"
#include "tests/golden_files.h"
#include "tests/session_in_folder.h"

#include <QDateTime>
#include <QSignalSpy>

#include <limits>

using namespace Qt::StringLiterals;

class SessionRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void aSeriesIsRecordedOnceIntoTheLoadedPlayersFile()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredAt(3) + "old line");
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(25);
        in.tickToTheEnd();
        const QByteArray recorded = golden::recordedHead(4) +
                                    "old line\n"
                                    "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.";
        QCOMPARE(in.bytesOf(u"Tom"_s), recorded);
        QCOMPARE(in.session.player()->lines.size(), 5);
        QVERIFY(in.session.canPlay());
        // Commands after the end write nothing more and raise nothing more.
        in.session.changePlayer();
        in.session.waitForFolder();
        in.session.recordBeforeLeaving(std::chrono::hours(1));
        QCOMPARE(in.bytesOf(u"Tom"_s), recorded);
        QCOMPARE(in.session.exercise().level(), 4);
    }

    void aSeriesWithoutPointsOrPlayerIsNeverWritten()
    {
        SessionInFolder in;
        in.score(3);
        in.session.recordBeforeLeaving(std::chrono::hours(1));
        QCOMPARE(QDir(in.folder.path()).entryList(QDir::Files), QStringList());

        in.write(u"Tom"_s, golden::registeredFile);
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(0);
        in.session.recordBeforeLeaving(std::chrono::hours(1));
        QVERIFY(in.session.exercise().isRecorded());
        QCOMPARE(in.bytesOf(u"Tom"_s), golden::registeredFile);
        QVERIFY(!in.session.canPlay());
    }

    // A recording that fails never ends the command: the child is told, and the series waits
    // to be written with the next one, whichever way that one ends.
    void aFailedRecordingKeepsTheSeriesForTheNext()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredFile);
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        QSignalSpy problems(&in.session, &Session::problem);
        in.score(5);
        // Tom's file has become a folder: the rewrite cannot replace it.
        QVERIFY(QFile::remove(in.folder.path() + u"Tom"_s));
        QVERIFY(QDir(in.folder.path()).mkpath(u"Tom/keep"_s));
        in.tickToTheEnd();
        QCOMPARE(problems.count(), 1);
        QVERIFY2(problems.at(0).at(0).toString().endsWith(
                     u"La série est gardée : Tikomar l'enregistrera avec la prochaine."_s),
                 qPrintable(problems.at(0).at(0).toString()));
        QCOMPARE(in.session.unsavedSeries(), 1);
        QVERIFY(in.session.exercise().isRecorded());
        QVERIFY(QFileInfo(in.folder.path() + u"Tom/keep"_s).isDir());

        // Quitting now would lose it: the message says so.
        const std::optional<QString> leaving =
            in.session.recordBeforeLeaving(std::chrono::hours(1));
        QVERIFY(leaving && leaving->contains(u"1 série(s) non enregistrée(s) seront perdues"_s));

        // The file is back: the next series brings both.
        QVERIFY(QDir(in.folder.path() + u"Tom"_s).removeRecursively());
        in.write(u"Tom"_s, golden::registeredFile);
        in.score(7);
        in.session.changePlayer();
        in.session.waitForFolder();
        QCOMPARE(in.bytesOf(u"Tom"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 5 points.\n"
                                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 7 points."));
        QCOMPARE(in.session.unsavedSeries(), 0);
        QCOMPARE(in.session.recordBeforeLeaving(std::chrono::hours(1)), std::nullopt);
        QCOMPARE(problems.count(), 1);
    }

    // The journal dates each series beside the player file; when it cannot be written, the
    // player file is recorded all the same and the child sees nothing of it.
    void aJournalThatCannotBeWrittenNeverStopsTheRecording()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredFile);
        in.write(u".journal"_s, "a file where the journals' folder should be");
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(2);
        in.session.recordBeforeLeaving(std::chrono::hours(1));
        QCOMPARE(in.bytesOf(u"Tom"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));
        QVERIFY(in.session.exercise().isRecorded());
        QCOMPARE(in.bytesOf(u".journal"_s),
                 QByteArray("a file where the journals' folder should be"));
    }

    // The series clock runs by itself once a series starts, and stops with a change of player.
    void theClockTicksByItself()
    {
        SessionInFolder in;
        in.score(0);
        QVERIFY(in.session.isClockRunning());
        QCOMPARE(Session::clockInterval, 800);
        QTRY_COMPARE_WITH_TIMEOUT(in.session.exercise().ticks(), 1, 5000);
        in.session.changePlayer();
        in.session.waitForFolder();
        QVERIFY(!in.session.isClockRunning());
    }

    void levelCommandsRecordTheSeriesLeftUnderItsLevel()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredAt(7));
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(5);
        QSignalSpy prepared(&in.session, &Session::seriesPrepared);
        in.session.changeLevel(+1);
        in.session.waitForFolder();
        QCOMPARE(prepared.count(), 1);
        QCOMPARE(in.bytesOf(u"Tom"_s),
                 (golden::recordedHead(8) + "Niveau 7 - nombres 18 \xc3\xa0 47 : 5 points."));
        in.session.changeLevel(-1);
        in.session.waitForFolder();
        QCOMPARE(in.session.exercise().level(), 7);
        QCOMPARE(prepared.count(), 2);
        // Without points the level moves, and nothing more is written.
        QCOMPARE(in.bytesOf(u"Tom"_s),
                 golden::recordedHead(8) + "Niveau 7 - nombres 18 \xc3\xa0 47 : 5 points.");
    }

    // A child who has done every level has 17 in the file, and an older file may hold more: the
    // series are played at the last level, and the file keeps its level through them unless the
    // child chose "Niveau précédent".
    void aLevelAboveTheLastStaysUnlessLoweredOnPurpose_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step"); // 0: the clock ends the series; -1: "Niveau précédent"
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("last level won") << 16 << 21 << 0 << 17;
        QTest::newRow("every level done, a series lost") << 17 << 5 << 0 << 17;
        QTest::newRow("every level done, a series won") << 17 << 21 << 0 << 17;
        QTest::newRow("every level done, Niveau précédent") << 17 << 5 << -1 << 15;
        QTest::newRow("above the table, a series lost") << 20 << 5 << 0 << 20;
        QTest::newRow("above the table, a series won") << 20 << 21 << 0 << 20;
    }

    void aLevelAboveTheLastStaysUnlessLoweredOnPurpose()
    {
        QFETCH(int, stored);
        QFETCH(int, points);
        QFETCH(int, step);
        QFETCH(int, storedAfter);
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredAt(stored));
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        QByteArray results;
        // Two series, so that the level the first one stored is the one the second loads: the
        // first is left by the row's level command if it has one, the second ends by the clock.
        // Both are played at the last level, or at the one "Niveau précédent" chose.
        for (const int series : {1, 2}) {
            in.score(points);
            if (step == 0 || series == 2)
                in.tickToTheEnd();
            else
                in.session.changeLevel(step);
            in.session.waitForFolder();
            const int played = std::min(series == 1 ? stored : storedAfter, 16);
            results += "\nNiveau " + QByteArray::number(played) + " - nombres " +
                       (played == 16 ? "1 \xc3\xa0 107" : "68 \xc3\xa0 107") + " : " +
                       QByteArray::number(points) + " points.";
            QCOMPARE(in.bytesOf(u"Tom"_s), "Niveau atteint :\n" + QByteArray::number(storedAfter) +
                                               "\nTes r\xc3\xa9sultats :" + results);
            QCOMPARE(in.session.player()->level, storedAfter);
        }
    }

    // The series clock's end raises the level from 21 points, at most to the 17 that says every
    // level is done, and the file stores it with the series' line. A player may be called "null".
    void theClocksEndStoresTheLevelEarned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("after");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("20 points stay")
            << u"Tom"_s << 4 << 20 << 4
            << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 20 points.");
        QTest::newRow("21 points rise")
            << u"Tom"_s << 4 << 21 << 5
            << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 21 points.");
        QTest::newRow("past the last level")
            << u"Tom"_s << 16 << 23 << 17
            << QByteArray("Niveau 16 - nombres 1 \xc3\xa0 107 : 23 points.");
        QTest::newRow("a player named null")
            << u"null"_s << 1 << 5 << 1
            << QByteArray("Niveau 1 - nombres 1 \xc3\xa0 17 : 5 points.");
    }

    void theClocksEndStoresTheLevelEarned()
    {
        QFETCH(QString, name);
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, after);
        QFETCH(QByteArray, line);
        SessionInFolder in;
        in.write(name, golden::registeredAt(level));
        in.session.choosePlayer(name);
        in.session.waitForFolder();
        in.score(points);
        in.tickToTheEnd();
        QCOMPARE(in.session.exercise().level(), after);
        QCOMPARE(in.bytesOf(name), golden::recordedHead(after) + line);
    }

    // Each series recorded is added after the earlier ones, and dated in the player's journal
    // beside the file with the line that records it and how it ended.
    void eachSeriesIsAddedAndDatedInTheJournal()
    {
        SessionInFolder in;
        in.write(u"Marie"_s, golden::registeredFile);
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        in.score(25);
        in.tickToTheEnd();
        in.score(12);
        in.tickToTheEnd();
        QCOMPARE(in.bytesOf(u"Marie"_s), golden::recordedHead(2) +
                                             "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.\n"
                                             "Niveau 2 - nombres 1 \xc3\xa0 22 : 12 points.");
        const QList<QByteArray> journal = in.bytesOf(u".journal/Marie.csv"_s).split('\n');
        QCOMPARE(journal.size(), 4);
        QCOMPARE(journal[0],
                 QByteArray("date,niveau,premier nombre,dernier nombre,points,ligne,fin,secondes"));
        QVERIFY2(journal[1].endsWith(",1,1,17,25,4,complete,80"), journal[1].constData());
        QVERIFY2(journal[2].endsWith(",2,1,22,12,5,complete,80"), journal[2].constData());
        QVERIFY(QDateTime::fromString(QString::fromUtf8(journal[1].split(',').first()), Qt::ISODate)
                    .isValid());
        QVERIFY(journal[3].isEmpty());
    }

    // A change of player in the middle of a series stops the clock and records the series, with
    // the level its points earned.
    void aChangeOfPlayerRecordsTheSeriesAndItsRise()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredAt(3));
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(25);
        in.session.changePlayer();
        in.session.waitForFolder();
        QVERIFY(!in.session.isClockRunning());
        QCOMPARE(in.session.exercise().level(), 4);
        QCOMPARE(in.bytesOf(u"Tom"_s),
                 golden::recordedHead(4) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.");
    }

    // After a load that failed, or a name typed that has no file, nobody plays: a series that a
    // level command prepares is recorded nowhere, even in the file loaded before.
    void aSeriesAfterAFailedLoadIsRecordedNowhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a file whose load failed") << "Bad";
        QTest::newRow("a name without a file") << "Mar";
    }

    void aSeriesAfterAFailedLoadIsRecordedNowhere()
    {
        QFETCH(QString, typed);
        SessionInFolder in;
        in.write(u"Marie"_s, golden::registeredFile);
        const QByteArray damaged =
            "*_*\nabc\nTes r\xc3\xa9sultats :\nNiveau 1 - nombres 1 \xc3\xa0 17 : 9 points.";
        in.write(u"Bad"_s, damaged);
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        in.session.choosePlayer(typed);
        in.session.changeLevel(+1);
        in.session.waitForFolder();
        in.session.startSeries();
        for (int point = 0; point < 4; ++point)
            in.session.check(QString::number(in.session.exercise().question().number()));
        in.tickToTheEnd();
        QCOMPARE(QDir(in.folder.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{u"Bad"_s, u"Marie"_s}));
        QCOMPARE(in.bytesOf(u"Bad"_s), damaged);
        QCOMPARE(in.bytesOf(u"Marie"_s), golden::registeredFile);
    }

    // A file that grew past the lines a player file may have while the series was played keeps
    // every one of them, the series' line after them.
    void aFileGrownPastThePlayersBoundKeepsItsLines()
    {
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredFile);
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        in.score(3);
        const QByteArray lineEnds(playerfile::maxLines + 1, '\n');
        in.write(u"Tom"_s, golden::registeredFile + lineEnds);
        in.tickToTheEnd();
        QCOMPARE(in.bytesOf(u"Tom"_s), golden::recordedHead(1) + lineEnds +
                                           "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.");
    }

    // A level at the top of int's range, in a file without the results heading: a series won
    // there rises no further, and the file keeps its level.
    void raisingTheLargestLevelDoesNotOverflow()
    {
        SessionInFolder in;
        const int largest = std::numeric_limits<int>::max();
        in.write(u"Max"_s, "*_*\n" + QByteArray::number(largest) + "\n");
        in.session.choosePlayer(u"Max"_s);
        in.session.waitForFolder();
        QCOMPARE(in.session.exercise().level(), largest);
        in.score(21);
        in.tickToTheEnd();
        in.session.changePlayer();
        in.session.waitForFolder();
        QCOMPARE(in.session.exercise().level(), largest);
        QCOMPARE(in.bytesOf(u"Max"_s), "Niveau atteint :\n" + QByteArray::number(largest) +
                                           "\nNiveau 16 - nombres 1 \xc3\xa0 107 : 21 points.");
    }
};

QTEST_GUILESS_MAIN(SessionRecordingTest)
#include "test_session_recording.moc"
