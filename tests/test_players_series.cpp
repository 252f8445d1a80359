// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Players and series at the window: the player list, registration, loading and recording
// player files, the timed series, the level commands and the change of player.

#include "tests/window_fixture.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListView>

#include <limits>

namespace {

// Lists the players folder with folders and hidden names included, so the journal folder or a
// stray file shows up in a comparison. The path is relative, so the result depends on the current
// directory. A folder that doesn't exist gives an empty list too, so an empty result doesn't prove
// that the folder is there.
QStringList entries()
{
    return QDir(playersFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The whole content of a freshly registered file: a first line, the level and the results heading.
// In UTF-8 it takes 4 + 2 + 17 = 23 bytes, the é counting for two.
const QByteArray marieCreated = "*_*\n1\nTes r\xc3\xa9sultats :\n";

QComboBox* chooserOf(const WindowFixture& fixture)
{
    return fixture.find<QComboBox>(u"playerChooser"_qs);
}

QStringList shownFile(const WindowFixture& fixture)
{
    return itemsOf(fixture.find<QListView>(u"playerFileView"_qs));
}

// Uses isHidden() rather than isVisible(), so a panel counts as shown even when another one covers
// it or a parent is hidden. That lets a test find the end panel and the player panel shown
// together. A control that isn't found counts as not shown.
bool isShown(const WindowFixture& fixture, const QString& name)
{
    const QWidget* control = fixture.find(name);
    return control && !control->isHidden();
}

// The button must exist, as the pointer is used unchecked. Qt also reports a button as disabled
// when one of its parents is disabled.
bool isEnabled(const WindowFixture& fixture, const QString& button)
{
    return fixture.find<QPushButton>(button)->isEnabled();
}

// Gives an empty string when nobody is loaded. Tests that need to prove there is no player check
// player() itself instead.
QString playerName(const WindowFixture& fixture)
{
    const auto& player = fixture.core().player();
    return player ? player->name : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own WindowFixture, so no test relies on a player or
// a level left by an earlier one.
class PlayersSeriesTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesThePlayersFolder()
    {
        WindowFixture fixture;
        QVERIFY(QFileInfo(playersFolder).isDir());
        QCOMPARE(chooserOf(fixture)->count(), 0);
        // The prompt is text in an editable combo box, not an item: the box shows it while its
        // count is 0.
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_qs);
        QVERIFY(!fixture.core().player());
    }

    void listNamesEveryFileAndNoFolder()
    {
        // Declared before the fixture, so it's destroyed after it and the folder outlives the
        // window that uses it.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(playersFolder + u"old"_qs));
        // The players folder is a relative path, so the current directory must change before the
        // files are written. They're written before the window is built, which makes this a check
        // of the list read at start.
        QDir::setCurrent(folder.path());
        for (const QString& name : {u"bob"_qs, u"chloe"_qs, u"Anne"_qs, u".cache"_qs})
            writePlayerFile(name, marieCreated);
        WindowFixture fixture(folder.path());
        // The files were written with bob first, so this order shows that the list is sorted. The
        // hidden file is listed, and the folder "old" is left out.
        QCOMPARE(itemsOf(chooserOf(fixture)),
                 (QStringList{u".cache"_qs, u"Anne"_qs, u"bob"_qs, u"chloe"_qs}));
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_qs);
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
        // Each é takes two bytes in UTF-8, so 120 of them make 240 bytes. The next registration
        // test accepts 239, so the two together fix the limit to the byte.
        QTest::newRow("240 bytes") << QString(120, u'é');
        QTest::newRow("a temporary file's name") << ".tikomar-tmp-a1B2c3";
    }

    void registrationRefusesUnusableOrTakenNames()
    {
        QFETCH(QString, name);
        WindowFixture fixture;
        // Made after the window has started, so the list read at start can't know this folder; the
        // name must still be refused.
        QVERIFY(QDir().mkpath(playersFolder + u"old"_qs));
        // Gives the "a player" row a name that is taken, and gives every row an existing file that
        // a refusal must leave alone.
        registerPlayer(fixture, u"Anne"_qs);
        const QByteArray anne = playerFileBytes(u"Anne"_qs);
        const QStringList before = entries();
        registerPlayer(fixture, name);
        // A refusal is silent: no entry appears, Anne's file keeps its bytes, the typed name stays
        // in its box to be corrected, the list is unchanged and no error dialog opens.
        QCOMPARE(entries(), before);
        QCOMPARE(playerFileBytes(u"Anne"_qs), anne);
        QCOMPARE(fixture.find<QLineEdit>(u"newPlayerBox"_qs)->text(), name);
        QCOMPARE(itemsOf(chooserOf(fixture)), QStringList{u"Anne"_qs});
        QVERIFY(fixture.dialogs->errors.isEmpty());
    }

    void registrationTellsNamesApartByEveryByte()
    {
        WindowFixture fixture;
        // 119 times two bytes for é, plus one for the final a, is 239 bytes, the longest length
        // accepted.
        const QString longest = QString(119, u'é') + u'a'; // 239 bytes
        // Case and trailing spaces make different players, and two spaces are a valid name
        // although a single one is refused. Getting five separate files needs a file system that
        // tells upper from lower case.
        for (const QString& name : {u"Anne"_qs, u"anne"_qs, u"Anne "_qs, u"  "_qs, longest})
            registerPlayer(fixture, name);
        QCOMPARE(entries().size(), 5);
        QCOMPARE(playerFileBytes(u"Anne "_qs), marieCreated);
        QCOMPARE(playerFileBytes(longest), marieCreated);
        // The box keeps its text after a success as well as after a refusal, so its content alone
        // doesn't tell which one happened.
        QCOMPARE(fixture.find<QLineEdit>(u"newPlayerBox"_qs)->text(), longest);
    }

    void registeringKeepsTheLoadedPlayerAndRecordsIntoItsFile()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        registerAndChoose(fixture, u"Marie"_qs);
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        QCOMPARE(playerFileBytes(u"Marie"_qs).size(), 23);

        registerPlayer(fixture, u"Zoé"_qs);
        QCOMPARE(itemsOf(chooserOf(fixture)), (QStringList{u"Marie"_qs, u"Zoé"_qs}));
        // Registering adds Zoé to the list and puts the prompt back in the chooser, but Marie
        // stays the loaded player. From here on the chooser's text and the player differ, so
        // recording must go by the loaded player and not by that text.
        QCOMPARE(chooserOf(fixture)->currentText(), u"Qui joue ?"_qs);
        QCOMPARE(playerName(fixture), u"Marie"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));
        // Three lines for a file that ends with a line feed: the final line feed adds no empty
        // item to the view.
        QCOMPARE(shownFile(fixture).size(), 3);
        QVERIFY(isEnabled(fixture, u"playButton"_qs));

