// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The level table, how the exercise applies a level it is given, and the level commands' bounds.

#include "core/rules/exercise.h"
#include "tests/seeded_exercise.h"

#include <QTest>

#include <limits>

// Checks the level functions on their own, then how Exercise uses them, through a SeededExercise
// built afresh in each test. Ruler ranges are half-open pairs of indices, so {0, 2} means rulers 0
// and 1. The applied level and its rulers are read after setLevel followed by prepareSeries, which
// also draws the question to look at. Numbers outside the table are accepted as levels, and the
// level reported may then differ from the one whose rulers are played.
class ExerciseLevelsTest : public QObject {
    Q_OBJECT

private slots:
    void eachLevelSpansItsRulers_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("lastNumber");
        // Columns: level, first and end ruler index, lowest and highest number. Level 4 covers
        // rulers 2 to 4: ruler 2 starts at 8, ruler 4 starts at 18 and reaches 14 further, to 32.
        const int rows[16][5] = {
            {1, 0, 2, 1, 17},     {2, 0, 3, 1, 22},     {3, 1, 4, 3, 27},      {4, 2, 5, 8, 32},
            {5, 3, 6, 13, 37},    {6, 4, 7, 18, 42},    {7, 4, 8, 18, 47},     {8, 0, 8, 1, 47},
            {9, 5, 9, 23, 52},    {10, 6, 10, 28, 57},  {11, 8, 12, 38, 67},   {12, 9, 14, 43, 77},
            {13, 10, 16, 48, 87}, {14, 11, 18, 53, 97}, {15, 14, 20, 68, 107}, {16, 0, 20, 1, 107},
        };
        for (const auto& row : rows)
            QTest::addRow("level %d", row[0]) << row[0] << row[1] << row[2] << row[3] << row[4];
    }

    void eachLevelSpansItsRulers()
    {
        QFETCH(int, level);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(int, firstNumber);
        QFETCH(int, lastNumber);
        const auto range = levels::pictureRange(level);
        // Ends the test when there is no range, before the optional is dereferenced.
        QVERIFY(range);
        QCOMPARE(*range, (levels::PictureRange{first, end}));
        QCOMPARE(levels::firstNumber(*range), firstNumber);
        QCOMPARE(levels::lastNumber(*range), lastNumber);
    }

    void levelsOutsideTheTableHaveNoRulers()
    {
        for (int level : {std::numeric_limits<int>::min(), -3, 0, 17, 20})
            QVERIFY2(!levels::pictureRange(level), qPrintable(QString::number(level)));
        // Raising may go one past the table, 16 to 17, but the largest int stays as it is instead
        // of overflowing.
        QCOMPARE(levels::raised(16), 17);
        QCOMPARE(levels::raised(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    }

    void applyingALevelBoundsItAndKeepsTheLastRulersBelowOne_data()
    {
        QTest::addColumn<int>("previous"); // level applied before, 0 for none
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("appliedLevel");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::newRow("20 is played as 16") << 0 << 20 << 16 << 0 << 20;
        QTest::newRow("17 after a rise at 16") << 16 << 17 << 16 << 0 << 20;
        // Only the rulers are kept: level() reports 0, not 12.
        QTest::newRow("0 keeps the rulers of 12") << 12 << 0 << 0 << 9 << 14;
        QTest::newRow("-3 keeps the rulers of 5") << 5 << -3 << -3 << 3 << 6;
        QTest::newRow("0 with none applied plays level 1's rulers") << 0 << 0 << 0 << 0 << 2;
    }

    void applyingALevelBoundsItAndKeepsTheLastRulersBelowOne()
    {
        QFETCH(int, previous);
        QFETCH(int, level);
        QFETCH(int, appliedLevel);
        QFETCH(int, first);
        QFETCH(int, end);
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        // With 0 the exercise stays as built; otherwise a first level is applied in full, so that
        // there are rulers to keep.
        if (previous != 0) {
            exercise.setLevel(previous);
            exercise.prepareSeries();
        }
        exercise.setLevel(level);
        exercise.prepareSeries();
        QCOMPARE(exercise.level(), appliedLevel);
        QCOMPARE(exercise.rulers(), (levels::PictureRange{first, end}));
        // A question is asked at that level without a ruler range ever being empty.
        QVERIFY(exercise.question().rulerStart >= levels::rulerStarts[first]);
        // end is excluded, so the last ruler allowed is end - 1, which is index 1 for {0, 2}.
        QVERIFY(exercise.question().rulerStart <= levels::rulerStarts[end - 1]);
    }

    void levelStepsStopAtTheirBounds()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        QVERIFY(!exercise.stepLevel(-1));
        QCOMPARE(exercise.level(), 1);
        QVERIFY(exercise.stepLevel(+1));
        QCOMPARE(exercise.level(), 2);
        exercise.setLevel(16);
        // The step is refused at 16, although raised(16) gives 17: this command does not lead past
        // the table.
        QVERIFY(!exercise.stepLevel(+1));
        QCOMPARE(exercise.level(), 16);
    }
};

QTEST_GUILESS_MAIN(ExerciseLevelsTest)
#include "test_exercise_levels.moc"
