// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A session without a window over the players' folder of a fresh working folder, and the
// child's commands it is given.

#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