        // Two series played on: both land in Marie's file, none in a file of the prompt.
        for (int series = 0; series < 2; ++series) {
            startSeries(fixture);
            answerRight(fixture, 3);
            tickToTheEnd(fixture);
            QCOMPARE(playerName(fixture), u"Marie"_qs);
            // Leaves the end panel for the player panel, from which the next turn of the loop
            // starts its series.
            click(fixture, u"otherPlayerButton"_qs);
        }
        // The first recording replaces the "*_*" line with "Niveau atteint :". Both series show 3
        // points, so the score starts again from 0 each time, and identical lines are kept. The
        // last line has no line feed: the next recording puts one before its own line.
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(entries(), (QStringList{u".journal"_qs, u"Marie"_qs, u"Zoé"_qs}));
        QCOMPARE(chooserOf(fixture)->currentText(), u"Marie"_qs);
    }

    void seriesAreAppendedToThePlayerFile()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        registerAndChoose(fixture, u"Marie"_qs);
        QCOMPARE(fixture.exercise().level(), 1);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));

        startSeries(fixture);
        answerRight(fixture, 25);
        tickToTheEnd(fixture);
        // 25 points raise the level, so the second line already holds 2 while the result line
        // names level 1, the one played.
        const QByteArray first = "Niveau atteint :\n2\nTes r\xc3\xa9sultats :\n"
                                 "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.";
        QCOMPARE(playerFileBytes(u"Marie"_qs), first);
        QCOMPARE(shownFile(fixture), QString::fromUtf8(first).split(u'\n'));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));

        // Continuing prepares the next series directly, without the player panel, so only the
        // start button is left to click.
        click(fixture, u"continueButton"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        click(fixture, u"startButton"_qs);
        answerRight(fixture, 12);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 first + "\nNiveau 2 - nombres 1 \xc3\xa0 22 : 12 points.");
        // 12 points aren't enough to rise, so the level stays at 2.
        QCOMPARE(fixture.exercise().level(), 2);

        // Each recorded series is dated in Marie's journal, beside her file.
        const QList<QByteArray> journal = playerFileBytes(u".journal/Marie.csv"_qs).split('\n');
        // Header, two series and the empty piece after the last line feed make four. Unlike the
        // player file, the journal ends each row with a line feed.
        QCOMPARE(journal.size(), 4);
        QCOMPARE(journal[0], QByteArray("date,niveau,premier nombre,dernier nombre,points"));
        // The date comes first and changes with each run, so the rows are compared by their
        // endings: level, first number, last number, points. The date is only checked to be valid
        // ISO.
        QVERIFY(journal[1].endsWith(",1,1,17,25"));
        QVERIFY(journal[2].endsWith(",2,1,22,12"));
        QVERIFY(QDateTime::fromString(QString::fromUtf8(journal[1].split(',').first()), Qt::ISODate)
                    .isValid());
        QVERIFY(journal[3].isEmpty());
    }

    void carriageReturnsAreReadAndWrittenBackAsLineFeeds()
    {
        WindowFixture fixture;
        // Mixes CR LF pairs with a lone CR at the end. Both must count as one line end: four lines
        // are shown, the level reads as 5 and the file is written back with line feeds alone.
        writePlayerFile(u"Léa"_qs, "*_*\r\n5\r\nTes r\xc3\xa9sultats :\r\nold line\r");
        choosePlayer(fixture, u"Léa"_qs);
        QCOMPARE(fixture.exercise().level(), 5);
        QCOMPARE(shownFile(fixture).size(), 4);
        startSeries(fixture);
        answerRight(fixture, 2);
        // Changing player in the middle of a series records it, without waiting for the last tick.
        fixture.command(u"changePlayerAction"_qs)->trigger();
        QCOMPARE(playerFileBytes(u"Léa"_qs),
                 QByteArray("Niveau atteint :\n5\nTes r\xc3\xa9sultats :\nold line\n"
                            "Niveau 5 - nombres 13 \xc3\xa0 37 : 2 points."));
    }

    void storedLevelAbove16IsShownThenPlayedAs16()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        writePlayerFile(u"Max"_qs, "*_*\n20\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Max"_qs);
        // Loading keeps the stored 20 as it is, and the title shows it. The cap at 16 is applied
        // when the player clicks play, not when the file is read.
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_qs, 20));
        click(fixture, u"playButton"_qs);
        QCOMPARE(fixture.exercise().level(), 16);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_qs, 16));
        QCOMPARE(fixture.exercise().rulers(), (levels::PictureRange{0, 20}));
    }

    void badLevelLineShowsTheConversionErrorAndLoadsNobody_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << QByteArray("*_*\nabc\nx\n") << "\"abc\" is an invalid integer";
        // A file without a second line is read as if its level line were empty, so it gives the
        // same message as an empty line.
        QTest::newRow("empty file") << QByteArray() << "\"\" is an invalid integer";
        QTest::newRow("one line") << QByteArray("*_*\n") << "\"\" is an invalid integer";
        // The literal is cut after \x00 because a hex escape takes every hex digit that follows,
        // so "\x002" would be the single byte 2. QByteArrayLiteral keeps the bytes after the NUL,
        // where a plain C string would stop. The message shows the NUL as the visible sign U+2400.
        QTest::newRow("NUL") << QByteArrayLiteral("*_*\n1\x00"
                                                  "2\nx\n")
                             << "\"1\u24002\" is an invalid integer";
    }

    void badLevelLineShowsTheConversionErrorAndLoadsNobody()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        WindowFixture fixture;
        // Loads a valid player first, so the test shows that a failed load also removes the
        // previous one.
        registerAndChoose(fixture, u"Marie"_qs);
        writePlayerFile(u"Bad"_qs, content);
        choosePlayer(fixture, u"Bad"_qs);
        QCOMPARE(fixture.dialogs->errors, QStringList{message});
        QCOMPARE(shownFile(fixture).size(), 0);
        // Marie is no longer the player, and Bad was never loaded: nobody can play.
        QVERIFY(!fixture.core().player());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(1));
        QVERIFY(!isEnabled(fixture, u"playButton"_qs));
    }

    // A series prepared from the menu after a load that failed or found no file is played by
    // nobody: it is recorded nowhere, and no file is made or changed.
    void seriesWithoutALoadedPlayerIsRecordedNowhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a file whose load failed") << "Bad";
        // "Mar" is the beginning of a listed name. Were it completed or matched by its start,
        // Marie would be loaded and the series would go to her file.
        QTest::newRow("a name without a file") << "Mar";
    }

    void seriesWithoutALoadedPlayerIsRecordedNowhere()
    {
        QFETCH(QString, typed);
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_qs);
        const QByteArray damaged =
            "*_*\nabc\nTes r\xc3\xa9sultats :\nNiveau 1 - nombres 1 \xc3\xa0 17 : 9 points.";
        writePlayerFile(u"Bad"_qs, damaged);
        choosePlayer(fixture, typed);
        QVERIFY(!isEnabled(fixture, u"playButton"_qs));
        // The play button is disabled without a player, but the level command prepares a series
        // all the same. The start button is therefore clicked directly.
        fixture.command(u"nextLevelAction"_qs)->trigger();
        click(fixture, u"startButton"_qs);
        answerRight(fixture, 4);
        tickToTheEnd(fixture);
        // The list also proves that no journal folder was made. Marie's file is checked too, since
        // she was the last player loaded successfully.
        QCOMPARE(entries(), (QStringList{u"Bad"_qs, u"Marie"_qs}));
        QCOMPARE(playerFileBytes(u"Bad"_qs), damaged);
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
    }

    void seriesWithoutPointsOrPlayerIsNeverWritten()
    {
        WindowFixture fixture;
        // No player chosen: the series plays and ends, nothing is written.
        fixture.command(u"nextLevelAction"_qs)->trigger();
        fixture.command(u"nextLevelAction"_qs)->trigger();
        click(fixture, u"startButton"_qs);
        answerRight(fixture, 22);
        tickToTheEnd(fixture);
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_qs});
        QVERIFY(isShown(fixture, u"endPanel"_qs));
        // Two commands took the level from 1 to 3, and 22 points raise it to 4. Rising doesn't
        // depend on having a player; writing does.
        QCOMPARE(fixture.exercise().level(), 4);
        QCOMPARE(entries(), QStringList());

        // 0 points: nothing written, the series counts as recorded all the same.
        click(fixture, u"otherPlayerButton"_qs);
        registerAndChoose(fixture, u"Marie"_qs);
        startSeries(fixture);
        tickToTheEnd(fixture);
        QVERIFY(fixture.exercise().isRecorded());
        // Closing comes after the series has ended and counts as recorded, and it must leave the
        // file as it was at registration.
        fixture.window().close();
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        // Ending without points leaves play disabled, even though Marie's file was loaded.
        QVERIFY(!isEnabled(fixture, u"playButton"_qs));
    }

    // A player may be called "null": it is a name like any other, and their series are kept.
    void aPlayerNamedNullIsRecorded()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"null"_qs);
        startSeries(fixture);
        answerRight(fixture, 5);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"null"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 5 points."));
    }

    void seriesEndsAtTheHundredthTick_data()
    {
        // The columns are the stored level, the points scored, the level after the series and the
        // result line. 20 and 21 points stand on either side of the limit for rising.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("after");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("20 points stay")
            << 4 << 20 << 4 << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 20 points.");
        QTest::newRow("21 points rise")
            << 4 << 21 << 5 << QByteArray("Niveau 4 - nombres 8 \xc3\xa0 32 : 21 points.");
        // The level rises past the last playable one: 16 with 23 points is stored as 17. The cap
        // comes back when the next series is prepared.
        QTest::newRow("past the last level")
            << 16 << 23 << 17 << QByteArray("Niveau 16 - nombres 1 \xc3\xa0 107 : 23 points.");
    }

    void seriesEndsAtTheHundredthTick()
    {
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, after);
        QFETCH(QByteArray, line);
        WindowFixture fixture;
        writePlayerFile(u"Tom"_qs,
                        "*_*\n" + QByteArray::number(level) + "\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Tom"_qs);
        startSeries(fixture);
        QVERIFY(fixture.core().isClockRunning());
        answerRight(fixture, points);
        // Runs from 1 to 99, so the series is one tick short of its end. The checks that follow
        // show that the clock still runs and no message has appeared; the single tick after them
        // must end everything.
        for (int tick = 1; tick < 100; ++tick)
            fixture.core().tick();
        QCOMPARE(fixture.exercise().ticks(), 99);
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(fixture.dialogs->messages.isEmpty());
        fixture.core().tick();
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(!fixture.answerBox()->isEnabled());
        QVERIFY(!isEnabled(fixture, u"checkButton"_qs));
        QVERIFY(isShown(fixture, u"endPanel"_qs));
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_qs});
        QCOMPARE(fixture.exercise().level(), after);
        // The file takes the raised level without a cap, so the last row stores 17.
        QCOMPARE(playerFileBytes(u"Tom"_qs), "Niveau atteint :\n" + QByteArray::number(after) +
                                                 "\nTes r\xc3\xa9sultats :\n" + line);
        click(fixture, u"continueButton"_qs);
        // Continuing prepares a playable level: 17 becomes min(17, 16) = 16, in the exercise and
        // in the title. The score returns to 0 and the end panel goes away.
        QCOMPARE(fixture.exercise().level(), std::min(after, 16));
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_qs, std::min(after, 16)));
        QCOMPARE(fixture.exercise().score(), 0);
        QVERIFY(!isShown(fixture, u"endPanel"_qs));
    }

    void startButtonShowsItsPressedGlyph()
    {
        WindowFixture fixture;
        // Brings up the start button without needing a player.
        fixture.command(u"nextLevelAction"_qs)->trigger();
        auto* start = fixture.find<QPushButton>(u"startButton"_qs);
        // Converts to QImage because images can be compared by content, which shows whether the
        // glyph really changed.
        const auto glyph = [start] { return start->icon().pixmap(200, 100).toImage(); };
        const QImage resting = glyph();
        // Any button shows the pressed glyph; only a left click starts the series.
        QTest::mousePress(start, Qt::RightButton);
        QVERIFY(glyph() != resting);
        QTest::mouseRelease(start, Qt::RightButton);
        QCOMPARE(glyph(), resting);
        QVERIFY(!start->isHidden());
        QVERIFY(!fixture.exercise().isQuestionOpen());
        QTest::mousePress(start, Qt::LeftButton);
        QVERIFY(glyph() != resting);
        QTest::mouseRelease(start, Qt::LeftButton);
        // The glyph must return to its resting state even though the same release hides the
        // button, or the next series would show it pressed.
        QCOMPARE(glyph(), resting);
        QVERIFY(start->isHidden());
        QVERIFY(isEnabled(fixture, u"checkButton"_qs));
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(fixture.exercise().isQuestionOpen());
    }

    void levelCommandsRecordTheSeriesLeft()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_qs, "*_*\n7\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Tom"_qs);
        startSeries(fixture);
        answerRight(fixture, 5);
        // Leaves the series while it's running. The result line must name level 7, the one played,
        // while the level line takes 8 from the command: 5 points alone wouldn't have raised it.
        fixture.command(u"nextLevelAction"_qs)->trigger();
        QCOMPARE(fixture.exercise().level(), 8);
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n8\nTes r\xc3\xa9sultats :\n"
                            "Niveau 7 - nombres 18 \xc3\xa0 47 : 5 points."));
        QVERIFY(fixture.exercise().question().rulerStart <= 33);
        QVERIFY(isShown(fixture, u"startButton"_qs));
        // A question for the new level is ready, but it opens only with the start button.
        QVERIFY(!fixture.exercise().isQuestionOpen());

        // Without points the level moves on screen only.
        const QByteArray stored = playerFileBytes(u"Tom"_qs);
        fixture.command(u"previousLevelAction"_qs)->trigger();
        // The screen goes back to 7 while the file keeps 8. A level command reaches the file only
        // along with a series that has points.
        QCOMPARE(fixture.exercise().level(), 7);
        QCOMPARE(playerFileBytes(u"Tom"_qs), stored);
    }

    void levelCommandsStopAtTheirBounds()
    {
        WindowFixture fixture;
        fixture.command(u"previousLevelAction"_qs)->trigger();
        QCOMPARE(fixture.exercise().level(), 1);
        QVERIFY(isShown(fixture, u"playerPanel"_qs));
        // At level 1 the command does nothing: the player panel stays and no series is prepared.
        // The ruler start still at 0 is the sign of that, and it's no longer 0 once the next
        // command prepares one.
        QCOMPARE(fixture.exercise().question().rulerStart, 0);

        // Before any player: the level rises and a series is prepared, nothing is written.
        fixture.command(u"nextLevelAction"_qs)->trigger();
        QCOMPARE(fixture.exercise().level(), 2);
        QVERIFY(!isShown(fixture, u"playerPanel"_qs));
        QVERIFY(isShown(fixture, u"startButton"_qs));
        QVERIFY(fixture.exercise().question().rulerStart != 0);

        // Fourteen commands, from level 2 up to 16.
        for (int level = 3; level <= 16; ++level)
            fixture.command(u"nextLevelAction"_qs)->trigger();
        QCOMPARE(fixture.exercise().level(), 16);
        const int rulerStart = fixture.exercise().question().rulerStart;
        const QString shown = fixture.answerBox()->text();
        fixture.command(u"nextLevelAction"_qs)->trigger();
        QCOMPARE(fixture.exercise().level(), 16);
        // At the top the command must leave the prepared question alone. A new one could happen to
        // have the same ruler start, so the answer box is compared as well.
        QCOMPARE(fixture.exercise().question().rulerStart, rulerStart);
        QCOMPARE(fixture.answerBox()->text(), shown);
        QCOMPARE(entries(), QStringList());
    }

    void changingPlayerRecordsAndReturnsToTheChoice()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_qs, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Tom"_qs);
        startSeries(fixture);
        answerRight(fixture, 25);
        fixture.command(u"changePlayerAction"_qs)->trigger();
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(!fixture.answerBox()->isEnabled());
        QVERIFY(!isEnabled(fixture, u"checkButton"_qs));
        // 25 points raise level 3 to 4 although the series was cut short, so leaving early follows
        // the same rule for rising as reaching the last tick.
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n4\nTes r\xc3\xa9sultats :\n"
                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points."));
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_qs, 4));
        // Tom stays loaded after his series is recorded, so he can play again at once. The next
        // test shows the opposite when there are no points.
        QVERIFY(isEnabled(fixture, u"playButton"_qs));
        QVERIFY(isShown(fixture, u"playerPanel"_qs));
        QVERIFY(!isShown(fixture, u"startButton"_qs));

        // After a series that ended: nothing more is written, the end panel stays beneath.
        startSeries(fixture);
        answerRight(fixture, 2);
        tickToTheEnd(fixture);
        const QByteArray ended = playerFileBytes(u"Tom"_qs);
        fixture.command(u"changePlayerAction"_qs)->trigger();
        // The series was recorded at its last tick. Recording it again here would add a second,
        // identical line.
        QCOMPARE(playerFileBytes(u"Tom"_qs), ended);
        QVERIFY(isShown(fixture, u"endPanel"_qs));
        QVERIFY(isShown(fixture, u"playerPanel"_qs));
        // Calls the button's own click(), which acts without a mouse event, so it doesn't matter
        // that the player panel is shown over the end panel.
        fixture.find<QPushButton>(u"otherPlayerButton"_qs)->click();
        QVERIFY(!isShown(fixture, u"endPanel"_qs));
        QVERIFY(isShown(fixture, u"playerPanel"_qs));
        QVERIFY(isEnabled(fixture, u"playButton"_qs));
    }

    void changingPlayerWithoutPointsLeavesJouerDisabled()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_qs);
        // Prepares a series but never starts it, so there are no points to record when the player
        // is changed.
        click(fixture, u"playButton"_qs);
        fixture.command(u"changePlayerAction"_qs)->trigger();
        QCOMPARE(playerFileBytes(u"Marie"_qs), marieCreated);
        QVERIFY(!isEnabled(fixture, u"playButton"_qs));
        QVERIFY(isShown(fixture, u"playerPanel"_qs));
        QVERIFY(!isShown(fixture, u"startButton"_qs));
    }

    void raisingTheLargestLevelDoesNotOverflow()
    {
        WindowFixture fixture;
        const int largest = std::numeric_limits<int>::max();
        // The file stops after the level line: loading doesn't require the results heading.
        writePlayerFile(u"Max"_qs, "*_*\n" + QByteArray::number(largest) + "\n");
        choosePlayer(fixture, u"Max"_qs);
        QCOMPARE(fixture.exercise().level(), largest);
        // An ended series of 21 points at that level.
        startSeries(fixture);
        answerRight(fixture, 21);
        tickToTheEnd(fixture);
        fixture.command(u"changePlayerAction"_qs)->trigger();
        // The level is brought down to 16 before it's raised, giving 16 + 1 = 17. Adding 1 to the
        // stored 2147483647 would overflow a signed int, which is undefined behaviour. The change
        // of player afterwards doesn't raise it a second time.
        QCOMPARE(fixture.exercise().level(), 17);
    }
};

// Supplies main() with the application object that widgets need. The .moc include must stay after
// the class, because a Q_OBJECT class defined in a .cpp file gets its generated code that way.
QTEST_MAIN(PlayersSeriesTest)
#include "test_players_series.moc"
