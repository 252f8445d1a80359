// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Players and series on the window: the player list, registration, loading and recording
// player files, the timed series, the level commands and the change of player.

#include "players/player_file.h"
#include "tests/window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <limits>

namespace {

QStringList entries()
{
    return QDir(playersFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void tickToTheEnd(TForm1& window)
{
    while (window.Timer2->isActive())
        window.Timer2Timer();
}

const QByteArray marieCreated = "*_*\n1\nTes r\xc3\xa9sultats :\n";

} // namespace

class PlayersSeriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registry::registerAll(); }

    void firstStartCreatesThePlayersFolder()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        QVERIFY(QFileInfo(playersFolder).isDir());
        QCOMPARE(window.ComboBox1->count(), 0);
        QCOMPARE(window.ComboBox1->currentText(), u"Qui joue ?"_qs);
        QCOMPARE(window.jeu.joueur, u"null"_qs);
    }

    void listNamesEveryFileAndNoFolder()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(playersFolder + u"old"_qs));
        QDir::setCurrent(folder.path());
        for (const QString& name : {u"bob"_qs, u"chloe"_qs, u"Anne"_qs, u".cache"_qs})
            writePlayerFile(name, marieCreated);
        WindowFixture fixture(folder.path());
        TForm1& window = fixture.window();
        QCOMPARE(itemsOf(window.ComboBox1),
                 (QStringList{u".cache"_qs, u"Anne"_qs, u"bob"_qs, u"chloe"_qs}));
        QVERIFY(!window.ListBox2->findItems(u"old"_qs, Qt::MatchExactly).isEmpty());
        QCOMPARE(window.ComboBox1->currentText(), u"Qui joue ?"_qs);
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
        TForm1& window = fixture.window();
        QVERIFY(QDir().mkpath(playersFolder + u"old"_qs));
        registerPlayer(window, u"Anne"_qs);
        const QByteArray anne = playerFileBytes(u"Anne"_qs);
        const QStringList before = entries();
        registerPlayer(window, name);
        QCOMPARE(entries(), before);
        QCOMPARE(playerFileBytes(u"Anne"_qs), anne);
        QCOMPARE(window.Edit2->text(), name);
        QCOMPARE(itemsOf(window.ComboBox1), QStringList{u"Anne"_qs});
        QVERIFY(fixture.dialogs->errors.isEmpty());
    }

    void registrationTellsNamesApartByEveryByte()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        const QString longest = QString(119, u'é') + u'a'; // 239 bytes
        for (const QString& name : {u"Anne"_qs, u"anne"_qs, u"Anne "_qs, u"  "_qs, longest})
            registerPlayer(window, name);
        QCOMPARE(entries().size(), 5);
        QCOMPARE(playerFileBytes(u"Anne "_qs), marieCreated);
        QCOMPARE(playerFileBytes(longest), marieCreated);
        QCOMPARE(window.Edit2->text(), longest);
    }

    void registeringKeepsTheLoadedPlayerAndRecordsIntoItsFile()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        QCOMPARE(playerFileBytes(u"Marie"_qs).size(), 23);

        registerPlayer(window, u"Zoé"_qs);
        QCOMPARE(itemsOf(window.ComboBox1), (QStringList{u"Marie"_qs, u"Zoé"_qs}));
        QCOMPARE(window.ComboBox1->currentText(), u"Qui joue ?"_qs);
        QCOMPARE(window.jeu.joueur, u"Marie"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));
        QCOMPARE(itemsOf(window.ListBox1).size(), 3);
        QVERIFY(window.BitBtn1->isEnabled());

        // Two series played on: both land in Marie's file, none in a file of the prompt.
        for (int series = 0; series < 2; ++series) {
            startSeries(window);
            answerRight(window, 3);
            tickToTheEnd(window);
            QCOMPARE(window.jeu.joueur, u"Marie"_qs);
        }
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(entries(), (QStringList{u"Marie"_qs, u"Zoé"_qs}));
        QCOMPARE(window.ComboBox1->currentText(), u"Marie"_qs);
    }

    void seriesAreAppendedToThePlayerFile()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        QCOMPARE(window.jeu.niveau, 1);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));

        startSeries(window);
        answerRight(window, 25);
        tickToTheEnd(window);
        const QByteArray first = "Niveau atteint :\n2\nTes r\xc3\xa9sultats :\n"
                                 "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.";
        QCOMPARE(playerFileBytes(u"Marie"_qs), first);
        QCOMPARE(itemsOf(window.ListBox1), QString::fromUtf8(first).split(u'\n'));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));

        window.BitBtn2Click();
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        window.commenceClick();
        answerRight(window, 12);
        tickToTheEnd(window);
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 first + "\nNiveau 2 - nombres 1 \xc3\xa0 22 : 12 points.");
        QCOMPARE(window.jeu.niveau, 2);
    }

    void carriageReturnsAreReadAndWrittenBackAsLineFeeds()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Léa"_qs, "*_*\r\n5\r\nTes r\xc3\xa9sultats :\r\nold line\r");
        choosePlayer(window, u"Léa"_qs);
        QCOMPARE(window.jeu.niveau, 5);
        QCOMPARE(itemsOf(window.ListBox1).size(), 4);
        startSeries(window);
        answerRight(window, 2);
        window.MenuItem1Click();
        QCOMPARE(playerFileBytes(u"Léa"_qs),
                 QByteArray("Niveau atteint :\n5\nTes r\xc3\xa9sultats :\nold line\n"
                            "Niveau 5 - nombres 13 \xc3\xa0 37 : 2 points."));
    }

    void storedLevelAbove16IsShownThenPlayedAs16()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Max"_qs, "*_*\n20\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Max"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_qs, 20));
        window.BitBtn1Click();
        QCOMPARE(window.jeu.niveau, 16);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_qs, 16));
        QCOMPARE(window.jeu.imin, 0);
        QCOMPARE(window.jeu.imax, 20);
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
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        writePlayerFile(u"Bad"_qs, content);
        choosePlayer(window, u"Bad"_qs);
        QCOMPARE(fixture.dialogs->errors, QStringList{message});
        QCOMPARE(itemsOf(window.ListBox1).size(), 0);
        // Marie is no longer the player, and Bad was never loaded: nobody can play.
        QCOMPARE(window.jeu.joueur, GameState::aucunJoueur);
        QCOMPARE(window.windowTitle(),
                 u" Identifier un nombre sur une graduation. Tu joues au niveau 1."_qs);
        QVERIFY(!window.BitBtn1->isEnabled());
    }

    // A series prepared from the menu after a load that failed or found no file is played by
    // nobody: it is recorded nowhere, and no file is made or changed.
    void seriesWithoutALoadedPlayerIsRecordedNowhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a file whose load failed") << "Bad";
        QTest::newRow("a name without a file") << "Mar";
    }

    void seriesWithoutALoadedPlayerIsRecordedNowhere()
    {
        QFETCH(QString, typed);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        const QByteArray damaged =
            "*_*\nabc\nTes r\xc3\xa9sultats :\nNiveau 1 - nombres 1 \xc3\xa0 17 : 9 points.";
        writePlayerFile(u"Bad"_qs, damaged);
        choosePlayer(window, typed);
        QVERIFY(!window.BitBtn1->isEnabled());
        window.MenuItem7Click();
        window.commenceClick();
        answerRight(window, 4);
        tickToTheEnd(window);
        QCOMPARE(entries(), (QStringList{u"Bad"_qs, u"Marie"_qs}));
        QCOMPARE(playerFileBytes(u"Bad"_qs), damaged);
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
    }

    void seriesWithoutPointsOrPlayerIsNeverWritten()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        // No player chosen: the series plays and ends, nothing is written.
        window.jeu.niveau = 3;
        startSeries(window);
        answerRight(window, 22);
        tickToTheEnd(window);
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_qs});
        QVERIFY(!window.Fini->isHidden());
        QCOMPARE(window.jeu.niveau, 4);
        QCOMPARE(entries(), QStringList());

        // A player named "null" is never recorded.
        registerPlayer(window, u"null"_qs);
        choosePlayer(window, u"null"_qs);
        startSeries(window);
        answerRight(window, 5);
        tickToTheEnd(window);
        QCOMPARE(playerFileBytes(u"null"_qs), marieCreated);

        // 0 points: nothing written, the series counts as recorded all the same.
        registerAndChoose(window, u"Marie"_qs);
        startSeries(window);
        tickToTheEnd(window);
        QCOMPARE(window.jeu.enregistre, 1);
        window.FormClose();
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        QVERIFY(!window.BitBtn1->isEnabled());
    }

    void seriesEndsAtTheHundredthTick_data()
    {
        QTest::addColumn<int>("niveau");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("after");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("20 points stay")
            << 4 << 20 << 4 << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 20 points.");
        QTest::newRow("21 points rise")
            << 4 << 21 << 5 << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 21 points.");
        QTest::newRow("past the last level")
            << 16 << 23 << 17 << QByteArray("Niveau 16 - nombres 1 \xc3\xa0 107 : 23 points.");
    }

    void seriesEndsAtTheHundredthTick()
    {
        QFETCH(int, niveau);
        QFETCH(int, points);
        QFETCH(int, after);
        QFETCH(QByteArray, line);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Tom"_qs,
                        "*_*\n" + QByteArray::number(niveau) + "\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Tom"_qs);
        startSeries(window);
        QVERIFY(window.Timer2->isActive());
        answerRight(window, points);
        for (int tick = 1; tick < 100; ++tick)
            window.Timer2Timer();
        QCOMPARE(window.jeu.temps, 99);
        QVERIFY(window.Timer2->isActive());
        QVERIFY(fixture.dialogs->messages.isEmpty());
        window.Timer2Timer();
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!window.Edit1->isEnabled());
        QVERIFY(!window.BitBtn5->isEnabled());
        QVERIFY(!window.Fini->isHidden());
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_qs});
        QCOMPARE(window.jeu.niveau, after);
        QCOMPARE(playerFileBytes(u"Tom"_qs), "Niveau atteint :\n" + QByteArray::number(after) +
                                                 "\nTes r\xc3\xa9sultats :\n" + line);
        window.BitBtn2Click();
        QCOMPARE(window.jeu.niveau, std::min(after, 16));
        QCOMPARE(window.windowTitle(), captionFor(u"Tom"_qs, std::min(after, 16)));
        QCOMPARE(window.jeu.points, 0);
        QVERIFY(window.Fini->isHidden());
    }

    void startButtonShowsItsPressedGlyph()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.jouer();
        const auto glyph = [&window] { return window.commence->icon().pixmap(200, 100).toImage(); };
        const QImage resting = glyph();
        // Any button shows the pressed glyph; only a left click starts the series.
        QTest::mousePress(window.commence, Qt::RightButton);
        QVERIFY(glyph() != resting);
        QTest::mouseRelease(window.commence, Qt::RightButton);
        QCOMPARE(glyph(), resting);
        QVERIFY(!window.commence->isHidden());
        QCOMPARE(window.jeu.cible, 0);
        QTest::mousePress(window.commence, Qt::LeftButton);
        QVERIFY(glyph() != resting);
        QTest::mouseRelease(window.commence, Qt::LeftButton);
        QCOMPARE(glyph(), resting);
        QVERIFY(window.commence->isHidden());
        QVERIFY(window.BitBtn5->isEnabled());
        QVERIFY(window.Timer2->isActive());
        QVERIFY(window.jeu.cible != 0);
    }

    void levelCommandsRecordTheSeriesLeft()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Tom"_qs, "*_*\n7\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Tom"_qs);
        startSeries(window);
        answerRight(window, 5);
        window.MenuItem7Click();
        QCOMPARE(window.jeu.niveau, 8);
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n8\nTes r\xc3\xa9sultats :\n"
                            "Niveau 7 - nombres 18 \xc3\xa0 47 : 5 points."));
        QVERIFY(window.jeu.debut <= 33);
        QVERIFY(!window.commence->isHidden());
        QCOMPARE(window.jeu.cible, 0);

        // Without points the level moves on screen only.
        const QByteArray stored = playerFileBytes(u"Tom"_qs);
        window.MenuItem6Click();
        QCOMPARE(window.jeu.niveau, 7);
        QCOMPARE(playerFileBytes(u"Tom"_qs), stored);
    }

    void levelCommandsStopAtTheirBounds()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.MenuItem6Click();
        QCOMPARE(window.jeu.niveau, 1);
        QVERIFY(!window.Entree->isHidden());
        QCOMPARE(window.jeu.debut, 0);

        // Before any player: the level rises and a series is prepared, nothing is written.
        window.MenuItem7Click();
        QCOMPARE(window.jeu.niveau, 2);
        QVERIFY(window.Entree->isHidden());
        QVERIFY(!window.commence->isHidden());
        QVERIFY(window.jeu.debut != 0);

        window.jeu.niveau = 16;
        window.jouer();
        const int debut = window.jeu.debut;
        const QString shown = window.Edit1->text();
        window.MenuItem7Click();
        QCOMPARE(window.jeu.niveau, 16);
        QCOMPARE(window.jeu.debut, debut);
        QCOMPARE(window.Edit1->text(), shown);
        QCOMPARE(entries(), QStringList());
    }

    void changingPlayerRecordsAndReturnsToTheChoice()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Tom"_qs, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Tom"_qs);
        startSeries(window);
        answerRight(window, 25);
        window.MenuItem1Click();
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!window.Edit1->isEnabled());
        QVERIFY(!window.BitBtn5->isEnabled());
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n4\nTes r\xc3\xa9sultats :\n"
                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points."));
        QCOMPARE(window.windowTitle(), captionFor(u"Tom"_qs, 4));
        QVERIFY(window.BitBtn1->isEnabled());
        QVERIFY(!window.Entree->isHidden());
        QVERIFY(window.commence->isHidden());

        // After a series that ended: nothing more is written, the end panel stays beneath.
        window.BitBtn1Click();
        window.commenceClick();
        answerRight(window, 2);
        tickToTheEnd(window);
        const QByteArray ended = playerFileBytes(u"Tom"_qs);
        window.MenuItem1Click();
        QCOMPARE(playerFileBytes(u"Tom"_qs), ended);
        QVERIFY(!window.Fini->isHidden());
        QVERIFY(!window.Entree->isHidden());
        window.BitBtn3Click();
        QVERIFY(window.Fini->isHidden());
        QVERIFY(!window.Entree->isHidden());
        QVERIFY(window.BitBtn1->isEnabled());
    }

    void changingPlayerWithoutPointsLeavesJouerDisabled()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        window.jouer();
        window.MenuItem1Click();
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        QVERIFY(!window.BitBtn1->isEnabled());
        QVERIFY(!window.Entree->isHidden());
        QVERIFY(window.commence->isHidden());
    }

    void raisingTheLargestLevelDoesNotOverflow()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        const int largest = std::numeric_limits<int>::max();
        // An ended series of 21 points, then a player whose file holds the largest level.
        window.jouer();
        window.commenceClick();
        answerRight(window, 21);
        tickToTheEnd(window);
        writePlayerFile(u"Max"_qs, "*_*\n" + QByteArray::number(largest) + "\n");
        choosePlayer(window, u"Max"_qs);
        QCOMPARE(window.jeu.niveau, largest);
        window.MenuItem1Click();
        QCOMPARE(window.jeu.niveau, largest);
    }
};

QTEST_MAIN(PlayersSeriesTest)
#include "test_players_series.moc"
