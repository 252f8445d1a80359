// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sessions about the series: played to the end and the level raised, continued, left by
// a level command or a change of player, and quitted from the menu.

#include "core/storage/mistakes.h"
#include "tests/golden_files.h"
#include "tests/played_session.h"

#include <QLabel>

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Drives the main window the way a child would and compares what it shows with the exact bytes of
// the players' files. A session goes through a fixed order: choose a player, press play to get the
// demonstration, press start to run the clock, then answer questions. A series that has points is
// written to the player's file when it is left, whether by the clock, a level command, a change of
// player or quitting; until then the file keeps its old bytes. Each test builds its own
// PlayedSession and follows Marie or Léo, while the other child's file serves as a witness that
// must not change.
const QString endOfSeries = u"Bravo ! C'est fini pour cette fois."_s;
// The two colours are compared at a single pixel: background before the series starts, bar colour
// once its time has run out.
const QColor gaugeBackground(170, 16, 170);
const QColor timeBar(0, 255, 0);
// A point low in the time bar, away from the score written across the middle of the gauge.
const QPoint lowInTheBar(10, 465);

} // namespace

// The test slots rely on the order of their steps, since each one checks the state left by the
// step before it.
class SessionSeriesTest : public QObject {
    Q_OBJECT

private slots:
    // Counts 21 points as 1 + 9 + 11 right answers, with wrong ones mixed in that must cost
    // nothing, then lets the clock run out and checks the screen, the player file and the recorded
    // answers.
    void aSeriesOfTwentyOnePointsRaisesTheLevel()
    {
        PlayedSession session;
        MainWindow& window = session.window();
        PLAY(showActive(session.window()));
        PLAY(session.registerNewPlayer(u"Marie"_s));
        PLAY(session.registerNewPlayer(u"Léo"_s));
        // Léo was registered last, so Marie has to be chosen again before her series can be
        // played.
        PLAY(session.chooseRegistered(u"Marie"_s));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
        QCOMPARE(shownFile(session), seriesShown(golden::registeredFile));

        PLAY(click(session, layout::playButton.name));
        PLAY(session.checkDemonstration(u"Marie"_s, 1));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);
        // Enter checks nothing while the demonstration is shown.
        QLineEdit* answerBox = session.answerBox();
        // The text is kept because the box is not empty during the demonstration: Enter must
        // neither clear it nor count it as an answer.
        const QString demonstration = answerBox->text();
        QTest::keyClick(answerBox, Qt::Key_Return);
        QCOMPARE(answerBox->text(), demonstration);
        QCOMPARE(session.exercise().score(), 0);
        QCOMPARE(session.answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(session, layout::wrongMark.name));

