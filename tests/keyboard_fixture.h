// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A child at the keyboard: keys sent with the texts a real keyboard gives them, the chooser
// clicked into, and error boxes answered while they are open.

#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// A key as a real X keyboard sends it to the focused control: Tab with "\t", Delete with
// "\x7f", Enter with "\r".
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    static const QHash<int, QString> texts = {
        {Qt::Key_Tab, u"\t"_s},    {Qt::Key_Backtab, u"\t"_s}, {Qt::Key_Delete, u"\x7f"_s},
        {Qt::Key_Return, u"\r"_s}, {Qt::Key_Space, u" "_s},    {Qt::Key_Escape, u"\x1b"_s}};
    QTest::sendKeyEvent(QTest::Click, focused(), key, texts.value(key), modifiers);
}

inline void showActive(MainWindow& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QPushButton* button(const WindowFixture& fixture, QAnyStringView name)
{
    return fixture.find<QPushButton>(name);
}

inline QString playerName(const WindowFixture& fixture)
{
    const auto& player = fixture.core().player();
    return player ? player->name : QString();
}

// The child clicks into the chooser: the completer completes in the box that has the focus.
inline void clickIntoChooser(const WindowFixture& fixture)
{
    QTest::mouseClick(fixture.chooser(), Qt::LeftButton);
    QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
}

// The start button, `points` right answers and the series clock to its end.
inline void playToTheEnd(WindowFixture& fixture, int points)
{
    click(fixture, layout::startButton.name);
    answerRight(fixture, points);
    tickToTheEnd(fixture);
}

// Answers the error box as the test says, and may do something while it is open, as events
// that arrive during a modal box do.
class ErrorBoxDialogs : public RecordedDialogs {
public:
    std::function<void()> whileOpen;

    bool goOnAfterError(QWidget* parent, const QString& text) override
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return RecordedDialogs::goOnAfterError(parent, text);
    }
};

// Marie and Léo registered and Léo loaded, the child clicks into the chooser and types "Ma" over
// Léo's name.
inline QLineEdit* typeMaOverLeo(WindowFixture& fixture)
{
    showActive(fixture.window());
    registerPlayer(fixture, u"Marie"_s);
    registerAndChoose(fixture, u"Léo"_s);
    QLineEdit* chooser = fixture.chooser();
    clickIntoChooser(fixture);
    QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
    typeText(chooser, u"Ma"_s);
    fixture.waitForFolder();
    return chooser;
}
