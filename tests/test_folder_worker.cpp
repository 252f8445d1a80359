// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The players' folder's thread: jobs run in the order they were asked, off the thread that asks;
// what they find comes back on the asking thread; a job that never ends holds neither a bounded
// wait nor the worker's end.

#include "core/folder_worker.h"

#include <QTest>
#include <QThread>

#include <latch>

class FolderWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void jobsRunInOrderAndComeBackHere()
    {
        FolderWorker worker;
        QList<int> ran;
        QList<int> handedBack;
        QList<QThread*> threads;
        for (int job = 0; job < 20; ++job) {
            worker.run(
                [&ran, &threads, job] {
                    ran.append(job);
                    threads.append(QThread::currentThread());
                    return job * 10;
                },
                [&handedBack](int found) {
                    QCOMPARE(QThread::currentThread(), qApp->thread());
                    handedBack.append(found);
                });
        }
        QVERIFY(worker.wait());
        QList<int> expected;
        for (int job = 0; job < 20; ++job)
            expected.append(job);
        QCOMPARE(ran, expected);
        for (int& value : expected)
            value *= 10;
        QCOMPARE(handedBack, expected);
        QVERIFY(!threads.contains(qApp->thread()));
        QVERIFY(!worker.isBusy());

        // Without a wait, the event loop hands back what was found.
        bool came = false;
        worker.run([] { return true; }, [&came](bool found) { came = found; });
        QTRY_VERIFY(came);
    }

    // What is handed back may ask for more: a wait lasts until that is done too.
    void aWaitCoversWhatResultsAsk()
    {
        FolderWorker worker;
        bool second = false;
        worker.run([] { return 1; },
                   [&](int) { worker.run([] { return 2; }, [&second](int) { second = true; }); });
        QVERIFY(worker.wait());
        QVERIFY(second);
    }

    void aJobThatHangsHoldsNoBoundedWait()
    {
        auto release = std::make_shared<std::latch>(1);
        {
            FolderWorker worker;
            QVERIFY(!worker.runningFor());
            worker.run([release] { release->wait(); });
            QTRY_VERIFY(worker.runningFor());
            QVERIFY(!worker.wait(QDeadlineTimer(std::chrono::milliseconds(300))));
            QVERIFY(worker.isBusy());
            QVERIFY(worker.runningFor() >= std::chrono::milliseconds(300));
            // A share that never answers: the worker goes all the same, leaving the job behind.
        }
        release->count_down();
    }
};

QTEST_GUILESS_MAIN(FolderWorkerTest)
#include "test_folder_worker.moc"
