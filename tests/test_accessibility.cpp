// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a screen reader reads it: every control it can reach is named, the gauge says
// the time left and the points in words, and nothing it can read gives away the number under
// the pointer.

#include "tests/window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// What a screen reader can read of an element of the window.
constexpr QAccessible::Text readTexts[] = {QAccessible::Name, QAccessible::Description,
                                           QAccessible::Value, QAccessible::Help};

// The element of `control` and every element under it, each as one line: its object's name,
// then its texts.
void readTree(QAccessibleInterface* element, QStringList& lines)
{
    QVERIFY(element);
    QStringList texts;
    for (QAccessible::Text kind : readTexts)
        texts.append(element->text(kind));
    const QObject* object = element->object();
    lines.append((object ? object->objectName() : QString()) + u": "_s + texts.join(u" | "_s));
    for (int child = 0; child < element->childCount(); ++child)
        readTree(element->child(child), lines);
}

QStringList readTree(QObject* control)
{
    QStringList lines;
    readTree(QAccessible::queryAccessibleInterface(control), lines);
    return lines;
}

// The controls the child can reach on the screen shown (a button, or anything that takes the
// focus) that a screen reader has no name to say for: none, on every screen.
QStringList unnamedControls(const WindowFixture& fixture)
{
    QStringList unnamed;
    for (QWidget* control : fixture.window().findChildren<QWidget*>()) {
        const bool reachable = control->focusPolicy() != Qt::NoFocus ||
                               qobject_cast<QAbstractButton*>(control) != nullptr;
        if (!reachable || !control->isVisibleTo(&fixture.window()))
            continue;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
        if (!element || element->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(control->objectName() + u' ' + control->metaObject()->className() +
                           u" in "_s + control->parentWidget()->objectName());
    }
    return unnamed;
}

// The first question of a series prepared again at the level played: a new question with
// everything else as it was, score and clock at zero.
void playAgainAtTheSameLevel(WindowFixture& fixture)
{
    fixture.trigger(layout::nextLevelAction.name);
    fixture.trigger(layout::previousLevelAction.name);
    click(fixture, layout::startButton.name);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlIsNamedOnEveryScreen()
    {
        WindowFixture fixture;
        fixture.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window()));
        QCOMPARE(unnamedControls(fixture), QStringList());
        registerAndChoose(fixture, u"Zoé"_s);
        QCOMPARE(unnamedControls(fixture), QStringList());
        click(fixture, layout::playButton.name);
        QCOMPARE(unnamedControls(fixture), QStringList());
        click(fixture, layout::startButton.name);
        QCOMPARE(unnamedControls(fixture), QStringList());
        tickToTheEnd(fixture);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QCOMPARE(unnamedControls(fixture), QStringList());
        // Those a picture or a drawing stands for, named for what they are.
        for (const auto& [name, spoken] :
             {std::pair{layout::startButton.name, u"Commencer"_s},
              std::pair{layout::ruler.name, u"Graduation"_s},
              std::pair{layout::answerBox.name, u"Ta réponse"_s},
              std::pair{layout::endPanel.name, u"Fin de la série"_s}}) {
            QAccessibleInterface* element =
                QAccessible::queryAccessibleInterface(fixture.find(name));
            QVERIFY(element);
            QCOMPARE(element->text(QAccessible::Name), spoken);
        }
    }

    // The gauge reads as the child sees it: the time left and the points, as they change.
    void gaugeSaysTheTimeLeftAndThePoints()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        QAccessibleInterface* gauge =
            QAccessible::queryAccessibleInterface(fixture.find(layout::gauge.name));
        QVERIFY(gauge);
        QCOMPARE(gauge->text(QAccessible::Name), u"Temps et points"_s);
        QCOMPARE(gauge->text(QAccessible::Value),
                 u"Il reste 80 secondes. Tu n'as pas encore de point."_s);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 3);
        for (int tick = 0; tick < 50; ++tick)
            fixture.core().tick();
        QCOMPARE(gauge->text(QAccessible::Value), u"Il reste 40 secondes. Tu as 3 points."_s);
        QCOMPARE(gauge->text(QAccessible::Description), gauge->text(QAccessible::Value));
    }

    // Nothing a screen reader can read depends on the question: the window reads the same for
    // two questions of the same level, score and time; and the ruler and its pointer never
    // hold the number.
    void questionNumberIsNeverReadAloud()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        const QStringList first = readTree(&fixture.window());
        const int firstNumber = fixture.exercise().question().number();
        int number = firstNumber;
        for (int attempt = 0; attempt < 10 && number == firstNumber; ++attempt) {
            playAgainAtTheSameLevel(fixture);
            number = fixture.exercise().question().number();
        }
        QVERIFY(number != firstNumber);
        QCOMPARE(readTree(&fixture.window()), first);

        for (int question = 0; question < 5; ++question) {
            const QRegularExpression asWord(
                u"(^|\\D)%1(\\D|$)"_s.arg(fixture.exercise().question().number()));
            for (QAnyStringView picture : {layout::ruler.name, layout::pointer.name}) {
                const QStringList read = readTree(fixture.find(picture));
                QVERIFY(!read.isEmpty());
                for (const QString& line : read)
                    QVERIFY2(!line.contains(asWord), qPrintable(line));
            }
            answerRight(fixture, 1);
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
