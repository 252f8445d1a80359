// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A fresh window over a fresh session in a fresh working folder, with boxes answered by the
// test, and the steps a child takes at it: keys with the texts a keyboard gives them, clicks,
// and the series clock's own ticks.

#include "core/session.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/window_layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

// The players' folder, relative to the working folder of the window under test.
inline const QString playersFolder = QStringLiteral("Eleves/TALUG1/");

// The bytes of a player file, or "<missing>".
inline QByteArray playerFileBytes(const QString& name)
{
    QFile file(playersFolder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writePlayerFile(const QString& name, const QByteArray& bytes)
{
    QFile file(playersFolder + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The caption that names the player and the level.
inline QString captionFor(const QString& player, int level)
{
    return u" Identifier un nombre sur une graduation. Tu es "_s + player +
           u" et tu joues au niveau "_s + QString::number(level) + u'.';
}

// The caption while nobody plays.
inline QString captionWithoutPlayer(int level)
{
    return u" Identifier un nombre sur une graduation. Tu joues au niveau %1."_s.arg(level);
}

inline QStringList itemsOf(const QComboBox* chooser)
{
    QStringList items;
    for (int row = 0; row < chooser->count(); ++row)
        items.append(chooser->itemText(row));
    return items;
}

// The rows a list shows.
inline QStringList itemsOf(const QAbstractItemView* list)
{
    QStringList items;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        items.append(model->index(row, 0).data().toString());
    return items;
}

// Types `text` key by key, each key with the text a keyboard gives it. QTest::keyClicks()
// takes ASCII only, and the names have accents.
inline void typeText(QWidget* box, const QString& text)
{
    for (QChar typed : text)
        QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(typed.toUpper().unicode()),
                            QString(typed), Qt::NoModifier);
}

// Selects what the box holds and types `text` over it; Delete then drops what the chooser's
// completion may have added.
inline void typeOver(QLineEdit* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
    if (box->hasSelectedText())
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, u"\x7f"_s, Qt::NoModifier);
    QCOMPARE(box->text(), text);
}

// Records every box the window shows and answers it at once.
class RecordedDialogs : public Dialogs {
public:
    QStringList messages;
    QStringList errors;
    // The answers to the error boxes in turn, then `goOn` to every other one.
    QList<bool> answers;
    bool goOn = true;
    // What the user does while an error box waits, before answering it.
    std::function<void()> whileAsked;

    // What the user does while the next message waits.
    std::function<void()> whileShown;

    void message(QWidget*, const QString& text) override
    {
        messages.append(text);
        if (whileShown)
            std::exchange(whileShown, nullptr)();
    }
    bool goOnAfterError(QWidget*, const QString& text) override
    {
        errors.append(text);
        if (whileAsked)
            std::exchange(whileAsked, nullptr)();
        return answers.isEmpty() ? goOn : answers.takeFirst();
    }
};

class WindowFixture {
public:
    // Builds the window in `folder`; the players' folder there is made by the window itself.
    explicit WindowFixture(const QString& folder = QString())
    {
        QDir::setCurrent(folder.isEmpty() ? workingFolder.path() : folder);
        session = std::make_unique<Session>();
        session->exercise().seed(20261216);
        session->exercise().setTimeCount([this] { return timeCount; });
        form = std::make_unique<MainWindow>(*session);
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        form->setDialogs(std::move(recorded));
    }

    ~WindowFixture()
    {
        // The session leaves the players' folder as it found it, relative to the working folder.
        form.reset();
        session.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    MainWindow& window() { return *form; }
    Session& core() const { return *session; }
    // What the steps so far asked of the players' folder is done, and the window shows it.
    void waitForFolder() const { QVERIFY(session->waitForFolder(QDeadlineTimer(folderAtMost))); }
    const Exercise& exercise() const { return session->exercise(); }
    QString folder() const { return workingFolder.path(); }

    // A control of the window by its name (layout::playButton.name), or nullptr. The controls
    // of a series exist once a series has been prepared.
    template <typename Control = QWidget> Control* find(QAnyStringView name) const
    {
        return form->findChild<Control*>(name.toString());
    }
    QLineEdit* chooser() const { return find<QComboBox>(layout::playerChooser.name)->lineEdit(); }
    QLineEdit* answerBox() const { return find<QLineEdit>(layout::answerBox.name); }
    QAction* command(QAnyStringView name) const { return find<QAction>(name); }
    // The menu command of that name, chosen; what it asked of the players' folder is done.
    void trigger(QAnyStringView name) const
    {
        command(name)->trigger();
        waitForFolder();
    }

    // Far more than a local folder ever takes, even under a sanitizer.
    static constexpr std::chrono::seconds folderAtMost{60};
    // The count that picks each question's ruler, as time would move it.
    int timeCount = 0;
    RecordedDialogs* dialogs = nullptr;

private:
    QTemporaryDir workingFolder;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> form;
};

// The control of that name exists and is not hidden.
inline bool isShown(const WindowFixture& fixture, QAnyStringView name)
{
    const QWidget* control = fixture.find(name);
    return control && !control->isHidden();
}

// The steps of a child.

// The child types a name into the chooser: the window loads it.
inline void choosePlayer(WindowFixture& fixture, const QString& name)
{
    typeOver(fixture.chooser(), name);
    fixture.waitForFolder();
}

// The child types a name into the new player's box and presses Enter.
inline void registerPlayer(WindowFixture& fixture, const QString& name)
{
    QLineEdit* box = fixture.find<QLineEdit>(layout::newPlayerBox.name);
    typeOver(box, name);
    QTest::keyClick(box, Qt::Key_Return);
    fixture.waitForFolder();
}

// The child opens the chooser's list and clicks a name in it.
inline void pickFromList(WindowFixture& fixture, const QString& name)
{
    auto* chooser = fixture.find<QComboBox>(layout::playerChooser.name);
    const int row = chooser->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY(row >= 0);
    chooser->showPopup();
    QAbstractItemView* list = chooser->view();
    QTRY_VERIFY(list->isVisible());
    const QPoint item = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QTRY_VERIFY(!list->isVisible());
    fixture.waitForFolder();
}

// A new player, registered then chosen.
inline void registerAndChoose(WindowFixture& fixture, const QString& name)
{
    registerPlayer(fixture, name);
    choosePlayer(fixture, name);
}

inline void click(WindowFixture& fixture, QAnyStringView button)
{
    QTest::mouseClick(fixture.find<QPushButton>(button), Qt::LeftButton);
    fixture.waitForFolder();
}

// "Jouer" then the start button: the first question is open.
inline void startSeries(WindowFixture& fixture)
{
    click(fixture, layout::playButton.name);
    click(fixture, layout::startButton.name);
}

// Reads the number under the pointer, types it and presses "Vérifier", `times` times.
inline void answerRight(WindowFixture& fixture, int times)
{
    for (int i = 0; i < times; ++i) {
        typeOver(fixture.answerBox(), QString::number(fixture.exercise().question().number()));
        click(fixture, layout::checkButton.name);
    }
}

// The series clock's ticks, until the series ends.
inline void tickToTheEnd(WindowFixture& fixture)
{
    while (fixture.core().isClockRunning())
        fixture.core().tick();
    fixture.waitForFolder();
}
