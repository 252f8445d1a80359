// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recording lock on a players' folder shared by several machines: it waits for another
// machine, takes over what a stopped one left, and says what stands in its place.

#include "core/storage/player_file.h"
#include "core/storage/recording_lock.h"
#include "tests/shared_folder.h"

#include <QSignalSpy>
#include <QSysInfo>

#include <sys/stat.h>

class TestRecordingLock : public QObject {
    Q_OBJECT

private slots:
    void aLockHeldByAnotherMachineIsWaitedFor()
    {
        SharedFolder folder;
        folder.markedByAnotherMachine(u".tikomar-lock-Léa"_s, std::chrono::seconds(0));
        std::optional<QString> message;
        try {
            const playerfile::RecordingLock lock(folder.path, u"Léa"_s, folder.path + u"Léa"_s,
                                                 std::chrono::milliseconds(200));
        } catch (const playerfile::FileError& error) {
            message = error.failure.message;
        }
        QCOMPARE(message,
                 u"Impossible d'enregistrer le fichier « %1Léa » : le poste « poste-12 » "
                 u"l'enregistre en ce moment ; réessayez dans un instant."_s.arg(folder.path));
        QVERIFY(QFileInfo::exists(folder.path + u".tikomar-lock-Léa"_s));
    }

    void aLockLeftBehindIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("earlierVersion"); // a lock file rather than a folder
        for (const bool earlier : {false, true}) {
            const char* const kind = earlier ? "lock file" : "lock folder";
            QTest::addRow("%s of another machine, stale", kind)
                << QByteArray("poste-12\n4242\n") << int(playerfile::lockStaleAfter.count()) + 5
                << earlier;
            // A process of this machine that has ended frees its lock at once.
            QTest::addRow("%s of this machine, process ended", kind)
                << (QSysInfo::machineHostName().toUtf8() + "\n999999999\n") << 0 << earlier;
            QTest::addRow("%s unreadable, stale", kind) << QByteArray("garbage") << 3600 << earlier;
            // Its maker stopped between making it and naming itself in it.
            QTest::addRow("%s without a name, a few seconds old", kind)
                << QByteArray() << int(playerfile::unnamedLockStaleAfter.count()) + 1 << earlier;
        }
    }

    void aLockLeftBehindIsTakenOver()
    {
        QFETCH(QByteArray, mark);
        QFETCH(int, age);
        QFETCH(bool, earlierVersion);
        SharedFolder folder;
        const QString lock = folder.path + u".tikomar-lock-Léa"_s;
        const QString holder = lock + u"/qui"_s;
        if (earlierVersion) {
            QVERIFY(writeFile(lock, mark));
        } else {
            QVERIFY(QDir().mkpath(lock));
            if (!mark.isEmpty())
                QVERIFY(writeFile(holder, mark));
        }
        QVERIFY(setModificationTime(lock, std::chrono::seconds(age)));
        {
            const playerfile::RecordingLock taken(folder.path, u"Léa"_s, folder.path + u"Léa"_s,
                                                  std::chrono::milliseconds(200));
            QVERIFY(contentOf(holder).startsWith(QSysInfo::machineHostName().toUtf8()));
            QVERIFY(taken.isStillHeld());
        }
        QVERIFY(!QFileInfo::exists(lock));
    }

    // Something that no machine will ever give back stands where the lock goes: the recording
    // says so at once rather than wait or go round, and the series is kept.
    void whatStandsInTheLocksPlaceIsSaid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("abandoned folder holding other files") << u"folder"_s;
        QTest::newRow("FIFO") << u"fifo"_s;
        QTest::newRow("link") << u"link"_s;
    }

    void whatStandsInTheLocksPlaceIsSaid()
    {
        QFETCH(QString, kind);
        SharedFolder folder;
        QVERIFY(writeFile(folder.path + u"Léa"_s, registered));
        const QString lockFile = folder.path + u".tikomar-lock-Léa"_s;
        const QByteArray lockName = QFile::encodeName(lockFile);
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(lockFile));
            QVERIFY(writeFile(lockFile + u"/photo.png"_s, "?"));
            QVERIFY(setModificationTime(lockFile, std::chrono::hours(1)));
        } else if (kind == u"fifo")
            QCOMPARE(::mkfifo(lockName.constData(), 0644), 0);
        else
            QVERIFY(QFile::link(folder.path + u"Léa"_s, lockFile));
        const auto machine = folder.machine();
        QSignalSpy problems(machine.get(), &Session::problem);
        machine->choosePlayer(u"Léa"_s);
        machine->waitForFolder();
        playSeries(*machine, 12);

        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0][0].toString().startsWith(
                     u"Impossible d'enregistrer le fichier « %1Léa » : « %2 » occupe la place du "
                     u"verrou de ce joueur"_s.arg(folder.path, lockFile)),
                 qPrintable(problems[0][0].toString()));
        QCOMPARE(machine->unsavedSeries(), 1);
        QCOMPARE(folder.bytesOf(u"Léa"_s), registered);

        // Once it is gone, the kept series goes in with the next.
        QVERIFY(kind == u"folder" ? QDir(lockFile).removeRecursively() : QFile::remove(lockFile));
        playSeries(*machine, 13);
        QCOMPARE(machine->unsavedSeries(), 0);
        QVERIFY(folder.bytesOf(u"Léa"_s).endsWith(
            " : 12 points.\nNiveau 3 - nombres 3 \xc3\xa0 27 : 13 points."));
    }
};

QTEST_GUILESS_MAIN(TestRecordingLock)
#include "test_recording_lock.moc"
