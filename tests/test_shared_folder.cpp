// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One players' folder shared by several machines: the same child recorded by two sessions loses
// nothing and keeps the highest level earned, a child renamed meanwhile or played elsewhere is
// told, and odd entries in the folder never hang the reading of a class. The recording lock is
// in test_recording_lock, machines as separate processes in test_machines.

#include "core/class/class_records.h"
#include "core/rules/levels.h"
#include "core/session.h"
#include "core/storage/player_file.h"
#include "tests/ends_in_time.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"
#include "tests/shared_folder.h"

#include <QDir>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestSharedFolder : public QObject {
    Q_OBJECT

private slots:
    void levelStoredNeverUndoesAnotherMachine_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("onDisk"); // 0: the line cannot be read
        QTest::addColumn<int>("stored");
        QTest::newRow("nothing changed anywhere") << 3 << 3 << 3 << 3;
        QTest::newRow("risen elsewhere, nothing here") << 3 << 3 << 4 << 4;
        QTest::newRow("risen here") << 3 << 4 << 3 << 4;
        QTest::newRow("risen here and elsewhere") << 3 << 4 << 4 << 4;
        QTest::newRow("risen here, higher elsewhere") << 3 << 4 << 6 << 6;
        QTest::newRow("lowered here on purpose") << 4 << 3 << 5 << 3;
        QTest::newRow("level line unreadable on disk") << 3 << 3 << 0 << 3;
        QTest::newRow("risen here, level line unreadable") << 3 << 4 << 0 << 4;
        QTest::newRow("last level passed") << 16 << 17 << 16 << 17;
        // Every level done: a series is played at the last level, which lowers nothing.
        QTest::newRow("every level done, a series lost") << 17 << 16 << 17 << 17;
        QTest::newRow("every level done, level line unreadable") << 17 << 16 << 0 << 17;
        QTest::newRow("every level done, a series won") << 17 << 17 << 17 << 17;
        QTest::newRow("every level done, lowered on purpose") << 17 << 15 << 17 << 15;
        QTest::newRow("every level done, lowered elsewhere") << 17 << 16 << 12 << 12;
        QTest::newRow("above the table, a series lost") << 20 << 16 << 20 << 20;
        QTest::newRow("above the table, a series won") << 20 << 17 << 20 << 20;
        QTest::newRow("above the table, level line unreadable") << 20 << 17 << 0 << 20;
    }

    void levelStoredNeverUndoesAnotherMachine()
    {
        QFETCH(int, loaded);
        QFETCH(int, wanted);
        QFETCH(int, onDisk);
        QFETCH(int, stored);
        QCOMPARE(
            levels::levelToStore(loaded, wanted, onDisk ? std::optional(onDisk) : std::nullopt),
            stored);
    }

    // The same child at two machines, each recording onto the copy it loaded: nothing is lost.
    void theSameChildOnTwoMachinesLosesNothing()
    {
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        const auto a = folder.machine();
        const auto b = folder.machine();
        a->choosePlayer(u"Léa"_s);
        a->waitForFolder();
        b->choosePlayer(u"Léa"_s);
        b->waitForFolder();

        playSeries(*b, 25); // level 3 to 4 at b
        playSeries(*a, 10); // a still had level 3
        playSeries(*b, 11);
        QCOMPARE(folder.bytesOf(u"Léa"_s),
                 (golden::recordedHead(4) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.\n"
                                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 10 points.\n"
                                            "Niveau 4 - nombres 8 \xc3\xa0 32 : 11 points."));
        // a follows the file: its next series is at the level earned at b.
        QCOMPARE(a->exercise().level(), 4);
        QCOMPARE(a->player()->lines.size(), 5);

        // A level lowered on purpose stays lowered, whatever the other machine loaded.
        a->prepareSeries();
        a->startSeries();
        a->check(QString::number(a->exercise().question().number()));
        a->changeLevel(-1);
        a->waitForFolder();
        QVERIFY(folder.bytesOf(u"Léa"_s).startsWith("Niveau atteint :\n3\n"));

        // Each line of the journal names its own line of the file.
        const journal::Reading journal = journal::read(folder.path, u"Léa"_s);
        QList<int> lines;
        for (const journal::Entry& entry : journal.entries)
            lines.append(entry.line);
        QCOMPARE(lines, (QList{4, 5, 6, 7}));
        const classrecords::PlayerReading reading = classrecords::readPlayer(folder.path, u"Léa"_s);
        QCOMPARE(reading.series.size(), 4);
        for (const SeriesResult& series : reading.series)
            QVERIFY(series.playedAt.isValid());
    }

    // Each machine records onto the player its last recording returned, as a session does: a
    // file that another machine wrote since is read again, and one that none did is the one the
    // machine holds, so that every series stays, each dated on its own line.
    void recordingsInTurnOnTwoMachinesKeepEverySeries()
    {
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        const PlayersFolder here(folder.path);
        const PlayersFolder there(folder.path);
        Player atHere = **here.load(u"Léa"_s);
        Player atThere = **there.load(u"Léa"_s);
        const auto played = [](int points) {
            return SeriesResult{3, 3, 27, points, Moment::now()};
        };
        atThere = there.record(atThere, 3, {played(1)})->player;
        atHere = here.record(atHere, 3, {played(2)})->player;
        atHere = here.record(atHere, 3, {played(3)})->player;
        atThere = there.record(atThere, 3, {played(4)})->player;
        atThere = there.record(atThere, 3, {played(5)})->player;

        QByteArray expected = "Niveau atteint :\n3\nTes r\xc3\xa9sultats :";
        for (int points = 1; points <= 5; ++points)
            expected +=
                "\nNiveau 3 - nombres 3 \xc3\xa0 27 : " + QByteArray::number(points) + " points.";
        QCOMPARE(folder.bytesOf(u"Léa"_s), expected);
        QList<int> lines;
        for (const journal::Entry& entry : journal::read(folder.path, u"Léa"_s).entries)
            lines.append(entry.line);
        QCOMPARE(lines, (QList{4, 5, 6, 7, 8}));
        // The player a recording returns is the file as a reading finds it, with its stamp.
        const Player read = **here.load(u"Léa"_s);
        QCOMPARE(copiesOf(atThere.lines), copiesOf(read.lines));
        QVERIFY(read.stamp && atThere.stamp == read.stamp);
    }

    // The class view renamed or retired the child while they played: the series stay with the
    // machine, and the old name never comes back from its copy.
    void aFileGoneMeanwhileIsNotWrittenBack()
    {
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        const auto machine = folder.machine();
        QSignalSpy problems(machine.get(), &Session::problem);
        machine->choosePlayer(u"Léa"_s);
        machine->waitForFolder();
        QVERIFY(QFile::rename(folder.path + u"Léa"_s, folder.path + u"Léna"_s));
        playSeries(*machine, 12);

        QVERIFY(!QFileInfo::exists(folder.path + u"Léa"_s));
        QCOMPARE(folder.bytesOf(u"Léna"_s), registered);
        QCOMPARE(machine->unsavedSeries(), 1);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0][0].toString().contains(
                     u"il n'est plus dans le dossier des joueurs, l'élève a été renommé ou retiré "
                     u"de la classe."_s),
                 qPrintable(problems[0][0].toString()));
    }

    void aChildPlayedElsewhereIsTold()
    {
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        const auto here = folder.machine();

        folder.markedByAnotherMachine(u".tikomar-play-Léa"_s, std::chrono::seconds(30));
        here->choosePlayer(u"Léa"_s);
        here->waitForFolder();
        QVERIFY(here->playedElsewhere());
        QCOMPARE(here->playedElsewhere()->host, u"poste-12"_s);
        QCOMPARE(here->playedElsewhere()->since,
                 QDateTime::fromString(u"2026-12-17T09:05:00+01:00"_s, Qt::ISODate));
        QVERIFY(here->canPlay()); // told, never blocked

        // A mark not refreshed for a while is a machine that stopped playing.
        folder.markedByAnotherMachine(u".tikomar-play-Léa"_s,
                                      std::chrono::seconds(presence::freshFor) +
                                          std::chrono::seconds(5));
        here->choosePlayer(u"Léa"_s);
        here->waitForFolder();
        QVERIFY(!here->playedElsewhere());

        // Playing here marks the child; another machine of the class sees it; the mark goes
        // when this one moves on.
        here->prepareSeries();
        here->waitForFolder();
        QVERIFY(contentOf(folder.path + u".tikomar-play-Léa"_s)
                    .startsWith(QSysInfo::machineHostName().toUtf8()));
        here->choosePlayer(u"Personne"_s);
        here->waitForFolder();
        QVERIFY(!QFileInfo::exists(folder.path + u".tikomar-play-Léa"_s));
    }

    void reservedNamesAreNeverPlayers()
    {
        SharedFolder folder;
        for (const QString& name : {u"Léa"_s, u".tikomar-lock-Léa"_s, u".tikomar-play-Léa"_s,
                                    u".tikomar-tmp-abcdef"_s, u".journal"_s})
            QVERIFY(writeFile(folder.path + name, registered));
        const PlayersFolder players(folder.path);
        QCOMPARE(players.playerNames(), QStringList{u"Léa"_s});
        for (const QString& name : {u".tikomar-lock-Zoé"_s, u".tikomar-play-Zoé"_s, u".journal"_s})
            QVERIFY2(!players.canRegister(name), qPrintable(name));
    }

    // A FIFO or a device where a player file or a journal should be never hangs the reading of
    // the class, and a journal that is far too big does not fill the memory.
    void oddEntriesNeverHangTheClass()
    {
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        QVERIFY(QDir().mkpath(folder.path + u".journal"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.path + u"Tube"_s).constData(), 0644), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(folder.path + u".journal/Léa.csv"_s).constData(), 0644),
                 0);
        QVERIFY(QFile::link(u"/dev/zero"_s, folder.path + u"Zero"_s));

        QVERIFY(endsInTime([&folder] {
            const QList<classrecords::ChildRecord> children =
                classrecords::mergeByChild(classrecords::readFolders({folder.path}));
            return children.size() == 3;
        }));
        const QList<classrecords::ChildRecord> children =
            classrecords::mergeByChild(classrecords::readFolders({folder.path}));
        QCOMPARE(children.size(), 3);
        QCOMPARE(children[0].name, u"Léa"_s);
        QCOMPARE(children[0].problems, QStringList());
        QVERIFY2(children[0].remarks.value(0).startsWith(u"Impossible de lire le journal"_s),
                 qPrintable(children[0].remarks.join(u'|')));
        QVERIFY2(children[1].problems.value(0).endsWith(u"ce n'est pas un fichier ordinaire."_s),
                 qPrintable(children[1].problems.join(u'|')));
        QVERIFY2(children[2].problems.value(0).endsWith(u"hors du dossier des joueurs."_s),
                 qPrintable(children[2].problems.join(u'|')));

        // Tikomar itself lists such an entry but finds no player file there, and says why: in
        // the panel while the name is typed, in a box when it is chosen.
        const auto session = folder.machine();
        QSignalSpy problems(session.get(), &Session::problem);
        const QString notRegular = u"Impossible de lire le fichier « %1 » : ce n'est pas un "
                                   "fichier ordinaire."_s;
        session->choosePlayer(u"Tube"_s, Session::Naming::Typing);
        session->waitForFolder();
        QVERIFY(!session->player());
        QCOMPARE(session->loadFailure(), notRegular.arg(folder.path + u"Tube"_s));
        QCOMPARE(problems.size(), 0);
        // /dev/zero is never read to its end: first in a process of its own, then here.
        QVERIFY(endsInTime([&folder] {
            // Threads do not cross a fork: the child process has a session of its own.
            const auto inChild = folder.machine();
            inChild->choosePlayer(u"Zero"_s);
            inChild->waitForFolder();
            return !inChild->player();
        }));
        session->choosePlayer(u"Zero"_s);
        session->waitForFolder();
        QVERIFY(!session->player());
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().first().toString(),
                 u"Impossible de lire le fichier « %1 » : c'est un lien vers un fichier hors du "
                 "dossier des joueurs."_s.arg(folder.path + u"Zero"_s));
    }
};

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "test_shared_folder.moc"
