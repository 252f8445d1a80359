// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise without a window: the level table and how a level is applied, how each question
// is chosen, which answers are right, and how a series runs, ends and rises.

#include "core/answers.h"
#include "core/exercise.h"

#include <QSet>
#include <QTest>

#include <deque>
#include <limits>

Q_DECLARE_METATYPE(questions::Ring)

namespace {

// An exercise whose draws and time count the test sets.
struct SeededExercise {
    // The fixed default seed makes a run repeatable; tests that need many different draws pass
    // their own seeds.
    explicit SeededExercise(unsigned seed = 20261216)
    {
        exercise.seed(seed);
        // The function holds a pointer to this object and reads timeCount at the moment it is
        // called. A test can therefore change the count between questions, but the object must
        // stay where it is: a copy's exercise would still read the count of the first one.
        exercise.setTimeCount([this] { return timeCount; });
    }

    Exercise exercise;
    int timeCount = 0;
};

// Gives the numbers that may be asked on a range of rulers, merged because neighbouring rulers
// overlap. Level 1 has the rulers that start at 1 and 3: they reach 12 and 17, and without 5, 10
// and 15 they leave 14 different numbers. The range must lie within rulerStarts.
QSet<int> unlabelledNumbersOf(levels::PictureRange range)
{
    QSet<int> numbers;
    for (int i = range.first; i < range.end; ++i) {
        const int start = levels::rulerStarts[i];
        const questions::RulerDraw shape = questions::rulerDraw(start);
        for (int offset = 0; offset < shape.offsets; ++offset) {
            if ((start + offset) % questions::labelStep != 0)
                numbers.insert(start + offset);
        }
    }
    return numbers;
}

} // namespace

