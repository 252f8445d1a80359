// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Series at the window as the child sees them end: by the clock, without a player, at the last
// level, with a recording that fails, by the level commands and by a change of player.

#include "core/storage/player_file.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

class SeriesRecordingTest : public QObject {
    Q_OBJECT

private slots:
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
                 QStringList{u"Impossible d'enregistrer le fichier « %1 » : le fichier est en "
                             u"lecture seule.\n\nLa série est gardée : Tikomar l'enregistrera "
                             u"avec la prochaine."_s.arg(shownPlayerFile(u"Marie"_s))});
        QVERIFY(isShown(fixture, u"endPanel"_s));
        QVERIFY(isShown(fixture, u"continueButton"_s));

        QVERIFY(setPermissions(playersFolder + u"Marie"_s, 0644));
        click(fixture, u"continueButton"_s);
        click(fixture, u"startButton"_s);
        answerRight(fixture, 6);
        tickToTheEnd(fixture);
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        // Both series, the newest first.
        QCOMPARE(shownFile(fixture), (QStringList{u"Niveau 1 - nombres 1 à 17 : 6 points."_s,
                                                  u"Niveau 1 - nombres 1 à 17 : 5 points."_s}));
    }

    // Without a player the series plays and ends all the same, with its "Bravo" and its panel.
    void aSeriesWithoutAPlayerPlaysToItsEnd()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(3));
        click(fixture, layout::startButton.name);
        answerRight(fixture, 22);
        for (int tick = 1; tick < 100; ++tick)
            fixture.core().tick();
        QVERIFY(fixture.dialogs->messages.isEmpty());
        QVERIFY(!isShown(fixture, layout::endPanel.name));
        fixture.core().tick();
        fixture.waitForFolder();
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_s});
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QVERIFY(!fixture.answerBox()->isEnabled());
        QVERIFY(!isEnabled(fixture, layout::checkButton.name));
        QCOMPARE(entries(), QStringList());
    }

    // After the last level won, "Continuer" plays the last level again, and the caption says so.
    void theLastLevelWonPlaysOnAtTheLastLevel()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(16));
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        answerRight(fixture, 23);
        tickToTheEnd(fixture);
        click(fixture, layout::continueButton.name);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, 16));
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
        // The next child finds nobody chosen; Tom chosen again plays at the level he earned.
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(!isShown(fixture, layout::startButton.name));
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(4));
        choosePlayer(fixture, u"Tom"_s);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, 4));
        QVERIFY(isEnabled(fixture, layout::playButton.name));

        // After a series that ended, the end panel stays beneath the player choice.
        startSeries(fixture);
        answerRight(fixture, 2);
        tickToTheEnd(fixture);
        fixture.trigger(layout::changePlayerAction.name);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        fixture.find<QPushButton>(layout::otherPlayerButton.name)->click();
        QVERIFY(!isShown(fixture, layout::endPanel.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
    }

    void changingPlayerWithoutPointsLeavesJouerDisabled()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        click(fixture, layout::playButton.name);
        fixture.trigger(layout::changePlayerAction.name);
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(!isShown(fixture, layout::startButton.name));
    }

    // The file loaded was a player's; by the series' end it has more lines than a player file may
    // have. The list shows the newest, never more rows than a player file may have lines, so that
    // it never holds up the child.
    void aFileGrownPastThePlayersBoundShowsItsNewestLines()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredFile);
        choosePlayer(fixture, u"Tom"_s);
        startSeries(fixture);
        answerRight(fixture, 3);
        writePlayerFile(u"Tom"_s, golden::registeredFile + QByteArray(playerfile::maxLines, '\n'));
        tickToTheEnd(fixture);
        const QAbstractItemModel* list =
            fixture.find<QListView>(layout::playerFileView.name)->model();
        QCOMPARE(list->rowCount(), playerfile::maxLines);
        QCOMPARE(list->index(0, 0).data().toString(), u"Niveau 1 - nombres 1 à 17 : 3 points."_s);
        QCOMPARE(list->index(1, 0).data().toString(), QString());
    }
};

QTEST_MAIN(SeriesRecordingTest)
#include "test_series_recording.moc"
