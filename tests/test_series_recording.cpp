// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Series at the window and what they leave in the player file: the timed series, the start
// button, the level commands and the change of player; nothing written for nobody.

#include "core/storage/player_file.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <limits>

class SeriesRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void seriesAreAppendedToThePlayerFile()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        registerAndChoose(fixture, u"Marie"_s);
        QCOMPARE(fixture.exercise().level(), 1);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));

        startSeries(fixture);
        answerRight(fixture, 25);
        tickToTheEnd(fixture);
        const QByteArray first =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.";
        QCOMPARE(playerFileBytes(u"Marie"_s), first);
        QCOMPARE(shownFile(fixture), QStringList{u"Niveau 1 - nombres 1 à 17 : 25 points."_s});
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));

        click(fixture, layout::continueButton.name);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));
        click(fixture, layout::startButton.name);
        answerRight(fixture, 12);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 first + "\nNiveau 2 - nombres 1 \xc3\xa0 22 : 12 points.");
        QCOMPARE(fixture.exercise().level(), 2);

        // Each recorded series is dated in Marie's journal, beside her file.
        const QList<QByteArray> journal = playerFileBytes(u".journal/Marie.csv"_s).split('\n');
        QCOMPARE(journal.size(), 4);
        QCOMPARE(journal[0],
                 QByteArray("date,niveau,premier nombre,dernier nombre,points,ligne,fin,secondes"));
        // Each names the line of the file that records its series, and how it ended.
        QVERIFY(journal[1].endsWith(",1,1,17,25,4,complete,80"));
        QVERIFY(journal[2].endsWith(",2,1,22,12,5,complete,80"));
        QVERIFY(QDateTime::fromString(QString::fromUtf8(journal[1].split(',').first()), Qt::ISODate)
                    .isValid());
        QVERIFY(journal[3].isEmpty());
    }

    // The series clock records the series at its end, outside any command: a file that cannot be
    // written by then (frozen during the series, a share gone) is told after "Bravo", Tikomar
    // goes on, and the series is recorded with the next one.
    void theClocksRecordingFailingIsToldAndTheSeriesKept()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        startSeries(fixture);
        answerRight(fixture, 5);
        QVERIFY(setPermissions(playersFolder + u"Marie"_s, 0444));
        tickToTheEnd(fixture);
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_s});
        QCOMPARE(fixture.dialogs->errors,
                 QStringList{u"Impossible d'enregistrer le fichier « ./Eleves/TALUG1/Marie » : le "
                             u"fichier est en lecture seule.\n\nLa série est gardée : Tikomar "
                             u"l'enregistrera avec la prochaine."_s});
        QVERIFY(isShown(fixture, u"endPanel"_s));
        QVERIFY(isShown(fixture, u"continueButton"_s));

        QVERIFY(setPermissions(playersFolder + u"Marie"_s, 0644));
        click(fixture, u"continueButton"_s);
        click(fixture, u"startButton"_s);
        answerRight(fixture, 6);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 5 points.\n"
                                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 6 points."));
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        // Both series, the newest first.
        QCOMPARE(shownFile(fixture).size(), 2);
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
        registerAndChoose(fixture, u"Marie"_s);
        const QByteArray damaged =
            "*_*\nabc\nTes r\xc3\xa9sultats :\nNiveau 1 - nombres 1 \xc3\xa0 17 : 9 points.";
        writePlayerFile(u"Bad"_s, damaged);
        choosePlayer(fixture, typed);
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 4);
        tickToTheEnd(fixture);
        QCOMPARE(entries(), (QStringList{u"Bad"_s, u"Marie"_s}));
        QCOMPARE(playerFileBytes(u"Bad"_s), damaged);
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
    }

    void seriesWithoutPointsOrPlayerIsNeverWritten()
    {
        WindowFixture fixture;
        // No player chosen: the series plays and ends, nothing is written.
        fixture.trigger(layout::nextLevelAction.name);
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 22);
        tickToTheEnd(fixture);
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_s});
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QCOMPARE(fixture.exercise().level(), 4);
        QCOMPARE(entries(), QStringList());

        // 0 points: nothing written, the series counts as recorded all the same.
        click(fixture, layout::otherPlayerButton.name);
        registerAndChoose(fixture, u"Marie"_s);
        startSeries(fixture);
        tickToTheEnd(fixture);
        QVERIFY(fixture.exercise().isRecorded());
        fixture.window().close();
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
    }

    // A player may be called "null": it is a name like any other, and their series are kept.
    void aPlayerNamedNullIsRecorded()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"null"_s);
        startSeries(fixture);
        answerRight(fixture, 5);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"null"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 5 points."));
    }

    void seriesEndsAtTheHundredthTick_data()
    {
        QTest::addColumn<int>("level");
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
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, after);
        QFETCH(QByteArray, line);
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(level));
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        QVERIFY(fixture.core().isClockRunning());
        answerRight(fixture, points);
        for (int tick = 1; tick < 100; ++tick)
            fixture.core().tick();
        QCOMPARE(fixture.exercise().ticks(), 99);
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(fixture.dialogs->messages.isEmpty());
        fixture.core().tick();
        fixture.waitForFolder();
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(!fixture.answerBox()->isEnabled());
        QVERIFY(!isEnabled(fixture, layout::checkButton.name));
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_s});
        QCOMPARE(fixture.exercise().level(), after);
        QCOMPARE(playerFileBytes(u"Tom"_s), golden::recordedHead(after) + line);
        click(fixture, layout::continueButton.name);
        QCOMPARE(fixture.exercise().level(), std::min(after, 16));
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, std::min(after, 16)));
        QCOMPARE(fixture.exercise().score(), 0);
        QVERIFY(!isShown(fixture, layout::endPanel.name));
    }

    void startButtonShowsItsPressedGlyph()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        auto* start = fixture.find<QPushButton>(layout::startButton.name);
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
        QCOMPARE(glyph(), resting);
        QVERIFY(start->isHidden());
        QVERIFY(isEnabled(fixture, layout::checkButton.name));
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(fixture.exercise().isQuestionOpen());
    }

    void levelCommandsRecordTheSeriesLeft()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(7));
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        answerRight(fixture, 5);
        fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 8);
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 (golden::recordedHead(8) + "Niveau 7 - nombres 18 \xc3\xa0 47 : 5 points."));
        QVERIFY(fixture.exercise().question().rulerStart <= 33);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QVERIFY(!fixture.exercise().isQuestionOpen());

        // Without points the level moves on screen only.
        const QByteArray stored = playerFileBytes(u"Tom"_s);
        fixture.trigger(layout::previousLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 7);
        QCOMPARE(playerFileBytes(u"Tom"_s), stored);
    }

    void levelCommandsStopAtTheirBounds()
    {
        WindowFixture fixture;
        fixture.trigger(layout::previousLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 1);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QCOMPARE(fixture.exercise().question().rulerStart, 0);

        // Before any player: the level rises and a series is prepared, nothing is written.
        fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 2);
        QVERIFY(!isShown(fixture, layout::playerPanel.name));
        QVERIFY(isShown(fixture, layout::startButton.name));
        QVERIFY(fixture.exercise().question().rulerStart != 0);

        for (int level = 3; level <= 16; ++level)
            fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 16);
        const int rulerStart = fixture.exercise().question().rulerStart;
        const QString shown = fixture.answerBox()->text();
        fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 16);
        QCOMPARE(fixture.exercise().question().rulerStart, rulerStart);
        QCOMPARE(fixture.answerBox()->text(), shown);
        QCOMPARE(entries(), QStringList());
    }

    void changingPlayerRecordsAndReturnsToTheChoice()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(3));
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        answerRight(fixture, 25);
        fixture.trigger(layout::changePlayerAction.name);
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(!fixture.answerBox()->isEnabled());
        QVERIFY(!isEnabled(fixture, layout::checkButton.name));
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 (golden::recordedHead(4) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points."));
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, 4));
        QVERIFY(isEnabled(fixture, layout::playButton.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(!isShown(fixture, layout::startButton.name));

        // After a series that ended: nothing more is written, the end panel stays beneath.
        startSeries(fixture);
        answerRight(fixture, 2);
        tickToTheEnd(fixture);
        const QByteArray ended = playerFileBytes(u"Tom"_s);
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(playerFileBytes(u"Tom"_s), ended);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        fixture.find<QPushButton>(layout::otherPlayerButton.name)->click();
        QVERIFY(!isShown(fixture, layout::endPanel.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(isEnabled(fixture, layout::playButton.name));
    }

    void changingPlayerWithoutPointsLeavesJouerDisabled()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        click(fixture, layout::playButton.name);
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(!isShown(fixture, layout::startButton.name));
    }

    // The file loaded was a player's; by the series' end it has more lines than a player file may
    // have, and the recording keeps them all. The list shows the newest, never more rows than a
    // player file may have lines, so that it never holds up the child.
    void aFileGrownPastThePlayersBoundShowsItsNewestLines()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredFile);
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        answerRight(fixture, 3);
        const QByteArray grown =
            "*_*\n1\nTes r\xc3\xa9sultats :" + QByteArray(playerfile::maxLines + 1, '\n');
        writePlayerFile(u"Tom"_s, grown);
        tickToTheEnd(fixture);
        QCOMPARE(playerFileBytes(u"Tom"_s), "Niveau atteint :\n1" + grown.sliced(5) +
                                                "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.");
        const QAbstractItemModel* list =
            fixture.find<QListView>(layout::playerFileView.name)->model();
        QCOMPARE(list->rowCount(), playerfile::maxLines);
        QCOMPARE(list->index(0, 0).data().toString(), u"Niveau 1 - nombres 1 à 17 : 3 points."_s);
        QCOMPARE(list->index(1, 0).data().toString(), QString());
    }

    void raisingTheLargestLevelDoesNotOverflow()
    {
        WindowFixture fixture;
        const int largest = std::numeric_limits<int>::max();
        writePlayerFile(u"Max"_s, "*_*\n" + QByteArray::number(largest) + "\n");
        choosePlayer(fixture, u"Max"_s);
        QCOMPARE(fixture.exercise().level(), largest);
        // An ended series of 21 points at that level, played as the last one: its rise ends at
        // 17, which lowers nothing, and the file keeps its level.
        startSeries(fixture);
        answerRight(fixture, 21);
        tickToTheEnd(fixture);
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(fixture.exercise().level(), largest);
        QCOMPARE(playerFileBytes(u"Max"_s),
                 "Niveau atteint :\n" + QByteArray::number(largest) +
                     "\nNiveau 16 - nombres 1 \xc3\xa0 107 : 21 points.");
    }
};

QTEST_MAIN(SeriesRecordingTest)
#include "test_series_recording.moc"
