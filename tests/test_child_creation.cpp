// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A child comes into the class one way, whoever adds them: the child at Tikomar's registration
// box or the teacher importing a list. The class's settings apply the same to both.

#include "core/class/name_list.h"
#include "core/class/roster.h"
#include "core/storage/class_settings.h"
#include "tests/golden_files.h"
#include "tests/session_in_folder.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestChildCreation : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void everyNewChildStartsWhereTheClassSays_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("imported"); // by the teacher, or registered by the child
        QTest::addColumn<int>("level");     // of the file made, 0 when none is
        const struct {
            const char* row;
            QByteArray settings;
            int registered;
            int imported;
        } cases[] = {
            {"no settings file", {}, 1, 1},
            {"a starting level", "niveau-de-depart=5\n", 5, 5},
            {"the last level", "niveau-de-depart=16\n", 16, 16},
            {"a level that is none", "niveau-de-depart=99\n", 1, 1},
            {"registration from the list only", "inscription=liste\nniveau-de-depart=3\n", 0, 3},
        };
        for (const auto& each : cases) {
            QTest::addRow("%s, registered", each.row) << each.settings << false << each.registered;
            QTest::addRow("%s, imported", each.row) << each.settings << true << each.imported;
        }
    }

    void everyNewChildStartsWhereTheClassSays()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, imported);
        QFETCH(int, level);
        SessionInFolder in;
        if (!settings.isEmpty())
            in.write(classsettings::fileName, settings);
        const QString name = u"Léa"_s;
        if (imported) {
            const roster::Import import =
                roster::importNames(in.folder.path(), namelist::read(name.toUtf8() + '\n'));
            QCOMPARE(import.names.value(0).outcome, roster::ImportedName::Outcome::Added);
        } else {
            QCOMPARE(in.session.registerPlayer(name), level != 0);
        }
        QCOMPARE(in.bytesOf(name), level ? golden::registeredAt(level) : "<missing>");
    }
};

QTEST_GUILESS_MAIN(TestChildCreation)
#include "test_child_creation.moc"
