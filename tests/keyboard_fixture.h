// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A child at the keyboard: keys sent with the texts a real keyboard gives them to the control
// that has the focus, and the chooser clicked into.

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

// The child clicks into the chooser: the completer completes in the box that has the focus.
inline void clickIntoChooser(const WindowFixture& fixture)
{
    QTest::mouseClick(fixture.chooser()->lineEdit(), Qt::LeftButton);
    QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
}

// The start button, `points` right answers and the series clock to its end.
inline void playToTheEnd(WindowFixture& fixture, int points)
{
    click(fixture, layout::startButton.name);
    answerRight(fixture, points);
    tickToTheEnd(fixture);
}

// Marie and Léo registered and Léo loaded, the child clicks into the chooser and types "Ma" over
// Léo's name.
inline QLineEdit* typeMaOverLeo(WindowFixture& fixture)
{
    showActive(fixture.window());
    registerPlayer(fixture, u"Marie"_s);
    registerAndChoose(fixture, u"Léo"_s);
    QLineEdit* chooser = fixture.chooser()->lineEdit();
    clickIntoChooser(fixture);
    QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
    typeText(chooser, u"Ma"_s);
    fixture.waitForFolder();
    return chooser;
}
