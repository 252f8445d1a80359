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

    // One rule for a child's name, whoever gives it: the child registering, the teacher
    // importing a list or renaming a child. The name is taken without the spaces around it, and
    // refused with one reason everywhere when it is another spelling of a player's name.
    void oneRuleForNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason"); // empty: the name is taken, trimmed
        QTest::newRow("a new name, spaces around") << u" Zoé "_s << QString();
        QTest::newRow("a player's name, spaces around")
            << u" Léa "_s << u"un joueur porte déjà ce nom"_s;
        QTest::newRow("in capitals") << u"LEA"_s << u"ressemble à « \u2068Léa\u2069 »"_s;
        QTest::newRow("without accent nor capital")
            << u"lea"_s << u"ressemble à « \u2068Léa\u2069 »"_s;
        QTest::newRow("a space within") << u"Lé a"_s << u"ressemble à « \u2068Léa\u2069 »"_s;
        QTest::newRow("a control character")
            << u"Zo\u0001é"_s
            << u"un nom ne peut pas contenir de caractère de contrôle "
               "(tabulation, fin de ligne…)"_s;
    }

    void oneRuleForNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        const QString name = PlayersFolder::typedName(typed);
        for (const QString& way : {u"registration"_s, u"import"_s, u"rename"_s}) {
            SessionInFolder in;
            in.write(u"Léa"_s, golden::registeredFile);
            in.write(u"Hugo"_s, golden::registeredFile);
            QString said;
            if (way == u"registration"_s) {
                said = in.session.registrationRefusal(name).value_or(QString());
                QCOMPARE(in.session.registerPlayer(name), reason.isEmpty());
            } else if (way == u"import"_s) {
                const roster::Import import =
                    roster::importNames(in.folder.path(), namelist::read(typed.toUtf8() + '\n'));
                // A child already in the class is no refusal: there is nothing to add.
                said = import.names.value(0).outcome == roster::ImportedName::Outcome::AlreadyPlayer
                           ? u"un joueur porte déjà ce nom"_s
                           : import.names.value(0).reason;
            } else {
                said = roster::renameRefusal(in.folder.path(), u"Hugo"_s, name).value_or(QString());
                if (reason.isEmpty())
                    QVERIFY(roster::rename(in.folder.path(), u"Hugo"_s, name).made);
            }
            if (reason.isEmpty()) {
                QVERIFY2(said.isEmpty(), qPrintable(way + u" : "_s + said));
                QVERIFY2(QFile::exists(in.folder.path() + name), qPrintable(way));
            } else {
                QVERIFY2(said.contains(reason), qPrintable(way + u" : "_s + said));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChildCreation)
#include "test_child_creation.moc"
