// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How each question is chosen: the target draw on its ruler, the ring of recent targets, the
// ruler picked by the time count, and the draw over whole seeded series.

#include "core/rules/exercise.h"
#include "tests/seeded_exercise.h"

#include <QSet>
#include <QTest>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// Checks the question draw at two depths: drawTarget called directly with a ring filled by hand,
// and whole series played through Exercise. This helper works out from the ruler table which
// numbers a range may ask, as a set because neighbouring rulers share numbers; the series test
// must ask exactly those. Exercise draws its first asked question in startSeries and the next one
// inside each right check, so the time count has to be set before that call. The ring of recent
// targets carries over from question to question and shapes each later draw.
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

class ExerciseQuestionsTest : public QObject {
    Q_OBJECT

private slots:
    void drawnTargetsAreUnlabelledTicksOfTheRuler_data()
    {
        QTest::addColumn<int>("rulerStart");
        for (int start : levels::rulerStarts)
            QTest::addRow("%d", start) << start;
    }

    void drawnTargetsAreUnlabelledTicksOfTheRuler()
    {
        QFETCH(int, rulerStart);
        std::mt19937 random(rulerStart);
        // A new ring already holds a 1, which would keep 1 from being drawn. No ruler has a 0, so
        // filling every place with 0 leaves a ring that refuses nothing.
        questions::RecentTargets none;
        for (int entry = 0; entry < questions::ringSize; ++entry)
            none.add(0);
        const int slotShift = questions::rulerDraw(rulerStart).slotShift;
        QSet<int> seen;
        // The count of distinct numbers below relies on enough draws for each tick to come up at
        // least once.
        for (int timeCount = 0; timeCount < 400; ++timeCount) {
            const questions::Target target =
                questions::drawTarget(rulerStart, timeCount, none, random);
            const int number = rulerStart + target.offset;
            QVERIFY(number % 5 != 0);
            // Offset plus shift is the slot on the drawn ruler. The ruler that starts at 1 is
            // shifted by 3, so its numbers 1 to 12 take slots 3 to 14; the others start at slot 0.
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
        for (int number : {1, 2, 3, 4, 6, 7, 8, 9})
            recent.add(number);
        for (int timeCount = 0; timeCount < 200; ++timeCount) {
            const questions::Target target = questions::drawTarget(1, timeCount, recent, random);
            // Staying within the tested draws shows that the target came from an ordinary draw,
            // not from the forced choice, which counts one draw more.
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
        // Twenty entries went into eleven places, so the ring holds 12, 0, 1, 2, 3, 4, 6, 7, 8, 9,
        // 11 from oldest to newest, and 12 is the oldest tick.
        QTest::newRow("the ring went round")
            << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 0, 1, 2, 3, 4, 6, 7, 8, 9, 11} << 12;
        // The first 1 is the oldest entry, but 1 was asked again last, so 2 has waited longest.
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
        // One more than the tested draws marks a forced choice: every tested draw was refused. The
        // seed therefore has no bearing on the expected number.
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
        // 40 seeds of 60 questions make 2400 per level, against 86 unlabelled numbers at level 16,
        // the widest range. Fewer could leave some unasked and fail the final comparison.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SeededExercise seeded(seed);
            Exercise& exercise = seeded.exercise;
            exercise.setLevel(level);
            exercise.prepareSeries();
            exercise.startSeries();
            for (int question = 0; question < 60; ++question) {
                const int number = exercise.question().number();
                QVERIFY2(unlabelled.contains(number),
                         qPrintable(u"level %1 asked %2"_s.arg(level).arg(number)));
                asked.insert(number);
                // Set before check, which draws the next question with it. It moves on every
                // second question: with seed 1, questions 0 and 1 give 3, then 2 and 3 give 4.
                seeded.timeCount = int(seed) * 3 + question / 2;
                QCOMPARE(exercise.check(QString::number(number)), Exercise::Answer::Right);
            }
        }
        // The loop has shown that nothing else is asked; equality adds that no allowed number is
        // left out.
        QCOMPARE(asked, unlabelled);
    }

    void levelOneAlternatesItsRulersWithTheTimeCount()
    {
        SeededExercise seeded;
        Exercise& exercise = seeded.exercise;
        for (int timeCount : {0, 1, 2, 7, 10, 11}) {
            // prepareSeries reads the count when it picks the ruler, so the order matters.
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
        exercise.setLevel(2);
        exercise.prepareSeries();
        exercise.startSeries();
        // The first question overwrites the 1 the ring starts with, so 1 is never asked first.
        std::deque<int> lastEleven = {1};
        for (int question = 0; question < 300; ++question) {
            const int target = exercise.question().number();
            QVERIFY(target >= 1 && target <= 22);
            // The ruler that starts at 1 has ten targets, and a ring of eleven can hold them all.
            // A forced choice then has to repeat one, so such questions are exempt.
            if (exercise.question().draws <= questions::testedDraws) {
                QVERIFY2(std::find(lastEleven.begin(), lastEleven.end(), target) ==
                             lastEleven.end(),
                         qPrintable(u"question %1 asked %2 again"_s.arg(question).arg(target)));
            }
            if (question == 0)
                lastEleven.clear();
            lastEleven.push_back(target);
            if (lastEleven.size() > questions::ringSize)
                lastEleven.pop_front();
            // The target is in the ring as soon as it is asked, before any answer.
            QVERIFY(exercise.recentTargets().contains(target));
            // Runs through 2, 4, 1, 3, 0 and round again, so the ruler changes between questions.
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
        // Held by reference, so the writes made by the later checks show through it.
        const auto& ring = exercise.recentTargets();
        QCOMPARE(ring.entries()[0], exercise.question().number());
        QVERIFY(exercise.question().number() != 1);
        // Ten right answers open questions 2 to 11. The eleventh fills entry 10, and the write
        // position wraps to 0.
        for (int question = 2; question <= 11; ++question)
            exercise.check(QString::number(exercise.question().number()));
        QCOMPARE(ring.entries()[10], exercise.question().number());
        QCOMPARE(ring.next(), 0);
        // The twelfth question overwrites the first one's entry.
        exercise.check(QString::number(exercise.question().number()));
        QCOMPARE(ring.entries()[0], exercise.question().number());
        QCOMPARE(ring.next(), 1);
    }

    void firstQuestionOfARunIsNeverOne()
    {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SeededExercise seeded(seed);
            seeded.exercise.prepareSeries(); // the ruler that starts at 1
            seeded.exercise.startSeries();
            // Makes sure that 1 was within reach; on the ruler that starts at 3 the next check
            // would prove nothing.
            QCOMPARE(seeded.exercise.question().rulerStart, 1);
            QVERIFY(seeded.exercise.question().number() != 1);
        }
    }
};

QTEST_GUILESS_MAIN(ExerciseQuestionsTest)
#include "test_exercise_questions.moc"
