// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Questions and answers at the window: the ruler and the pointer a child sees, the
// demonstration answer, which keys and pasted texts reach the answer box, and what a wrong then
// a right answer show.

#include "core/rules/levels.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"
#include "ui/exercise_area.h"
#include "ui/pictures.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QColor wrongColour(0xD4, 0x00, 0x30);

QColor answerBoxColour(const WindowFixture& fixture)
{
    return fixture.answerBox()->palette().color(QPalette::Base);
}

// Shows the window and makes it active, as it is for a child at the keyboard.
void showForTyping(WindowFixture& fixture)
{
    fixture.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
}

// Tom, whose file says `level`, is chosen and presses "Jouer": the demonstration question.
void prepareSeriesAt(WindowFixture& fixture, int level)
{
    writePlayerFile(u"Tom"_s, golden::registeredAt(level));
    choosePlayer(fixture, u"Tom"_s);
    click(fixture, layout::playButton.name);
}

// Then the start button: the first question is open.
void startSeriesAt(WindowFixture& fixture, int level)
{
    prepareSeriesAt(fixture, level);
    click(fixture, layout::startButton.name);
}

// The built-in picture of the ruler that starts at `rulerStart`, as `shown` displays it.
QImage rulerPicture(int rulerStart, const QPixmap& shown)
{
    return pictures::compiledIn(pictures::ruler(rulerStart), shown.devicePixelRatio()).toImage();
}

// The tick beside the answer box after a right answer, the cross after a wrong one; each one
// shown is drawn, in its ink.
void checkSigns(const WindowFixture& fixture, bool tick, bool cross)
{
    for (const auto& [sign, shown] :
         {std::pair{layout::rightSign, tick}, {layout::wrongSign, cross}}) {
        QCOMPARE(isShown(fixture, sign.name), shown);
        if (!shown)
            continue;
        const QImage drawn = fixture.find(sign.name)->grab().toImage();
        qsizetype inked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixel(x, y) == (sign.ink | 0xFF000000);
        }
        // Strokes a seventh of the side wide, not a few pixels.
        QVERIFY2(inked > drawn.width() * drawn.height() / 20, sign.name.data());
    }
}

enum class PasteWay { ShiftInsert, ContextMenu };

// Pastes the clipboard into the box as a child can: Shift+Insert (a key that types no
// character), or "Paste" in the box's context menu.
void paste(QLineEdit* box, PasteWay way)
{
    if (way == PasteWay::ShiftInsert) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    }
    const QPoint inside = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
    QCoreApplication::sendEvent(box, &event);
    QMenu* menu = nullptr;
    for (QMenu* shown : box->findChildren<QMenu*>()) {
        if (shown->isVisible())
            menu = shown;
    }
    QVERIFY(menu);
    // The menu's entries carry their shortcut after a tab, whatever the language of their text.
    const QString pasteShortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* pasteAction = nullptr;
    for (QAction* entry : menu->actions()) {
        if (entry->text().endsWith(pasteShortcut))
            pasteAction = entry;
    }
    QVERIFY(pasteAction);
    QVERIFY(pasteAction->isEnabled());
    pasteAction->trigger();
    menu->close();
}

} // namespace

Q_DECLARE_METATYPE(PasteWay)

class QuestionsAnswersTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(pointerLeft(slot), left);
    }

    // Sixty questions of the last level, each on the ruler the time count picks: the ruler shown
    // is the question's, and the pointer's tip stands over one of its ticks.
    void pointerTipIsOverATickOfTheRulerShown()
    {
        WindowFixture fixture;
        startSeriesAt(fixture, 16);
        const auto* ruler = fixture.find<PictureView>(layout::ruler.name);
        const auto* pointer = fixture.find<QWidget>(layout::pointer.name);
        QSet<int> rulersShown;
        for (int question = 0; question < 60; ++question) {
            fixture.timeCount = question;
            answerRight(fixture, 1);
            const questions::Question& asked = fixture.exercise().question();
            rulersShown.insert(asked.rulerStart);
            const QPixmap shown = ruler->picture();
            const qreal ratio = shown.devicePixelRatio();
            const QImage image = shown.toImage();
            QCOMPARE(image, rulerPicture(asked.rulerStart, shown));
            QCOMPARE(pointer->x(), pointerLeft(asked.slot()));

            // The pink of a short tick, on a row every tick crosses; in the picture's pixels.
            const int tip = int((pointer->x() + pointer->width() / 2 - ruler->x()) * ratio);
            const int reach = int(10 * ratio);
            int first = -1, last = -1;
            for (int x = std::max(0, tip - reach); x <= std::min(image.width() - 1, tip + reach);
                 ++x) {
                const QColor c = image.pixelColor(x, int(120 * ratio));
                if (c.red() > 140 && c.green() < 110) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            QVERIFY2(first >= 0, qPrintable(u"no tick under the pointer at %1"_s.arg(tip)));
            QVERIFY(std::abs((first + last) / 2 - tip) <= 5 * ratio);
        }
        QCOMPARE(rulersShown.size(), 20);
    }

    void preparingShowsTheDemonstrationAnswer()
    {
        WindowFixture fixture;
        showForTyping(fixture);
        // A wrong answer leaves the box red with "NON"; the next level prepares a new series.
        startSeriesAt(fixture, 4);
        typeText(fixture.answerBox(), u"0"_s);
        QTest::keyClick(fixture.answerBox(), Qt::Key_Return);
        QVERIFY(isShown(fixture, layout::wrongMark.name));
        QCOMPARE(answerBoxColour(fixture), wrongColour);
        QVERIFY(!isShown(fixture, layout::exampleMark.name));
        fixture.trigger(layout::nextLevelAction.name);
        QCOMPARE(fixture.exercise().level(), 5);
        // The answer shown is an example, marked so, that typing cannot change.
        QVERIFY(isShown(fixture, layout::exampleMark.name));
        QVERIFY(fixture.answerBox()->isReadOnly());

        bool isNumber = false;
        const int shown = fixture.answerBox()->text().toInt(&isNumber);
        QVERIFY(isNumber);
        QVERIFY(shown >= 13 && shown <= 37 && shown % 5 != 0);
        QCOMPARE(shown, fixture.exercise().question().number());
        QVERIFY(!fixture.exercise().isQuestionOpen());
        QCOMPARE(answerBoxColour(fixture), QColor(Qt::white));
        QCOMPARE(fixture.answerBox()->font().pointSize(), 36);
        QVERIFY(!isShown(fixture, layout::wrongMark.name));
        QVERIFY(isShown(fixture, layout::startButton.name));
        QVERIFY(!fixture.find<QPushButton>(layout::checkButton.name)->isEnabled());
        // Enter confirms nothing while no question is open.
        QTest::keyClick(fixture.answerBox(), Qt::Key_Return);
        QCOMPARE(fixture.exercise().score(), 0);
        QVERIFY(!fixture.exercise().isQuestionOpen());
        QCOMPARE(fixture.answerBox()->text(), QString::number(shown));
        QVERIFY(!isShown(fixture, layout::wrongMark.name));
        fixture.answerBox()->setFocus();
        typeText(fixture.answerBox(), u"5"_s);
        QTest::keyClick(fixture.answerBox(), Qt::Key_Backspace);
        QCOMPARE(fixture.answerBox()->text(), QString::number(shown));
        // The series starts: the box is the child's.
        click(fixture, layout::startButton.name);
        QVERIFY(!isShown(fixture, layout::exampleMark.name));
        QVERIFY(!fixture.answerBox()->isReadOnly());
        typeText(fixture.answerBox(), u"5"_s);
        QCOMPARE(fixture.answerBox()->text(), u"5"_s);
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
        showForTyping(fixture);
        startSeriesAt(fixture, 3);
        QTest::keyClicks(fixture.answerBox(), typed);
        QCOMPARE(fixture.answerBox()->text(), shown);
        QTest::keyClick(fixture.answerBox(), Qt::Key_Backspace);
        QCOMPARE(fixture.answerBox()->text(), shown.chopped(1));
    }

    void pastedLettersNeverReachTheAnswerBox_data()
    {
        QTest::addColumn<PasteWay>("way");
        QTest::newRow("Shift+Insert") << PasteWay::ShiftInsert;
        QTest::newRow("context menu") << PasteWay::ContextMenu;
    }

    void pastedLettersNeverReachTheAnswerBox()
    {
        QFETCH(PasteWay, way);
        WindowFixture fixture;
        showForTyping(fixture);
        startSeriesAt(fixture, 3);
        QLineEdit* box = fixture.answerBox();
        QGuiApplication::clipboard()->setText(u"a7"_s);
        paste(box, way);
        QVERIFY(box->text().isEmpty());
        QGuiApplication::clipboard()->setText(u"17"_s);
        paste(box, way);
        QCOMPARE(box->text(), u"17"_s);
    }

    void wrongThenRightAnswer()
    {
        WindowFixture fixture;
        showForTyping(fixture);
        startSeriesAt(fixture, 1);
        QLineEdit* box = fixture.answerBox();
        const auto* pointer = fixture.find<QWidget>(layout::pointer.name);
        const int target = fixture.exercise().question().number();
        const int pointedAt = pointer->x();
        QVERIFY(box->hasFocus());
        QVERIFY(box->text().isEmpty());

        // Empty box: neither Enter nor "Vérifier" checks anything.
        QTest::keyClick(box, Qt::Key_Return);
        click(fixture, layout::checkButton.name);
        QVERIFY(!isShown(fixture, layout::wrongMark.name));
        checkSigns(fixture, false, false);
        QCOMPARE(answerBoxColour(fixture), QColor(Qt::white));

        // A wrong answer: the box red, "NON" below, and the answer selected, so that several
        // confirmations change nothing and the next digit typed replaces it.
        const QString withZero = u'0' + QString::number(target);
        typeText(box, withZero);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(answerBoxColour(fixture), wrongColour);
            QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
            QVERIFY(isShown(fixture, layout::wrongMark.name));
            checkSigns(fixture, false, true);
            QCOMPARE(fixture.exercise().score(), 0);
            QCOMPARE(fixture.exercise().question().number(), target);
            QCOMPARE(pointer->x(), pointedAt);
            QCOMPARE(box->text(), withZero);
            QCOMPARE(box->selectedText(), withZero);
        }
        // The child types again: the wrong answer and the red go at the first digit.
        const QString right = QString::number(target);
        typeText(box, right.left(1));
        QCOMPARE(box->text(), right.left(1));
        QCOMPARE(answerBoxColour(fixture), QColor(Qt::white));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::blue));
        QVERIFY(!isShown(fixture, layout::wrongMark.name));
        checkSigns(fixture, false, false);

        typeText(box, right.mid(1));
        click(fixture, layout::checkButton.name);
        QCOMPARE(fixture.exercise().score(), 1);
        QCOMPARE(answerBoxColour(fixture), QColor(Qt::white));
        QVERIFY(!isShown(fixture, layout::wrongMark.name));
        QVERIFY(box->text().isEmpty());
        QVERIFY(box->hasFocus());
        // "Oui !" says it was right, a moment only, while the next question is there already.
        QVERIFY(isShown(fixture, layout::rightMark.name));
        QCOMPARE(fixture.find<QLabel>(layout::rightMark.name)->text(), u"Oui !"_s);
        checkSigns(fixture, true, false);
        QTRY_VERIFY_WITH_TIMEOUT(!isShown(fixture, layout::rightMark.name),
                                 int(ExerciseArea::rightAnswerShownFor.count()) * 5);
        checkSigns(fixture, false, false);
        // The next question is on screen at once: its ruler, and the pointer over its tick.
        const questions::Question& next = fixture.exercise().question();
        QVERIFY(fixture.exercise().isQuestionOpen());
        QCOMPARE(pointer->x(), pointerLeft(next.slot()));
        QVERIFY(pointer->x() != pointedAt);
        const QPixmap ruler = fixture.find<PictureView>(layout::ruler.name)->picture();
        QCOMPARE(ruler.toImage(), rulerPicture(next.rulerStart, ruler));
    }
};

QTEST_MAIN(QuestionsAnswersTest)
#include "test_questions_answers.moc"