        PLAY(session.pressStart());
        // A leading zero is wrong, and so is another number; the question waits.
        QList<int> misread;
        // If the target is 7, this types "07": refused on screen, yet not added to misread,
        // because the recorded answers must not list it as a misreading.
        PLAY(session.answerWrong(u'0' + QString::number(session.target()), Confirm::EnterKey));
        // Read before the right answer is given, as the target changes with the next question. For
        // a target of 7, the pair expected later is asked 7, typed 8.
        misread.append(session.target());
        PLAY(session.answerWrong(QString::number(session.target() + 1), Confirm::VerifyButton));
        PLAY(session.readAndAnswer(Confirm::EnterKey));
        PLAY(session.scorePoints(9));
        misread.append(session.target());
        PLAY(session.answerWrong(QString::number(session.target() + 1), Confirm::EnterKey));
        PLAY(session.scorePoints(11));
        misread.append(session.target());
        // This last question is left open and marked wrong on purpose, so that the clock runs out
        // while the mark is on screen.
        PLAY(session.answerWrong(QString::number(session.target() + 1), Confirm::EnterKey));
        QCOMPARE(session.exercise().score(), 21);
        QVERIFY(!isShown(session, layout::endPanel.name));
        // Nothing is written while the series is running, even with 21 points scored.
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);

        PLAY(session.tickThroughTheSeries());
        // The question closed with the series: no "NON" stays beside "Bravo".
        QVERIFY(!isShown(session, layout::wrongMark.name));
        // Comparing the whole list also proves that no other message appeared since the session
        // was opened.
        QCOMPARE(session.dialogs->messages, QStringList{endOfSeries});
        QVERIFY(isShown(session, layout::endPanel.name));
        PLAY(checkReachable(session, session.button(layout::continueButton.name)));
        QVERIFY(!answerBox->isEnabled());
        QVERIFY(!session.button(layout::checkButton.name)->isEnabled());
        QCOMPARE(session.gaugeColourAt(lowInTheBar), timeBar);
        QCOMPARE(session.exercise().level(), 2);
        // The head already carries the new level, 2, while the line names the level that was
        // played, 1. There is no newline after the last line.
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 (golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 21 points."));
        QCOMPARE(session.find<QLabel>(layout::endPoints.name)->text(),
                 u"Tu as marqué 21 points."_s);
        QCOMPARE(session.find<QLabel>(layout::endMeaning.name)->text(),
                 u"Tu passes au niveau 2 !"_s);
        QCOMPARE(shownFile(session), QStringList{u"Niveau 1 - nombres 1 à 17 : 21 points."_s});
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));
        QCOMPARE(session.chooser()->currentText(), u"Marie"_s);
        QCOMPARE(playerFileBytes(u"Léo"_s), golden::registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));

        // Beside the journal, the series' answers: the three misreadings (the leading zero read
        // the ruler right), one tick off each, and the time of each right answer.
        const mistakes::Reading answers = mistakes::read(playersFolder, u"Marie"_s);
        QVERIFY(!answers.problem);
        // The sizes are checked before any element is read: a failed QCOMPARE returns from the
        // test, so first() and the indexes below never reach past the end of a list.
        QCOMPARE(answers.series.size(), 1);
        const mistakes::SeriesAnswers& series = answers.series.first();
        QCOMPARE(series.level, 1);
        QCOMPARE(series.rightTenths.size(), 21);
        QCOMPARE(series.wrong.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Four wrong answers were typed but three are expected here, in the order they were
            // given.
            QCOMPARE(series.wrong[i].asked, misread[i]);
            QCOMPARE(series.wrong[i].typed, misread[i] + 1);
        }
    }

    // Plays one full series, continues at the level it earned, then changes player with 3 points
    // on the clock, which must stop the clock and record those points.
    void continuingThenChangingPlayerMidSeries()
    {
        PlayedSession session;
        MainWindow& window = session.window();
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.chooseRegistered(u"Marie"_s));
        PLAY(session.playWholeSeries(21));
        // Kept as a prefix: the next series must be added after these bytes without altering them.
        const QByteArray firstSeries =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 21 points.";
        QCOMPARE(playerFileBytes(u"Marie"_s), firstSeries);

        PLAY(click(session, layout::continueButton.name));
        QVERIFY(!isShown(session, layout::endPanel.name));
        PLAY(session.checkDemonstration(u"Marie"_s, 2));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(3));
        QVERIFY(session.core().isClockRunning());
        PLAY(session.choose(u"Changer de joueur"_s));
        QVERIFY(!session.core().isClockRunning());
        QVERIFY(!session.answerBox()->isEnabled());
        QVERIFY(!session.button(layout::checkButton.name)->isEnabled());
        // The head still says 2, since the second series was left at that level. The newline comes
        // before the new line, because the file does not end with one.
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 firstSeries + QByteArrayLiteral("\nNiveau 2 - nombres 1 à 22 : 3 points."));
        // The next child finds an empty choice; Marie chosen again finds her series.
        QCOMPARE(shownFile(session), QStringList());
        QVERIFY(isShown(session, layout::playerPanel.name));
        QVERIFY(!isShown(session, layout::startButton.name));
        QVERIFY(!isShown(session, layout::endPanel.name));
        QVERIFY(!session.button(layout::playButton.name)->isEnabled());
        PLAY(session.chooseRegistered(u"Marie"_s));
        // The screen lists the newest series first, the reverse of the order in the file.
        QCOMPARE(shownFile(session), (QStringList{u"Niveau 2 - nombres 1 à 22 : 3 points."_s,
                                                  u"Niveau 1 - nombres 1 à 17 : 21 points."_s}));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));
        PLAY(checkReachable(session, session.button(layout::playButton.name)));
        PLAY(session.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));
    }

    // Qt Test runs the test of the same name once per row, and each column name and type must
    // match a QFETCH there. The last column holds the exact bytes expected in Léo's file after the
    // command.
    void levelCommandsRecordTheSeriesBeingLeft_data()
    {
        QTest::addColumn<int>("startLevel");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("file");
        // Without points the file keeps its registered bytes, so the level moves on screen only.
        QTest::newRow("next without points") << 1 << 0 << nextLevel << 2 << golden::registeredFile;
        QTest::newRow("next with points")
            << 1 << 4 << nextLevel << 2
            << (golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 4 points.");
        QTest::newRow("next from level 7")
            << 7 << 5 << nextLevel << 8
            << (golden::recordedHead(8) + "Niveau 7 - nombres 18 à 47 : 5 points.");
        // At either end of the table the level cannot move: the 3 points stay in the running
        // series and are not written.
        QTest::newRow("next at level 16") << 16 << 3 << nextLevel << 16 << golden::registeredFile;
        QTest::newRow("previous without points")
            << 3 << 0 << previousLevel << 2 << golden::registeredFile;
        // Going down from 3 to 2 with 2 points stores 2 in the head, while the line keeps level 3,
        // where the points were scored.
        QTest::newRow("previous with points")
            << 3 << 2 << previousLevel << 2
            << (golden::recordedHead(2) + "Niveau 3 - nombres 3 à 27 : 2 points.");
        QTest::newRow("previous at level 1")
            << 1 << 3 << previousLevel << 1 << golden::registeredFile;
    }

    // A row whose level equals its startLevel expects the command to do nothing and the series to
    // go on; the other rows expect the series to be recorded and the next level's demonstration
    // shown.
    void levelCommandsRecordTheSeriesBeingLeft()
    {
        QFETCH(int, startLevel);
        QFETCH(int, points);
        QFETCH(QString, command);
        QFETCH(int, level);
        QFETCH(QByteArray, file);
        PlayedSession session;
        MainWindow& window = session.window();
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.chooseRegistered(u"Léo"_s));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_s, 1));
        PLAY(click(session, layout::playButton.name));
        // Climbing before any point is scored records nothing.
        for (int climbed = 1; climbed < startLevel; ++climbed)
            PLAY(session.choose(nextLevel));
        PLAY(session.checkDemonstration(u"Léo"_s, startLevel));
        QCOMPARE(playerFileBytes(u"Léo"_s), golden::registeredFile);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(points));
        // Target and pointer are noted before the command, so that a question silently replaced at
        // the bound would show.
        const int target = session.target();
        const int pointer = session.pointer()->x();
        if (level == startLevel) {
            // At its bound the command is disabled, and choosing it anyway does nothing.
            QAction* bound = session.menuCommand(command);
            QVERIFY(!bound->isEnabled());
            bound->trigger();
        } else {
            PLAY(session.choose(command));
        }

        QCOMPARE(session.exercise().level(), level);
        QCOMPARE(playerFileBytes(u"Léo"_s), file);
        QCOMPARE(shownFile(session), seriesShown(file));
        if (level == startLevel) {
            // The series goes on.
            QVERIFY(session.core().isClockRunning());
            QCOMPARE(session.exercise().score(), points);
            QVERIFY(session.exercise().isQuestionOpen());
            QCOMPARE(session.target(), target);
            QCOMPARE(session.pointer()->x(), pointer);
            QVERIFY(!isShown(session, layout::startButton.name));
            QVERIFY(session.answerBox()->isEnabled());
            QVERIFY(session.button(layout::checkButton.name)->isEnabled());
            QCOMPARE(window.windowTitle(), captionFor(u"Léo"_s, startLevel));
        } else {
            // The new level waits at its demonstration; its clock does not start by itself.
            PLAY(session.checkDemonstration(u"Léo"_s, level));
        }
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));
    }

    // Checks that a series is recorded once only, whichever way out follows: first leaving after a
    // series has ended, then quitting during another.
    void leavingAfterTheEndThenQuittingMidSeries()
    {
        PlayedSession session;
        MainWindow& window = session.window();
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.chooseRegistered(u"Léo"_s));
        PLAY(session.playWholeSeries(5));
        const QByteArray ended = golden::recordedHead(1) + "Niveau 1 - nombres 1 à 17 : 5 points.";
        QCOMPARE(playerFileBytes(u"Léo"_s), ended);
        // Five points are not enough to pass, so the level and the head both stay at 1.
        QCOMPARE(session.exercise().level(), 1);

        // "Autre joueur" records nothing more and leaves an empty choice for the next child.
        PLAY(click(session, layout::otherPlayerButton.name));
        QVERIFY(!isShown(session, layout::endPanel.name));
        QVERIFY(isShown(session, layout::playerPanel.name));
        QCOMPARE(session.chooser()->currentText(), u"Qui joue ?"_s);
        QCOMPARE(shownFile(session), QStringList());
        QCOMPARE(window.windowTitle(), captionWithoutPlayer(1));
        QCOMPARE(playerFileBytes(u"Léo"_s), ended);
        QCOMPARE(session.dialogs->messages, QStringList{endOfSeries});

        // Léo chosen again plays on; "Quitter" in the menu records the series on screen once.
        PLAY(session.chooseRegistered(u"Léo"_s));
        QCOMPARE(shownFile(session), seriesShown(ended));
        PLAY(click(session, layout::playButton.name));
        PLAY(session.checkDemonstration(u"Léo"_s, 1));
        PLAY(session.pressStart());
        PLAY(session.scorePoints(2));
        const QByteArray quitted =
            ended + QByteArrayLiteral("\nNiveau 1 - nombres 1 à 17 : 2 points.");
        QAction* quit = session.menuCommand(u"Quitter"_s);
        QVERIFY(quit);
        // Queued rather than called directly, because a quit requested before exec() has started
        // would not end the loop.
        QTimer::singleShot(0, quit, &QAction::trigger);
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        // A watchdog: if "Quitter" fails to end the loop, this exits with a failure code, so the
        // comparison below fails instead of the test hanging.
        connect(&stillRunning, &QTimer::timeout, &stillRunning,
                [] { QCoreApplication::exit(EXIT_FAILURE); });
        stillRunning.start(WindowFixture::folderAtMost);
        QCOMPARE(QCoreApplication::exec(), EXIT_SUCCESS);
        QCOMPARE(playerFileBytes(u"Léo"_s), quitted);

        // "Quitter" closes the window, as every way out does; closing it again writes nothing
        // more.
        QVERIFY(!window.isVisible());
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCOMPARE(playerFileBytes(u"Léo"_s), quitted);
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SessionSeriesTest)
#include "test_session_series.moc"
