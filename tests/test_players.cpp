// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The players' folder and the session without a window: who is listed, who may register, who
// plays, and what a series leaves in a player's file.

#include "core/session.h"
#include "core/storage/player_file.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A session over the players' folder of a fresh working folder.
struct SessionInFolder {
    SessionInFolder()
    {
        QDir::setCurrent(working.path());
        folder.create();
        session.exercise().seed(20261216);
        session.exercise().setTimeCount([] { return 0; });
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile file(folder.path() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.path() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A series started and answered right `points` times.
    void score(int points)
    {
        session.prepareSeries();
        session.startSeries();
        for (int point = 0; point < points; ++point)
            session.check(QString::number(session.exercise().question().number()));
    }

    void tickToTheEnd()
    {
        while (session.isClockRunning())
            session.tick();
        session.waitForFolder();
    }

    QTemporaryDir working;
    PlayersFolder folder;
    Session session{folder};
};

} // namespace

class PlayersTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void playersAreListedInFrenchOrderAndFoldersNever()
    {
        SessionInFolder in;
        QVERIFY(QDir(in.folder.path()).mkdir(u"old"_s));
        for (const QString& name : {u"Zoé"_s, u"Ömer"_s, u"Élodie"_s, u"emma"_s, u"bob"_s,
                                    u".cache"_s, u"Anne"_s, u"anne"_s})
            in.write(name, golden::registeredFile);
        QCOMPARE(in.folder.playerNames(),
                 (QStringList{u".cache"_s, u"Anne"_s, u"anne"_s, u"bob"_s, u"Élodie"_s, u"emma"_s,
                              u"Ömer"_s, u"Zoé"_s}));
    }

    void registrationTakesANewUsableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a new name") << "Léa" << true;
        QTest::newRow("two spaces") << "  " << false;
        QTest::newRow("spaces and a no-break space") << u"  \u00a0 "_s << false;
        QTest::newRow("a leading dot") << ".cache" << false;
        QTest::newRow("another case of a player") << "anne" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one space") << " " << false;
        QTest::newRow("the chooser's prompt") << "Qui joue ?" << false;
        QTest::newRow("the box's prompt") << "Inscrire nouveau joueur ici." << false;
        QTest::newRow("a player") << "Anne" << false;
        QTest::newRow("a folder") << "old" << false;
        QTest::newRow("a slash") << "a/b" << false;
        QTest::newRow("240 bytes") << QString(120, u'é') << false;
    }

    void registrationTakesANewUsableName()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        SessionInFolder in;
        QVERIFY(QDir(in.folder.path()).mkdir(u"old"_s));
        in.write(u"Anne"_s, golden::registeredFile);
        QCOMPARE(in.session.registerPlayer(name), taken);
        if (taken)
            QCOMPARE(in.bytesOf(name), golden::registeredFile);
    }

    void nobodyPlaysUntilAFileIsLoadedWhole()
    {
        SessionInFolder in;
        QSignalSpy changes(&in.session, &Session::playerChanged);
        QSignalSpy problems(&in.session, &Session::problem);
        in.write(u"Marie"_s, golden::registeredAt(4));
        in.write(u"Bad"_s, "*_*\nabc\n");
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        QCOMPARE(in.session.player()->name, u"Marie"_s);
        QCOMPARE(in.session.exercise().level(), 4);
        QVERIFY(in.session.canPlay());
        in.session.choosePlayer(u"Mar"_s);
        in.session.waitForFolder();
        QVERIFY(!in.session.player());
        QVERIFY(!in.session.canPlay());
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        in.session.choosePlayer(u"Bad"_s);
        in.session.waitForFolder();
        QCOMPARE(problems.count(), 1);
        QCOMPARE(problems.at(0).at(0).toString(), u"\"abc\" is an invalid integer"_s);
        QVERIFY(!in.session.player());
        QVERIFY(!in.session.canPlay());
        // Each choice is said twice: nobody plays while its file is read, then who was read.
        QCOMPARE(changes.count(), 8);
    }

    // A player file has one line per series: a file of more lines than any child could have
    // played is refused, naming the file, as one too large is. Typing its name puts up no box;
    // choosing it tells why.
    void aFileOfMoreLinesThanAnyPlayersIsRefused_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<qsizetype>("count"); // line ends after the registered player's head
        QTest::addColumn<bool>("refused");
        // The head is three lines, and each line end after it ends one more.
        const qsizetype atTheBound = playerfile::maxLines - 3;
        QTest::newRow("as many lines as a player file may have")
            << QByteArray("\n") << atTheBound << false;
        QTest::newRow("one line feed more") << QByteArray("\n") << atTheBound + 1 << true;
        QTest::newRow("one CRLF more") << QByteArray("\r\n") << atTheBound + 1 << true;
        QTest::newRow("one carriage return more") << QByteArray("\r") << atTheBound + 1 << true;
        QTest::newRow("16 MiB of line feeds")
            << QByteArray("\n")
            << qsizetype(playerfile::maxFileBytes - golden::registeredFile.size()) << true;
    }

    void aFileOfMoreLinesThanAnyPlayersIsRefused()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(qsizetype, count);
        QFETCH(bool, refused);
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredFile + lineEnd.repeated(count));
        const QString message = u"Impossible de lire le fichier « %1 » : il a plus de 500\u202f000 "
                                u"lignes et ne peut pas être le fichier d'un joueur."_s.arg(
                                    in.folder.path() + u"Tom"_s);
        const std::optional<QString> thrown =
            messageThrown<playerfile::FileError>([&in] { in.folder.load(u"Tom"_s); });
        QCOMPARE(thrown, refused ? std::optional(message) : std::nullopt);

        QSignalSpy problems(&in.session, &Session::problem);
        in.session.choosePlayer(u"Tom"_s, Session::Naming::Typing);
        in.session.waitForFolder();
        QCOMPARE(bool(in.session.player()), !refused);
        QCOMPARE(in.session.loadFailure(), refused ? std::optional(message) : std::nullopt);
        QCOMPARE(problems.count(), 0);
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        QCOMPARE(problems.count(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(problems.at(0).at(0).toString(), message);
        else
            QCOMPARE(in.session.player()->lines.size(), playerfile::maxLines);
    }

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
};

QTEST_GUILESS_MAIN(PlayersTest)
#include "test_players.moc"