// The tests drive the exercise through its public calls in the order a series takes: setLevel,
// prepareSeries, startSeries, then check and tick. The drawing of targets and the level table are
// also tested directly, with a ring and a generator made by the test.
class ExerciseTest : public QObject {
    Q_OBJECT

private slots:
    void eachLevelSpansItsRulers_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("lastNumber");
        // The columns are the level, its first ruler, the ruler after its last, and the lowest and
        // highest number. Level 4 has rulers 2 to 4, which start at 8, 13 and 18; the last one
        // reaches 18 + 14 = 32. Levels 8 and 16 begin again at ruler 0 and cover the whole way up
        // to their last ruler.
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
        // The range is optional and is dereferenced below, so an absent one must end the test
        // here.
        QVERIFY(range);
        QCOMPARE(*range, (levels::PictureRange{first, end}));
        QCOMPARE(levels::firstNumber(*range), firstNumber);
        QCOMPARE(levels::lastNumber(*range), lastNumber);
    }

    void levelsOutsideTheTableHaveNoRulers()
    {
        for (int level : {std::numeric_limits<int>::min(), -3, 0, 17, 20})
            QVERIFY2(!levels::pictureRange(level), qPrintable(QString::number(level)));
        // Raising is not bounded by the table: 16 gives 17, which has no rulers of its own and is
        // brought back to 16 when applied. At the largest int the value stays, as adding one would
        // overflow.
        QCOMPARE(levels::raised(16), 17);
        QCOMPARE(levels::raised(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    }

    void applyingALevelBoundsItAndKeepsTheLastRulersBelowOne_data()
    {
        // The two sides differ: a level above 16 becomes 16, while a level below 1 keeps its
        // number and takes over the rulers applied before it. So 0 after 12 is still level 0, on
        // rulers 9 to 13.
        QTest::addColumn<int>("previous"); // level applied before, 0 for none
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("appliedLevel");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::newRow("20 is played as 16") << 0 << 20 << 16 << 0 << 20;
        QTest::newRow("17 after a rise at 16") << 16 << 17 << 16 << 0 << 20;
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
        if (previous != 0) {
            // The earlier level has to be prepared and not just set, because prepareSeries is what
            // applies its rulers. Without that there would be no rulers of level 12 for level 0 to
            // keep.
            exercise.setLevel(previous);
            exercise.prepareSeries();
        }
        exercise.setLevel(level);
        exercise.prepareSeries();
        QCOMPARE(exercise.level(), appliedLevel);
        QCOMPARE(exercise.rulers(), (levels::PictureRange{first, end}));
        // A question is asked at that level without a ruler range ever being empty.
        QVERIFY(exercise.question().rulerStart >= levels::rulerStarts[first]);
        // The end of the range is one past the last ruler, so the highest start allowed is the one
        // at end - 1.
        QVERIFY(exercise.question().rulerStart <= levels::rulerStarts[end - 1]);
    }

    void drawnTargetsAreUnlabelledTicksOfTheRuler_data()
    {
        QTest::addColumn<int>("rulerStart");
        for (int start : levels::rulerStarts)
            QTest::addRow("%d", start) << start;
    }

    void drawnTargetsAreUnlabelledTicksOfTheRuler()
    {
        QFETCH(int, rulerStart);
        // The ruler's own start serves as the seed, so each row draws differently and still
        // repeats from run to run.
        std::mt19937 random(rulerStart);
        questions::RecentTargets none;
        // A new ring holds a 1, which would be refused as asked lately on the ruler that starts at
        // 1. Filling all its entries with 0, a number on no ruler, leaves every tick free.
        for (int entry = 0; entry < questions::ringSize; ++entry)
            none.add(0);
        const int slotShift = questions::rulerDraw(rulerStart).slotShift;
        QSet<int> seen;
        for (int timeCount = 0; timeCount < 400; ++timeCount) {
            const questions::Target target =
                questions::drawTarget(rulerStart, timeCount, none, random);
            const int number = rulerStart + target.offset;
            QVERIFY(number % 5 != 0);
            // A ruler has slots 0 to 14. The one that starts at 1 is shifted by three, so its
            // number 1 sits in slot 3 and its last number, 12, in slot 14.
            QVERIFY(target.offset + slotShift >= (rulerStart == 1 ? 3 : 0));
            QVERIFY(target.offset + slotShift <= 14);
            seen.insert(number);
        }
        // Every unlabelled tick of the ruler comes up.
        QCOMPARE(seen.size(), rulerStart == 1 ? 10 : 12);
    }

    void recentTargetsAreRefused()
    {
        std::mt19937 random(7);
        // Eight of the ten targets of the ruler that starts at 1 were asked lately.
        questions::RecentTargets recent;
        // The numbers 5 and 10 are left out because they are labelled and could not be drawn
        // anyway. That leaves 11 and 12 as the two free targets.
        for (int number : {1, 2, 3, 4, 6, 7, 8, 9})
            recent.add(number);
        for (int timeCount = 0; timeCount < 200; ++timeCount) {
            const questions::Target target = questions::drawTarget(1, timeCount, recent, random);
            // A count within testedDraws means that a free target was found by drawing. The forced
            // choice, which is marked by one draw more, must not be needed while two targets are
            // free.
            QVERIFY(target.draws <= questions::testedDraws);
            QVERIFY(target.offset + 1 == 11 || target.offset + 1 == 12);
        }
    }

    void whenEveryTickWasAskedLatelyTheLeastRecentIsAsked_data()
    {
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("expected");
        // All ten unlabelled ticks of the ruler that starts at 1 are among the last eleven.
        QTest::newRow("oldest entry is not a tick")
            << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12} << 1;
        // Twenty numbers go once round the eleven entries and nine further. The next entry to be
        // overwritten is the tenth, which still holds 12; the 0 after it is no tick. The oldest
        // tick is therefore 12, not the number in the first entry.
        QTest::newRow("the ring went round")
            << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 0, 1, 2, 3, 4, 6, 7, 8, 9, 11} << 12;
        // The number 1 is in the first entry and again in the eleventh. Its later place counts, so
        // 2 has waited longest.
        QTest::newRow("asked twice counts from its last time")
            << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 1} << 2;
    }

    void whenEveryTickWasAskedLatelyTheLeastRecentIsAsked()
    {
        QFETCH(QList<int>, asked);
        QFETCH(int, expected);
        questions::RecentTargets recent;
        for (int number : asked)
            recent.add(number);
        std::mt19937 random(11);
        const questions::Target forced = questions::drawTarget(1, 0, recent, random);
        // One draw more than testedDraws is the mark of a forced choice: all the tested draws were
        // refused because the ring holds every tick of this ruler.
        QCOMPARE(forced.draws, questions::testedDraws + 1);
        QCOMPARE(1 + forced.offset, expected);
    }

    void noLevelEverAsksALabelledTick_data()
    {
        QTest::addColumn<int>("level");
        for (int level = levels::firstLevel; level <= levels::lastLevel; ++level)
            QTest::addRow("level %d", level) << level;
    }

    // Many seeded series, asked as a child answers them: the ring of recent targets carries
    // over, and the time count moves on between questions.
    void noLevelEverAsksALabelledTick()
    {
        QFETCH(int, level);
        const QSet<int> unlabelled = unlabelledNumbersOf(*levels::pictureRange(level));
        QSet<int> asked;
        // Forty seeds of sixty questions give 2400 targets for a level. Level 16 has the most to
        // cover: 107 numbers less 21 multiples of 5, so 86.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SeededExercise seeded(seed);
            Exercise& exercise = seeded.exercise;
            exercise.setLevel(level);
            exercise.prepareSeries();
            exercise.startSeries();
            for (int question = 0; question < 60; ++question) {
                const int number = exercise.question().number();
                QVERIFY2(unlabelled.contains(number),
                         qPrintable(u"level %1 asked %2"_qs.arg(level).arg(number)));
                asked.insert(number);
                // The time count must be set before check(), because a right answer draws the next
                // question at once and the count takes part in choosing its ruler. Halving the
                // question number keeps the same count for two questions running.
                seeded.timeCount = int(seed) * 3 + question / 2;
                QCOMPARE(exercise.check(QString::number(number)), Exercise::Answer::Right);
            }
        }
        // Equality works both ways: no number outside the set was asked, and none of the set was
        // missed.
        QCOMPARE(asked, unlabelled);
    }

    void levelOneAlternatesItsRulersWithTheTimeCount()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        for (int timeCount : {0, 1, 2, 7, 10, 11}) {
            // The count is set before prepareSeries, which draws the question shown. An even count
            // gives the ruler that starts at 1 and an odd one the ruler that starts at 3, so 7
            // gives 3 and 10 gives 1.
            seeded.timeCount = timeCount;
            exercise.prepareSeries();
            const questions::Question& question = exercise.question();
            QCOMPARE(question.rulerStart, timeCount % 2 == 0 ? 1 : 3);
            QCOMPARE(question.slotShift, timeCount % 2 == 0 ? 3 : 0);
            QCOMPARE(question.slot(), question.offset + question.slotShift);
        }
    }

    void aTargetComesBackOnlyAfterElevenOthers()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        // Level 2 uses the rulers that start at 1, 3 and 8. The first has just ten ticks to ask,
        // fewer than the ring's eleven entries, so a forced choice can happen here.
        exercise.setLevel(2);
        exercise.prepareSeries();
        exercise.startSeries();
        // The first question overwrites the 1 the ring starts with, so 1 is never asked first.
        std::deque<int> lastEleven = {1};
        for (int question = 0; question < 300; ++question) {
            const int target = exercise.question().number();
            QVERIFY(target >= 1 && target <= 22);
            // A forced choice repeats a recent target by design, so the rule of eleven others is
            // checked just for targets found within the tested draws.
            if (exercise.question().draws <= questions::testedDraws) {
                QVERIFY2(std::find(lastEleven.begin(), lastEleven.end(), target) ==
                             lastEleven.end(),
                         qPrintable(u"question %1 asked %2 again"_qs.arg(question).arg(target)));
            }
            // The 1 stood for the ring's starting entry, which the first question has now
            // overwritten. From here on the list holds real questions and follows the ring,
            // dropping its oldest beyond eleven.
            if (question == 0)
                lastEleven.clear();
            lastEleven.push_back(target);
            if (lastEleven.size() > questions::ringSize)
                lastEleven.pop_front();
            QVERIFY(exercise.recentTargets().contains(target));
            // The count runs through 2, 4, 1, 3, 0 and round again, which varies the ruler from
            // question to question. It is set before check() draws the next target.
            seeded.timeCount = (question + 1) * 7 % 5;
            exercise.check(QString::number(target));
        }
    }

    void theRingIsWrittenInTurn()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(16);
        exercise.prepareSeries();
        exercise.startSeries();
        // This is a reference to the exercise's own ring, so the checks below see each new entry
        // without fetching it again.
        const auto& ring = exercise.recentTargets();
        QCOMPARE(ring.entries()[0], exercise.question().number());
        QVERIFY(exercise.question().number() != 1);
        // The first question is already in entry 0. Ten right answers bring questions 2 to 11 into
        // entries 1 to 10, after which the next place to write is 0 again, and the twelfth
        // question replaces the first.
        for (int question = 2; question <= 11; ++question)
            exercise.check(QString::number(exercise.question().number()));
        QCOMPARE(ring.entries()[10], exercise.question().number());
        QCOMPARE(ring.next(), 0);
        exercise.check(QString::number(exercise.question().number()));
        QCOMPARE(ring.entries()[0], exercise.question().number());
        QCOMPARE(ring.next(), 1);
    }

    void firstQuestionOfARunIsNeverOne()
    {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SeededExercise seeded(seed);
            // The time count is still 0, which is even, and the level is 1, so the ruler is the
            // one on which 1 could come up. The 1 in the new ring is what has it refused.
            seeded.exercise.prepareSeries(); // the ruler that starts at 1
            seeded.exercise.startSeries();
            QCOMPARE(seeded.exercise.question().rulerStart, 1);
            QVERIFY(seeded.exercise.question().number() != 1);
        }
    }

    void aDemonstrationShowsItsAnswerWithoutAskingIt()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.setLevel(5);
        exercise.prepareSeries();
        const int shown = exercise.question().number();
        QVERIFY(shown >= 13 && shown <= 37 && shown % 5 != 0);
        QCOMPARE(exercise.phase(), Exercise::Phase::Demonstration);
        QVERIFY(!exercise.isQuestionOpen());
        // Not written into the ring of recent targets, and not checked.
        QVERIFY(!exercise.recentTargets().contains(shown));
        // Even the right number is turned away with NoQuestion before the series starts, and it
        // brings no point.
        QCOMPARE(exercise.check(QString::number(shown)), Exercise::Answer::NoQuestion);
        QCOMPARE(exercise.score(), 0);
    }

    void keyFilterKeepsOnlyDigitsBackspaceAndEnter()
    {
        for (char16_t c = 0; c < 128; ++c) {
            // Codes 8 and 13 are backspace and enter. The line feed, code 10, is refused with the
            // other control characters.
            const bool expected = (c >= u'0' && c <= u'9') || c == 8 || c == 13;
            QCOMPARE(answers::isAccepted(QChar(c)), expected);
        }
        QVERIFY(!answers::isAccepted(QChar(u'é')));
        QVERIFY(answers::isRight(u"7"_qs, 7));
        // An answer is compared as text and not as a number: a leading zero or a blank after the
        // digits makes it wrong although its value would be 7.
        QVERIFY(!answers::isRight(u"07"_qs, 7));
        QVERIFY(!answers::isRight(u"7 "_qs, 7));
        QVERIFY(answers::isRight(u"107"_qs, 107));
    }

    void wrongThenRightAnswer()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        exercise.prepareSeries();
        exercise.startSeries();
        const int target = exercise.question().number();
        // Two kinds of wrong answer are tried, the right value with a zero in front and the number
        // next to it. After both the same question stays open and the score stays 0.
        for (const QString& wrong : {u'0' + QString::number(target), QString::number(target + 1)}) {
            QCOMPARE(exercise.check(wrong), Exercise::Answer::Wrong);
            QCOMPARE(exercise.question().number(), target);
            QCOMPARE(exercise.score(), 0);
        }
        QCOMPARE(exercise.check(QString::number(target)), Exercise::Answer::Right);
        QCOMPARE(exercise.score(), 1);
        // The right answer has already drawn the second question and written it into entry 1,
        // after the first question in entry 0.
        QCOMPARE(exercise.recentTargets().entries()[1], exercise.question().number());
    }

    void seriesEndsAtTheHundredthTick_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("after");
        // The limit lies between these two rows: 20 points keep the level and 21 raise it. The
        // last row shows the raise going past the table, from 16 to 17.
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
        // Ticks 1 to 99 return false and leave the series running; the hundredth returns true and
        // ends it.
        for (int tick = 1; tick < Exercise::ticksPerSeries; ++tick)
            QVERIFY(!exercise.tick());
        QCOMPARE(exercise.ticks(), 99);
        QCOMPARE(exercise.phase(), Exercise::Phase::Running);
        QVERIFY(exercise.tick());
        QCOMPARE(exercise.phase(), Exercise::Phase::Ended);
        QVERIFY(!exercise.isQuestionOpen());
        // The call returns the level the series was played at, not the raised one. That returned
        // level is what the result must be asked for, since level() has already moved on.
        QCOMPARE(exercise.raiseLevelIfEarned(), level);
        QCOMPARE(exercise.level(), after);
        const auto result = exercise.result(level);
        QVERIFY(result);
        QCOMPARE(result->points, points);
        // The next series is prepared at the raised level, 16 at most.
        exercise.prepareSeries();
        // A raise to 17 is brought back to 16 here, when the level is applied, and not when the
        // points earn it.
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
        // The first call raises the level to 4. The later ones find the same 22 points but must
        // raise nothing, and they still return 3, the level of the series that ended.
        for (int command = 0; command < 3; ++command)
            QCOMPARE(exercise.raiseLevelIfEarned(), 3);
        QCOMPARE(exercise.level(), 4);
        exercise.prepareSeries();
        // Preparing the next series clears the points, so the same call now returns the new level
        // and leaves it as it is.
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
        // The level is stepped to 8 while the series of level 7 is still the one applied. The
        // result must keep the range 18 to 47; the rulers of level 8 would give 1 to 47.
        QVERIFY(exercise.stepLevel(+1));
        const auto result = exercise.result(7);
        QVERIFY(result);
        QCOMPARE(result->level, 7);
        QCOMPARE(result->first, 18);
        QCOMPARE(result->last, 47);
        QCOMPARE(result->points, 5);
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
        // A step stops at 16, unlike a raise, which goes on to 17. A refused step returns false
        // and leaves the level as it was.
        QVERIFY(!exercise.stepLevel(+1));
        QCOMPARE(exercise.level(), 16);
    }
};

QTEST_GUILESS_MAIN(ExerciseTest)
#include "test_exercise.moc"
