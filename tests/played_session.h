// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A child playing whole sessions at the window: names typed into the boxes, clicks on the
// buttons, keys in the answer box, menu commands and the series clock's own ticks.

#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Ends the story at the first step that failed, so that one fault is reported once.
#define PLAY(step)                                                                                 \
    do {                                                                                           \
        step;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

inline const QString choicePrompt = u"Qui joue ?"_s;
inline const QString previousLevel = u"Niveau précédent"_s;
inline const QString nextLevel = u"Niveau suivant"_s;
inline const QColor wrongColour(0xD4, 0x00, 0x30);
inline constexpr int seriesClockInterval = 800;
inline constexpr int ticksPerSeries = 100;

// What the window lists of a player file: its series, after the three lines of its head, the
// newest first, or what to do when there is none yet. A final line feed ends the last line.
inline QStringList seriesShown(const QByteArray& file)
{
    QStringList lines = QString::fromUtf8(file).split(u'\n');
    if (file.endsWith('\n'))
        lines.removeLast();
    QStringList series = lines.mid(3);
    std::reverse(series.begin(), series.end());
    if (series.isEmpty())
        return {u"Pas encore de série : appuie sur « Jouer » !"_s};
    return series;
}

// A start-button glyph as it is compiled in: ":/commencer.bmp".
inline QImage builtInGlyph(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

enum class Confirm { EnterKey, VerifyButton };

// A child at the window: every step goes through the events that a real keyboard, mouse,
// menu and clock deliver, and only reaches controls that the child can see and use.
class PlayedSession {
public:
    explicit PlayedSession(const QString& folder = QString()) : fixture(folder) {}

    WindowFixture fixture;
    MainWindow& window = fixture.window();

    // A control by its name; those of a series exist once a series has been prepared.
    template <typename Control = QWidget> Control* control(QAnyStringView name) const
    {
        return fixture.find<Control>(name);
    }
    QComboBox* chooser() const { return control<QComboBox>(layout::playerChooser.name); }
    QLineEdit* newPlayerBox() const { return control<QLineEdit>(layout::newPlayerBox.name); }
    QPushButton* button(QAnyStringView name) const { return control<QPushButton>(name); }
    QLineEdit* answerBox() const { return fixture.answerBox(); }
    QWidget* pointer() const { return control(layout::pointer.name); }
    QStringList shownFile() const
    {
        return itemsOf(control<QListView>(layout::playerFileView.name));
    }

    // Shown: a panel that has not been made yet is not shown either.
    bool isShown(QAnyStringView name) const
    {
        const QWidget* found = control(name);
        return found && found->isVisible();
    }

    const Exercise& exercise() const { return fixture.exercise(); }
    // The number under the pointer.
    int target() const { return exercise().question().number(); }

    // Shown and active, as for a child at the keyboard: the answer box can take the focus.
    void open()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The control is shown, enabled and not covered by another one.
    void checkReachable(QWidget* control)
    {
        QVERIFY(control);
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(window.childAt(control->mapTo(&window, control->rect().center())), control);
    }

    void click(QWidget* control)
    {
        PLAY(checkReachable(control));
        QTest::mouseClick(control, Qt::LeftButton);
        fixture.waitForFolder();
    }

    void typeOver(QLineEdit* box, const QString& text)
    {
        ::typeOver(box, text);
        fixture.waitForFolder();
    }

    // The window opened with Marie and Léo registered, Léo chosen as the last registered.
    void openWithMarieAndLeo()
    {
        PLAY(open());
        PLAY(registerPlayer(u"Marie"_s));
        PLAY(registerPlayer(u"Léo"_s));
    }

    void registerPlayer(const QString& name)
    {
        PLAY(typeOver(newPlayerBox(), name));
        PLAY(click(button(layout::registerButton.name)));
        QCOMPARE(playerFileBytes(name), registeredFile);
        QVERIFY(itemsOf(chooser()).contains(name));
        // The new player is chosen.
        QCOMPARE(chooser()->currentText(), name);
        QCOMPARE(fixture.core().player()->name, name);
    }

    void choosePlayer(const QString& name)
    {
        PLAY(typeOver(chooser()->lineEdit(), name));
        QVERIFY(fixture.core().player());
        QCOMPARE(fixture.core().player()->name, name);
    }

    // The command of the "Fichier" menu that reads `caption`.
    QAction* menuCommand(const QString& caption) const
    {
        for (QAction* command : fixture.command(layout::fileMenu.name)->menu()->actions()) {
            if (command->text().remove(u'&') == caption)
                return command;
        }
        return nullptr;
    }

    void choose(const QString& caption)
    {
        QAction* command = menuCommand(caption);
        QVERIFY2(command, qPrintable(caption));
        QVERIFY2(command->isEnabled(), qPrintable(caption));
        command->trigger();
        fixture.waitForFolder();
    }

    QImage shownGlyph() const
    {
        const QPushButton* start = button(layout::startButton.name);
        return start->icon()
            .pixmap(start->iconSize())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The start button looks pressed while the mouse button is down on it; the click starts
    // the series and asks the first question.
    void pressStart()
    {
        QPushButton* start = button(layout::startButton.name);
        PLAY(checkReachable(start));
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer.bmp"_s));
        QTest::mousePress(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer2.bmp"_s));
        QTest::mouseRelease(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer.bmp"_s));
        QVERIFY(start->isHidden());
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(button(layout::checkButton.name)->isEnabled());
        QCOMPARE(exercise().score(), 0);
        PLAY(checkOpenQuestion());
    }

    // Where the pointer stands over `number` on the ruler shown: slot 0 at 64, 48 pixels a slot.
    int pointerLeftOver(int number) const
    {
        const questions::Question& shown = exercise().question();
        return 64 + 48 * (number - shown.rulerStart + shown.slotShift);
    }

    QColor answerBoxColour() const { return answerBox()->palette().color(QPalette::Base); }

    QColor gaugeColourAt(QPoint point) const
    {
        return control(layout::gauge.name)->grab().toImage().pixelColor(point);
    }

    // A question is open: the pointer over the target's tick, an empty white box with the
    // focus, no "NON".
    void checkOpenQuestion()
    {
        QVERIFY(exercise().isQuestionOpen());
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        QVERIFY(answerBox()->isEnabled());
        QVERIFY(answerBox()->text().isEmpty());
        QVERIFY(answerBox()->hasFocus());
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(layout::wrongMark.name));
    }

    // A series is prepared: the demonstration question with its answer in the box.
    void checkDemonstration(const QString& player, int level)
    {
        QVERIFY(control(layout::exerciseArea.name));
        QVERIFY(!isShown(layout::playerPanel.name));
        QVERIFY(isShown(layout::startButton.name));
        QVERIFY(!button(layout::playButton.name)->isEnabled());
        QVERIFY(!button(layout::checkButton.name)->isEnabled());
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(window.windowTitle(), captionFor(player, level));
        QCOMPARE(exercise().score(), 0);
        QCOMPARE(exercise().ticks(), 0);
        QVERIFY(!exercise().isQuestionOpen());
        QVERIFY(answerBox()->isEnabled());
        QCOMPARE(answerBox()->text(), QString::number(target()));
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(layout::wrongMark.name));
    }

    void confirmAnswer(Confirm confirm)
    {
        if (confirm == Confirm::EnterKey)
            QTest::keyClick(answerBox(), Qt::Key_Return);
        else
            click(button(layout::checkButton.name));
    }

    // Erases what the box holds with Backspace, as a child corrects an answer.
    void eraseAnswer()
    {
        for (qsizetype typed = answerBox()->text().size(); typed > 0; --typed)
            QTest::keyClick(answerBox(), Qt::Key_Backspace);
        QVERIFY(answerBox()->text().isEmpty());
    }

    // Reads the number under the pointer and types it.
    void answerRight(Confirm confirm)
    {
        const int points = exercise().score();
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        PLAY(eraseAnswer());
        typeText(answerBox(), QString::number(target()));
        PLAY(confirmAnswer(confirm));
        QCOMPARE(exercise().score(), points + 1);
        PLAY(checkOpenQuestion());
    }

    // The same question stays open, the box red with the answer in it and "NON" shown.
    void answerWrong(const QString& typed, Confirm confirm)
    {
        const int points = exercise().score();
        const int asked = target();
        const int pointerLeft = pointer()->x();
        PLAY(eraseAnswer());
        typeText(answerBox(), typed);
        PLAY(confirmAnswer(confirm));
        QCOMPARE(exercise().score(), points);
        QCOMPARE(target(), asked);
        QVERIFY(exercise().isQuestionOpen());
        QCOMPARE(pointer()->x(), pointerLeft);
        QCOMPARE(answerBox()->text(), typed);
        QCOMPARE(answerBoxColour(), wrongColour);
        QVERIFY(isShown(layout::wrongMark.name));
        QVERIFY(answerBox()->hasFocus());
    }

    void scorePoints(int count)
    {
        for (int point = 0; point < count; ++point)
            PLAY(answerRight(point % 3 == 2 ? Confirm::VerifyButton : Confirm::EnterKey));
    }

    // The series clock's hundred ticks, the last one ending the series.
    void tickToEnd()
    {
        QVERIFY(fixture.core().isClockRunning());
        QCOMPARE(Session::clockInterval, seriesClockInterval);
        for (int tick = 1; tick < ticksPerSeries; ++tick)
            fixture.core().tick();
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(!isShown(layout::endPanel.name));
        fixture.core().tick();
        fixture.waitForFolder();
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(exercise().ticks(), ticksPerSeries);
    }

    // "Jouer", the start button, `points` right answers and the clock to its end.
    void playSeriesToTheEnd(int points)
    {
        PLAY(click(button(layout::playButton.name)));
        PLAY(pressStart());
        PLAY(scorePoints(points));
        PLAY(tickToEnd());
        QVERIFY(isShown(layout::endPanel.name));
    }

    // Nothing but the players' own files in the players' folder (and the mark of the player
    // being played), beside it only that folder, and in the journals' folder only the journals
    // and the answers of those players.
    void checkFolderHoldsOnly(const QStringList& players)
    {
        QCOMPARE(entriesOf(u"Eleves"_s), QStringList{u"TALUG1"_s});
        QStringList entries = entriesOf(u"Eleves/TALUG1"_s);
        entries.removeIf([&players](const QString& entry) {
            return entry.startsWith(u".tikomar-play-") && players.contains(entry.sliced(14));
        });
        const auto onlyThePlayers = [&players](const QString& folder) {
            QStringList files = entriesOf(folder);
            files.removeOne(u"erreurs"_s);
            for (const QString& file : files)
                QVERIFY2(file.endsWith(u".csv") && players.contains(file.chopped(4)),
                         qPrintable(file));
        };
        if (entries.removeOne(u".journal"_s)) {
            onlyThePlayers(u"Eleves/TALUG1/.journal"_s);
            onlyThePlayers(u"Eleves/TALUG1/.journal/erreurs"_s);
        }
        QCOMPARE(entries, players);
    }

private:
    // Every entry of `folder` but "." and "..", hidden ones included, sorted as the chooser sorts
    // them: without regard to case.
    static QStringList entriesOf(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    }
};
