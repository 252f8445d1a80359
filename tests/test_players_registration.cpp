// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The players at the window: the list of the players' folder, registration, and the loading of
// a player file with its level line, well formed or not.

#include "tests/players_window.h"
#include "tests/window_fixture.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

QComboBox* chooserOf(const WindowFixture& fixture)
{
    return fixture.find<QComboBox>(layout::playerChooser.name);
}

QString playerName(const WindowFixture& fixture)
{
    const auto& player = fixture.core().player();
    return player ? player->name : QString();
}

} // namespace

class PlayersRegistrationTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesThePlayersFolder()
    {
        WindowFixture fixture;
        QVERIFY(QFileInfo(playersFolder).isDir());
        QCOMPARE(chooserOf(fixture)->count(), 0);
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_s);
        QVERIFY(!fixture.core().player());
    }

    void listNamesEveryFileAndNoFolder()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(playersFolder + u"old"_s));
        QDir::setCurrent(folder.path());
        for (const QString& name : {u"bob"_s, u"chloe"_s, u"Anne"_s, u".cache"_s})
            writePlayerFile(name, marieCreated);
        WindowFixture fixture(folder.path());
        // The folder is read once the window is up, never before it opens.
        QCOMPARE(chooserOf(fixture)->count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(itemsOf(chooserOf(fixture)),
                 (QStringList{u".cache"_s, u"Anne"_s, u"bob"_s, u"chloe"_s}));
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_s);
    }

    void registrationRefusesUnusableOrTakenNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("one space") << " ";
        QTest::newRow("the box's prompt") << "Inscrire nouveau joueur ici.";
        QTest::newRow("the chooser's prompt") << "Qui joue ?";
        QTest::newRow("a player") << "Anne";
        QTest::newRow("a folder") << "old";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("a slash") << "a/b";
        QTest::newRow("240 bytes") << QString(120, u'é');
        QTest::newRow("a temporary file's name") << ".tikomar-tmp-a1B2c3";
    }

    void registrationRefusesUnusableOrTakenNames()
    {
        QFETCH(QString, name);
        WindowFixture fixture;
        QVERIFY(QDir().mkpath(playersFolder + u"old"_s));
        registerPlayer(fixture, u"Anne"_s);
        const QByteArray anne = playerFileBytes(u"Anne"_s);
        const QStringList before = entries();
        registerPlayer(fixture, name);
        QCOMPARE(entries(), before);
        QCOMPARE(playerFileBytes(u"Anne"_s), anne);
        QCOMPARE(fixture.find<QLineEdit>(layout::newPlayerBox.name)->text(), name);
        QCOMPARE(itemsOf(chooserOf(fixture)), QStringList{u"Anne"_s});
        QVERIFY(fixture.dialogs->errors.isEmpty());
    }

    void registrationTellsNamesApartByEveryByte()
    {
        WindowFixture fixture;
        const QString longest = QString(119, u'é') + u'a'; // 239 bytes
        for (const QString& name : {u"Anne"_s, u"anne"_s, u"Anne "_s, u" Anne"_s, longest})
            registerPlayer(fixture, name);
        QCOMPARE(entries().size(), 5);
        QCOMPARE(playerFileBytes(u"Anne "_s), marieCreated);
        QCOMPARE(playerFileBytes(longest), marieCreated);
        QCOMPARE(fixture.find<QLineEdit>(layout::newPlayerBox.name)->text(), longest);
    }

    void registeringKeepsTheLoadedPlayerAndRecordsIntoItsFile()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        registerAndChoose(fixture, u"Marie"_s);
        QCOMPARE(playerFileBytes(u"Marie"_s), marieCreated);
        QCOMPARE(playerFileBytes(u"Marie"_s).size(), 23);

        registerPlayer(fixture, u"Zoé"_s);
        QCOMPARE(itemsOf(chooserOf(fixture)), (QStringList{u"Marie"_s, u"Zoé"_s}));
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
        QCOMPARE(shownFile(fixture).size(), 3);
        QVERIFY(isEnabled(fixture, layout::playButton.name));

        // Two series played on: both land in Marie's file, none in a file of the prompt.
        for (int series = 0; series < 2; ++series) {
            startSeries(fixture);
            answerRight(fixture, 3);
            tickToTheEnd(fixture);
            QCOMPARE(playerName(fixture), u"Marie"_s);
            click(fixture, layout::otherPlayerButton.name);
        }
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        // Beside the files, the mark that says Marie is played here.
        QCOMPARE(entries(),
                 (QStringList{u".journal"_s, u".tikomar-play-Marie"_s, u"Marie"_s, u"Zoé"_s}));
        QCOMPARE(chooserOf(fixture)->currentText(), u"Marie"_s);
    }

    void carriageReturnsAreReadAndWrittenBackAsLineFeeds()
    {
        WindowFixture fixture;
        writePlayerFile(u"Léa"_s, "*_*\r\n5\r\nTes r\xc3\xa9sultats :\r\nold line\r");
        choosePlayer(fixture, u"Léa"_s);
        QCOMPARE(fixture.exercise().level(), 5);
        QCOMPARE(shownFile(fixture).size(), 4);
        startSeries(fixture);
        answerRight(fixture, 2);
        fixture.command(layout::changePlayerAction.name)->trigger();
        QCOMPARE(playerFileBytes(u"Léa"_s),
                 QByteArray("Niveau atteint :\n5\nTes r\xc3\xa9sultats :\nold line\n"
                            "Niveau 5 - nombres 13 \xc3\xa0 37 : 2 points."));
    }

    void storedLevelAbove16IsShownThenPlayedAs16()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        writePlayerFile(u"Max"_s, "*_*\n20\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Max"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_s, 20));
        click(fixture, layout::playButton.name);
        QCOMPARE(fixture.exercise().level(), 16);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_s, 16));
        QCOMPARE(fixture.exercise().rulers(), (levels::PictureRange{0, 20}));
    }

    void badLevelLineShowsTheConversionErrorAndLoadsNobody_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << QByteArray("*_*\nabc\nx\n") << "\"abc\" is an invalid integer";
        QTest::newRow("empty file") << QByteArray() << "\"\" is an invalid integer";
        QTest::newRow("one line") << QByteArray("*_*\n") << "\"\" is an invalid integer";
        QTest::newRow("NUL") << QByteArrayLiteral("*_*\n1\x00"
                                                  "2\nx\n")
                             << "\"1\u24002\" is an invalid integer";
    }

    void badLevelLineShowsTheConversionErrorAndLoadsNobody()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        writePlayerFile(u"Bad"_s, content);
        choosePlayer(fixture, u"Bad"_s);
        QCOMPARE(fixture.dialogs->errors, QStringList{message});
        QCOMPARE(shownFile(fixture).size(), 0);
        // Marie is no longer the player, and Bad was never loaded: nobody can play.
        QVERIFY(!fixture.core().player());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(1));
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
    }
};

QTEST_MAIN(PlayersRegistrationTest)
#include "test_players_registration.moc"
