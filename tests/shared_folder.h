// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One players' folder as the machines of a class share it: each machine a session of its own
// over it, and the marks another machine leaves there.

#include "core/session.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

inline const QByteArray registered = golden::registeredAt(3);

// A series of `points` right answers, ended by its clock.
inline void playSeries(Session& session, int points)
{
    session.prepareSeries();
    session.startSeries();
    for (int point = 0; point < points; ++point)
        session.check(QString::number(session.exercise().question().number()));
    while (session.isClockRunning())
        session.tick();
    session.waitForFolder();
}

struct SharedFolder {
    SharedFolder() { QVERIFY(QDir().mkpath(path)); }

    QByteArray bytesOf(const QString& name) const { return contentOf(path + name); }
    // A machine of the class: its own session over the same folder.
    std::unique_ptr<Session> machine() const
    {
        auto session = std::make_unique<Session>(PlayersFolder(path));
        session->exercise().setTimeCount([] { return 0; });
        return session;
    }
    // A mark as another machine leaves it, `age` old.
    void markedByAnotherMachine(const QString& file, std::chrono::seconds age) const
    {
        QVERIFY(writeFile(path + file, "poste-12\n4242\n2026-12-17T09:05:00+01:00\n"));
        QVERIFY(setModificationTime(path + file, age));
    }

    QTemporaryDir root;
    QString path = root.filePath(u"TALUG1/"_s);
};
