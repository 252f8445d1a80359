// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Questions and answers: which ruler and tick are asked, where the pointer stands, which keys
// reach the answer box and what a right or a wrong answer does.

#include "exercise/answers.h"
#include "core/levels.h"
#include "core/questions.h"
#include "tests/window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <deque>

Q_DECLARE_METATYPE(questions::Ring)

namespace {

const QColor wrongColour(255, 0, 51);

QColor answerBoxColour(const TForm1& window)
{
    return window.Edit1->palette().color(QPalette::Base);
}

// Shows the window and makes it active, as it is for a child at the keyboard.
void showForTyping(TForm1& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Prepares a series at `niveau` and starts it: the first question is open.
void startSeriesAtLevel(TForm1& window, int niveau)
{
    window.jeu.niveau = niveau;
    window.jouer();
    QTest::mouseClick(window.commence, Qt::LeftButton);
}

} // namespace

class QuestionsAnswersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registry::registerAll(); }

    void drawnTargetsAreUnlabelledTicksOfTheRuler_data()
    {
        QTest::addColumn<int>("debut");
        for (int start : levels::debuts)
            QTest::addRow("%d", start) << start;
    }

    void drawnTargetsAreUnlabelledTicksOfTheRuler()
    {
        QFETCH(int, debut);
        std::mt19937 random(debut);
        const questions::Ring none{};
        const int decalage = questions::rulerDraw(debut).decalage;
        QSet<int> seen;
        for (int tictac = 0; tictac < 400; ++tictac) {
            const questions::Target target = questions::drawTarget(debut, tictac, none, 0, random);
            const int cible = debut + target.ecart;
            QVERIFY(cible % 5 != 0);
            QVERIFY(target.ecart + decalage >= (debut == 1 ? 3 : 0));
            QVERIFY(target.ecart + decalage <= 14);
            seen.insert(cible);
        }
        // Every unlabelled tick of the ruler comes up.
        QCOMPARE(seen.size(), debut == 1 ? 10 : 12);
    }

    void recentTargetsAreRefused()
    {
        std::mt19937 random(7);
        // Eight of the ten targets of the ruler that starts at 1 were asked lately.
        const questions::Ring recent = {1, 2, 3, 4, 6, 7, 8, 9, 0, 0, 0};
        for (int tictac = 0; tictac < 200; ++tictac) {
            const questions::Target target = questions::drawTarget(1, tictac, recent, 8, random);
            QVERIFY(target.essais <= questions::testedDraws);
            QVERIFY(target.ecart + 1 == 11 || target.ecart + 1 == 12);
        }
    }

    void whenEveryTickWasAskedLatelyTheLeastRecentIsAsked_data()
    {
        QTest::addColumn<questions::Ring>("recent");
        QTest::addColumn<int>("oldest");
        QTest::addColumn<int>("asked");
        // All ten unlabelled ticks of the ruler that starts at 1 are among the last eleven.
        const questions::Ring all = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 0};
        QTest::newRow("oldest entry is not a tick") << all << 10 << 1;
        QTest::newRow("oldest entry in the middle") << all << 3 << 4;
        QTest::newRow("asked twice counts from its last time")
            << questions::Ring{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 1} << 0 << 2;
    }

    void whenEveryTickWasAskedLatelyTheLeastRecentIsAsked()
    {
        QFETCH(questions::Ring, recent);
        QFETCH(int, oldest);
        QFETCH(int, asked);
        std::mt19937 random(11);
        const questions::Target forced = questions::drawTarget(1, 0, recent, oldest, random);
        QCOMPARE(forced.essais, questions::testedDraws + 1);
        QCOMPARE(1 + forced.ecart, asked);
    }

    void noLevelEverAsksALabelledTick_data()
    {
        QTest::addColumn<int>("niveau");
        for (int niveau = levels::firstLevel; niveau <= levels::lastLevel; ++niveau)
            QTest::addRow("level %d", niveau) << niveau;
    }

    // Many seeded series of questions asked in turn, as the exercise asks them: the ring of
    // recent targets carries over, and the counter moves on between questions.
    void noLevelEverAsksALabelledTick()
    {
        QFETCH(int, niveau);
        const levels::PictureRange range = *levels::pictureRange(niveau);
        QSet<int> unlabelled;
        for (int i = range.imin; i < range.imax; ++i) {
            const int debut = levels::debuts[i];
            const questions::RulerDraw shape = questions::rulerDraw(debut);
            for (int ecart = 0; ecart < shape.offsets; ++ecart) {
                if ((debut + ecart) % questions::labelStep != 0)
                    unlabelled.insert(debut + ecart);
            }
        }
        QSet<int> asked;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::mt19937 random(seed);
            questions::Ring recent = {1};
            int rang = 0;
            for (int question = 0; question < 60; ++question) {
                const int tictac = int(seed) * 3 + question / 2;
                const int debut =
                    levels::debuts[questions::pictureIndex(range.imin, range.imax, tictac)];
                const int cible =
                    debut + questions::drawTarget(debut, tictac, recent, rang, random).ecart;
                QVERIFY2(unlabelled.contains(cible),
                         qPrintable(u"level %1 asked %2"_qs.arg(niveau).arg(cible)));
                asked.insert(cible);
                recent[rang] = cible;
                rang = (rang + 1) % questions::ringSize;
            }
        }
        QCOMPARE(asked, unlabelled);
    }

    void levelOneAlternatesItsRulersWithTheCounter()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.leniveau();
        for (int tictac : {0, 1, 2, 7, 10, 11}) {
            window.jeu.tictac = tictac;
            window.choixregleP(window.jeu.imin, window.jeu.imax);
            QCOMPARE(window.jeu.debut, tictac % 2 == 0 ? 1 : 3);
            QCOMPARE(window.jeu.decalage, tictac % 2 == 0 ? 3 : 0);
            QCOMPARE(window.jeu.cible, window.jeu.debut + window.jeu.ecart);
        }
        window.Timer1Timer();
        QCOMPARE(window.jeu.tictac, 12);
    }

    void aTargetComesBackOnlyAfterElevenOthers()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        startSeriesAtLevel(window, 2);
        // The first question overwrites the 1 the ring starts with, so 1 is never asked first.
        std::deque<int> lastEleven = {1};
        for (int question = 0; question < 300; ++question) {
            if (question > 0) {
                window.jeu.tictac = question * 7 % 5;
                window.proposer();
            }
            const int cible = window.jeu.cible;
            QVERIFY(cible >= 1 && cible <= 22);
            if (window.jeu.essais <= questions::testedDraws) {
                QVERIFY2(std::find(lastEleven.begin(), lastEleven.end(), cible) == lastEleven.end(),
                         qPrintable(u"question %1 asked %2 again"_qs.arg(question).arg(cible)));
            }
            if (question == 0)
                lastEleven.clear();
            lastEleven.push_back(cible);
            if (lastEleven.size() > questions::ringSize)
                lastEleven.pop_front();
            QVERIFY(window.dejafait(cible));
        }
    }

    void theRingIsWrittenInTurn()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        startSeriesAtLevel(window, 16);
        QCOMPARE(window.jeu.dejavus[0], window.jeu.cible);
        QVERIFY(window.jeu.cible != 1);
        for (int question = 2; question <= 11; ++question)
            window.proposer();
        QCOMPARE(window.jeu.dejavus[10], window.jeu.cible);
        QCOMPARE(window.jeu.rang, 0);
        window.proposer();
        QCOMPARE(window.jeu.dejavus[0], window.jeu.cible);
        QCOMPARE(window.jeu.rang, 1);
    }

    void firstQuestionOfARunIsNeverOne()
    {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            WindowFixture fixture;
            TForm1& window = fixture.window();
            window.hasard.seed(seed);
            window.jeu.tictac = 0; // the ruler that starts at 1
            startSeriesAtLevel(window, 1);
            QCOMPARE(window.jeu.debut, 1);
            QVERIFY(window.jeu.cible != 1);
        }
    }

    void pointerStandsOverTheTargetTick_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("left");
        QTest::newRow("slot 0") << 0 << 64;
        QTest::newRow("slot 3") << 3 << 208;
        QTest::newRow("slot 14") << 14 << 736;
    }

    void pointerStandsOverTheTargetTick()
    {
        QFETCH(int, slot);
        QFETCH(int, left);
        QCOMPARE(questions::pointerLeft(slot), left);
    }

    void pointerTipIsOverATickOfTheRulerShown()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        startSeriesAtLevel(window, 16);
        for (int question = 0; question < 60; ++question) {
            window.jeu.tictac = question;
            window.proposer();
            const QImage ruler = window.Image2->pixmap().toImage();
            const int tip = window.Image4->x() + window.Image4->width() / 2 - window.Image2->x();
            QCOMPARE(window.Image4->x(),
                     questions::pointerLeft(window.jeu.ecart + window.jeu.decalage));
            // The pink of a short tick, on a row every tick crosses.
            int first = -1, last = -1;
            for (int x = std::max(0, tip - 10); x <= std::min(ruler.width() - 1, tip + 10); ++x) {
                const QColor c = ruler.pixelColor(x, 120);
                if (c.red() > 140 && c.green() < 110) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            QVERIFY2(first >= 0, qPrintable(u"no tick under the pointer at %1"_qs.arg(tip)));
            QVERIFY(std::abs((first + last) / 2 - tip) <= 5);
        }
    }

    void preparingShowsTheDemonstrationAnswer()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showForTyping(window);
        window.Label3->show();
        window.jeu.niveau = 5;
        window.jouer();
        bool isNumber = false;
        const int shown = window.Edit1->text().toInt(&isNumber);
        QVERIFY(isNumber);
        QVERIFY(shown >= 13 && shown <= 37 && shown % 5 != 0);
        QCOMPARE(window.jeu.cible, 0);
        QCOMPARE(answerBoxColour(window), QColor(Qt::white));
        QCOMPARE(window.Edit1->font().pointSize(), 36);
        QVERIFY(window.Label3->isHidden());
        QVERIFY(!window.commence->isHidden());
        QVERIFY(!window.BitBtn5->isEnabled());
        // Enter confirms nothing while no question is open.
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        QCOMPARE(window.jeu.points, 0);
        QCOMPARE(window.Edit1->text(), QString::number(shown));
    }

    void answerBoxTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "42"
                                << "42";
        QTest::newRow("letters") << "a1b"
                                 << "1";
        QTest::newRow("signs and separators") << "-+.,3 "
                                              << "3";
        QTest::newRow("a fourth digit") << "1234"
                                        << "123";
    }

    void answerBoxTakesDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showForTyping(window);
        startSeriesAtLevel(window, 3);
        QTest::keyClicks(window.Edit1, typed);
        QCOMPARE(window.Edit1->text(), shown);
        QTest::keyClick(window.Edit1, Qt::Key_Backspace);
        QCOMPARE(window.Edit1->text(), shown.chopped(1));
    }

    void pastedLettersNeverReachTheAnswerBox()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showForTyping(window);
        startSeriesAtLevel(window, 3);
        QGuiApplication::clipboard()->setText(u"a7"_qs);
        window.Edit1->paste();
        QVERIFY(window.Edit1->text().isEmpty());
        QGuiApplication::clipboard()->setText(u"17"_qs);
        window.Edit1->paste();
        QCOMPARE(window.Edit1->text(), u"17"_qs);
    }

    void keyFilterKeepsOnlyDigitsBackspaceAndEnter()
    {
        for (char16_t c = 0; c < 128; ++c) {
            QChar key(c);
            const bool expected = (c >= u'0' && c <= u'9') || c == 8 || c == 13;
            QCOMPARE(answers::isAccepted(key), expected);
        }
        QVERIFY(!answers::isAccepted(QChar(u'é')));
        QVERIFY(answers::isRight(u"7"_qs, 7));
        QVERIFY(!answers::isRight(u"07"_qs, 7));
        QVERIFY(!answers::isRight(u"7 "_qs, 7));
        QVERIFY(answers::isRight(u"107"_qs, 107));
    }

    void wrongThenRightAnswer()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showForTyping(window);
        startSeriesAtLevel(window, 1);
        const int cible = window.jeu.cible;
        QVERIFY(window.Edit1->hasFocus());
        QVERIFY(window.Edit1->text().isEmpty());

        // Empty box: neither Enter nor "Vérifier" checks anything.
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        QTest::mouseClick(window.BitBtn5, Qt::LeftButton);
        QVERIFY(window.Label3->isHidden());

        QTest::keyClicks(window.Edit1, u"0"_qs + QString::number(cible));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::keyClick(window.Edit1, Qt::Key_Return);
            QCOMPARE(answerBoxColour(window), wrongColour);
            QVERIFY(!window.Label3->isHidden());
            QCOMPARE(window.jeu.points, 0);
            QCOMPARE(window.jeu.cible, cible);
            QCOMPARE(window.Edit1->text(), u"0"_qs + QString::number(cible));
        }

        window.Edit1->clear();
        QTest::keyClicks(window.Edit1, QString::number(cible));
        QTest::mouseClick(window.BitBtn5, Qt::LeftButton);
        QCOMPARE(window.jeu.points, 1);
        QCOMPARE(answerBoxColour(window), QColor(Qt::white));
        QVERIFY(window.Label3->isHidden());
        QVERIFY(window.Edit1->text().isEmpty());
        QVERIFY(window.Edit1->hasFocus());
        QVERIFY(window.Timer3->isActive());
        QCOMPARE(window.jeu.dejavus[1], window.jeu.cible);
    }
};

QTEST_MAIN(QuestionsAnswersTest)
#include "test_questions_answers.moc"
