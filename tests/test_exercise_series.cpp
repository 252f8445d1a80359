// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a series runs without a window: the demonstration, which answers are right, the hundred
// ticks to its end, the level rise once per series and the result it records.

#include "core/rules/answers.h"
#include "core/rules/exercise.h"
#include "tests/seeded_exercise.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Drives Exercise through a series by hand, with calls in place of the clock and the answer box.
// prepareSeries puts it in the demonstration, startSeries opens the first question, check scores
// answers and tick counts time until the phase is Ended. Score, ticks and level outlive the end,
// so raiseLevelIfEarned and result can still read the points; the next prepareSeries clears score
// and ticks.
class ExerciseSeriesTest : public QObject {
    Q_OBJECT

private slots:
    void aDemonstrationShowsItsAnswerWithoutAskingIt()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(5);
        exercise.prepareSeries();
        const int shown = exercise.question().number();
        // Level 5 runs from 13 to 37, and multiples of 5 carry labels.
        QVERIFY(shown >= 13 && shown <= 37 && shown % 5 != 0);
        QCOMPARE(exercise.phase(), Exercise::Phase::Demonstration);
        QVERIFY(!exercise.isQuestionOpen());
        // Not written into the ring of recent targets, and not checked.
        QVERIFY(!exercise.recentTargets().contains(shown));
        // Even the right text scores nothing before startSeries.
        QCOMPARE(exercise.check(QString::number(shown)), Exercise::Answer::NoQuestion);
        QCOMPARE(exercise.score(), 0);
    }

    void onlyTheExactDecimalTextIsRight()
    {
        QVERIFY(answers::isRight(u"7"_s, 7));
        // The text itself is compared, not its value: a leading zero or a trailing space makes it
        // wrong.
        QVERIFY(!answers::isRight(u"07"_s, 7));
        QVERIFY(!answers::isRight(u"7 "_s, 7));
        QVERIFY(answers::isRight(u"107"_s, 107));
    }

    void wrongThenRightAnswer()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.prepareSeries();
        exercise.startSeries();
        const int target = exercise.question().number();
        // A wrong answer keeps the same question open, so both texts are tried on one target.
        for (const QString& wrong : {u'0' + QString::number(target), QString::number(target + 1)}) {
            QCOMPARE(exercise.check(wrong), Exercise::Answer::Wrong);
            QCOMPARE(exercise.question().number(), target);
            QCOMPARE(exercise.score(), 0);
        }
        QCOMPARE(exercise.check(QString::number(target)), Exercise::Answer::Right);
        QCOMPARE(exercise.score(), 1);
        // Entry 0 holds the first target and the right answer put the second in entry 1: the two
        // wrong answers wrote nothing to the ring.
        QCOMPARE(exercise.recentTargets().entries()[1], exercise.question().number());
    }

    void seriesEndsAtTheHundredthTick_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("after");
        // The rise needs more than 20 points, so these two rows sit on either side of the limit.
        QTest::newRow("20 points stay") << 4 << 20 << 4;
        QTest::newRow("21 points rise") << 4 << 21 << 5;
        QTest::newRow("past the last level") << 16 << 23 << 17;
    }

    void seriesEndsAtTheHundredthTick()
    {
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, after);
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(level);
        exercise.prepareSeries();
        exercise.startSeries();
        for (int point = 0; point < points; ++point)
            exercise.check(QString::number(exercise.question().number()));
        // Ticks 1 to 99 return false; the hundredth, below, returns true and ends the series.
        for (int tick = 1; tick < Exercise::ticksPerSeries; ++tick)
            QVERIFY(!exercise.tick());
        QCOMPARE(exercise.ticks(), 99);
        QCOMPARE(exercise.phase(), Exercise::Phase::Running);
        QVERIFY(exercise.tick());
        QCOMPARE(exercise.phase(), Exercise::Phase::Ended);
        QVERIFY(!exercise.isQuestionOpen());
        // Returns the level the series was played at, not the new one: with 21 points it gives 4
        // while level() becomes 5.
        QCOMPARE(exercise.raiseLevelIfEarned(), level);
        QCOMPARE(exercise.level(), after);
        // Takes the played level as an argument because level() may already have risen.
        const auto result = exercise.result(level);
        QVERIFY(result);
        QCOMPARE(result->points, points);
        // The next series is prepared at the raised level, 16 at most.
        exercise.prepareSeries();
        // After a rise to 17 the series is played at 16.
        QCOMPARE(exercise.level(), std::min(after, 16));
        QCOMPARE(exercise.score(), 0);
        QCOMPARE(exercise.ticks(), 0);
    }

    // Commands after the end of a series find its points still there: it rises once.
    void aSeriesRisesOnce()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(3);
        exercise.prepareSeries();
        exercise.startSeries();
        for (int point = 0; point < 22; ++point)
            exercise.check(QString::number(exercise.question().number()));
        // The first call rises to 4, yet each one still returns 3, the level these points were
        // earned at. No tick has run, so the rise does not wait for the phase to be Ended.
        for (int command = 0; command < 3; ++command)
            QCOMPARE(exercise.raiseLevelIfEarned(), 3);
        QCOMPARE(exercise.level(), 4);
        exercise.prepareSeries();
        // Preparing cleared the score, so there is nothing to rise on and the level returned is
        // now 4.
        QCOMPARE(exercise.raiseLevelIfEarned(), 4);
        QCOMPARE(exercise.level(), 4);
    }

    void theResultNamesTheRangeOfTheLevelApplied()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(7);
        exercise.prepareSeries();
        QVERIFY(!exercise.result(7)); // no point, nothing to record
        exercise.startSeries();
        for (int point = 0; point < 5; ++point)
            exercise.check(QString::number(exercise.question().number()));
        // Moves the level to 8 with no prepareSeries after it, so the rulers in play are still
        // those of level 7.
        QVERIFY(exercise.stepLevel(+1));
        const auto result = exercise.result(7);
        QVERIFY(result);
        QCOMPARE(result->level, 7);
        // Levels 7 and 8 both end at 47, so the first number tells them apart: 18 for level 7, 1
        // for level 8.
        QCOMPARE(result->first, 18);
        QCOMPARE(result->last, 47);
        QCOMPARE(result->points, 5);
    }
};

QTEST_GUILESS_MAIN(ExerciseSeriesTest)
#include "test_exercise_series.moc"
