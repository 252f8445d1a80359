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

// A child at the window through whole sessions: the window fixture's steps, each checked as it
// goes, and the menu commands chosen by the words the child reads.
class PlayedSession : public WindowFixture {
public:
    using WindowFixture::WindowFixture;

    QWidget* pointer() const { return find(layout::pointer.name); }
    // The number under the pointer.
    int target() const { return exercise().question().number(); }

    // The window opened with Marie and Léo registered, Léo chosen as the last registered.
    void openWithMarieAndLeo()
    {
        PLAY(showActive(window()));
        PLAY(registerNewPlayer(u"Marie"_s));
        PLAY(registerNewPlayer(u"Léo"_s));
    }

    // A registration that succeeds: the file made, the new player listed and chosen.
    void registerNewPlayer(const QString& name)
    {
        typeOver(newPlayerBox(), name);
        PLAY(click(*this, layout::registerButton.name));
        QCOMPARE(playerFileBytes(name), golden::registeredFile);
        QVERIFY(itemsOf(chooser()).contains(name));
        QCOMPARE(chooser()->currentText(), name);
        QCOMPARE(playerName(*this), name);
    }

    // A registered player chosen: their file is loaded.
    void chooseRegistered(const QString& name)
    {
        PLAY(choosePlayer(*this, name));
        QCOMPARE(playerName(*this), name);
    }

    // The command of the "Fichier" menu that reads `caption`.
    QAction* menuCommand(const QString& caption) const
    {
        for (QAction* item : command(layout::fileMenu.name)->menu()->actions()) {
            if (item->text().remove(u'&') == caption)
                return item;
        }
        return nullptr;
    }

    void choose(const QString& caption)
    {
        QAction* item = menuCommand(caption);
        QVERIFY2(item, qPrintable(caption));
        QVERIFY2(item->isEnabled(), qPrintable(caption));
        item->trigger();
        waitForFolder();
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
        PLAY(checkReachable(*this, start));
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer.bmp"_s));
        QTest::mousePress(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer2.bmp"_s));
        QTest::mouseRelease(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u":/commencer.bmp"_s));
        QVERIFY(start->isHidden());
        QVERIFY(core().isClockRunning());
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
        return find(layout::gauge.name)->grab().toImage().pixelColor(point);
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
        QVERIFY(!isShown(*this, layout::wrongMark.name));
    }

    // A series is prepared: the demonstration question with its answer in the box.
    void checkDemonstration(const QString& player, int level)
    {
        QVERIFY(find(layout::exerciseArea.name));
        QVERIFY(!isShown(*this, layout::playerPanel.name));
        QVERIFY(isShown(*this, layout::startButton.name));
        QVERIFY(!button(layout::playButton.name)->isEnabled());
        QVERIFY(!button(layout::checkButton.name)->isEnabled());
        QVERIFY(!core().isClockRunning());
        QCOMPARE(window().windowTitle(), captionFor(player, level));
        QCOMPARE(exercise().score(), 0);
        QCOMPARE(exercise().ticks(), 0);
        QVERIFY(!exercise().isQuestionOpen());
        QVERIFY(answerBox()->isEnabled());
        QCOMPARE(answerBox()->text(), QString::number(target()));
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(*this, layout::wrongMark.name));
    }

    void confirmAnswer(Confirm confirm)
    {
        if (confirm == Confirm::EnterKey)
            QTest::keyClick(answerBox(), Qt::Key_Return);
        else
            click(*this, layout::checkButton.name);
    }

    // Erases what the box holds with Backspace, as a child corrects an answer.
    void eraseAnswer()
    {
        for (qsizetype typed = answerBox()->text().size(); typed > 0; --typed)
            QTest::keyClick(answerBox(), Qt::Key_Backspace);
        QVERIFY(answerBox()->text().isEmpty());
    }

    // Reads the number under the pointer and types it.
    void readAndAnswer(Confirm confirm)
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
        QVERIFY(isShown(*this, layout::wrongMark.name));
        QVERIFY(answerBox()->hasFocus());
    }

    void scorePoints(int count)
    {
        for (int point = 0; point < count; ++point)
            PLAY(readAndAnswer(point % 3 == 2 ? Confirm::VerifyButton : Confirm::EnterKey));
    }

    // The series clock's hundred ticks, the last one ending the series.
    void tickThroughTheSeries()
    {
        QVERIFY(core().isClockRunning());
        QCOMPARE(Session::clockInterval, seriesClockInterval);
        for (int tick = 1; tick < ticksPerSeries; ++tick)
            core().tick();
        QVERIFY(core().isClockRunning());
        QVERIFY(!isShown(*this, layout::endPanel.name));
        core().tick();
        waitForFolder();
        QVERIFY(!core().isClockRunning());
        QCOMPARE(exercise().ticks(), ticksPerSeries);
    }

    // "Jouer", the start button, `points` right answers and the clock to its end.
    void playWholeSeries(int points)
    {
        PLAY(click(*this, layout::playButton.name));
        PLAY(pressStart());
        PLAY(scorePoints(points));
        PLAY(tickThroughTheSeries());
        QVERIFY(isShown(*this, layout::endPanel.name));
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
