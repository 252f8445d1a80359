// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A machine set up as a school sets it: tikomar/tikomar.conf in two configuration folders of the
// machine and in the user's own, and the environment that names them to a program.

#include "tests/file_helpers.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class MachineSetup {
public:
    MachineSetup()
    {
        for (const QString& folder : {first, second, user})
            QVERIFY(QDir().mkpath(configFolder(folder) + u"/tikomar"_s));
    }

    // XDG_CONFIG_DIRS names `first` before `second`; XDG_CONFIG_HOME is `user`.
    static inline const QString first = QStringLiteral("etc-xdg");
    static inline const QString second = QStringLiteral("usr-etc-xdg");
    static inline const QString user = QStringLiteral("config");

    QString configFolder(const QString& which) const { return folder.filePath(which); }
    QString file(const QString& which) const
    {
        return configFolder(which) + u"/tikomar/tikomar.conf"_s;
    }
    // Writes the configuration file of `which`; none is written when `bytes` is null.
    void write(const QString& which, const QByteArray& bytes) const
    {
        if (!bytes.isNull())
            QVERIFY(writeFile(file(which), bytes));
    }

    // The environment of a program of this machine.
    void applyTo(QProcessEnvironment& environment) const
    {
        environment.insert(u"XDG_CONFIG_DIRS"_s, configFolder(first) + u':' + configFolder(second));
        environment.insert(u"XDG_CONFIG_HOME"_s, configFolder(user));
    }

    QTemporaryDir folder;
};
