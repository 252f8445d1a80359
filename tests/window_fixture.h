// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A fresh window over a fresh session in a fresh working folder, with boxes answered by the
// test, and the steps a child takes at it: keys with the texts a keyboard gives them, clicks,
// and the series clock's own ticks. Every window test builds on it; tests/played_session.h adds
// the checks of a whole session on top.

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
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

// The players' folder, relative to the working folder of the window under test.
inline const QString playersFolder = QStringLiteral("Eleves/TALUG1/");

// A player's file as messages name it: by its absolute path.
inline QString shownPlayerFile(const QString& name)
{
    return QDir::current().absoluteFilePath(playersFolder + name);
}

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
    // The questions asked, each answered with `yes`.
    QStringList questions;
    bool yes = false;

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
    bool confirm(QWidget*, const QString& question) override
    {
        questions.append(question);
        return yes;
    }
};

// Holds the series clock of a session: its own timer never reaches it, so that only the test's
// calls of tick() move a series on, however slowly the test runs (a loaded machine, a sanitizer).
class HeldClock : public QObject {
public:
    explicit HeldClock(const Session& session) : session(session)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Timer && isSeriesClock(watched);
    }

private:
    // The session's timer of the clock's interval: its clock, a member of the session.
    bool isSeriesClock(const QObject* object) const
    {
        const auto* timer = qobject_cast<const QTimer*>(object);
        const auto at = reinterpret_cast<std::uintptr_t>(timer);
        const auto start = reinterpret_cast<std::uintptr_t>(&session);
        return timer && timer->interval() == Session::clockInterval && at >= start &&
               at < start + sizeof(Session);
    }

    const Session& session;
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
        heldClock = std::make_unique<HeldClock>(*session);
        form = std::make_unique<MainWindow>(*session);
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        form->setDialogs(std::move(recorded));
    }

    ~WindowFixture()
    {
        // The session leaves the players' folder as it found it, relative to the working folder.
        form.reset();
        heldClock.reset();
        session.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    MainWindow& window() const { return *form; }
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
    QComboBox* chooser() const { return find<QComboBox>(layout::playerChooser.name); }
    QLineEdit* newPlayerBox() const { return find<QLineEdit>(layout::newPlayerBox.name); }
    QLineEdit* answerBox() const { return find<QLineEdit>(layout::answerBox.name); }
    QPushButton* button(QAnyStringView name) const { return find<QPushButton>(name); }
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
    std::unique_ptr<HeldClock> heldClock;
    std::unique_ptr<MainWindow> form;
};

// Shown: the control exists and the child sees it with the window, neither it nor a panel
// around it hidden. A window not yet on screen shows what it will show once it is.
inline bool isShown(const WindowFixture& fixture, QAnyStringView name)
{
    const QWidget* control = fixture.find(name);
    return control && control->isVisibleTo(&fixture.window());
}

inline bool isEnabled(const WindowFixture& fixture, QAnyStringView button)
{
    return fixture.button(button)->isEnabled();
}

// The player loaded, or an empty name while nobody plays.
inline QString playerName(const WindowFixture& fixture)
{
    const auto& player = fixture.core().player();
    return player ? player->name : QString();
}

// The rows the list of the player's file shows.
inline QStringList shownFile(const WindowFixture& fixture)
{
    return itemsOf(fixture.find<QListView>(layout::playerFileView.name));
}

// The entries of the players' folder, hidden ones included.
inline QStringList entries()
{
    return QDir(playersFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Shown and active, as for a child at the keyboard: the controls can take the focus.
inline void showActive(MainWindow& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The control can be reached by the child: shown, enabled and not covered by another control.
inline void checkReachable(const WindowFixture& fixture, const QWidget* control)
{
    QVERIFY(control);
    const QByteArray name = control->objectName().toUtf8();
    QVERIFY2(control->isVisibleTo(&fixture.window()), name.constData());
    QVERIFY2(control->isEnabled(), name.constData());
    const QWidget* content = fixture.find(layout::content.name);
    const QWidget* hit = content->childAt(control->mapTo(content, control->rect().center()));
    QVERIFY2(hit == control || control->isAncestorOf(hit), name.constData());
}

// The steps of a child.

// The child clicks a control it can reach; what the click asked of the players' folder is done.
inline void click(WindowFixture& fixture, QAnyStringView name)
{
    QWidget* control = fixture.find(name);
    checkReachable(fixture, control);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(control, Qt::LeftButton);
    fixture.waitForFolder();
}

// The child types a name into the chooser: the window loads it.
inline void choosePlayer(WindowFixture& fixture, const QString& name)
{
    typeOver(fixture.chooser()->lineEdit(), name);
    fixture.waitForFolder();
}

// The child types a name into the new player's box and presses Enter.
inline void registerPlayer(WindowFixture& fixture, const QString& name)
{
    typeOver(fixture.newPlayerBox(), name);
    QTest::keyClick(fixture.newPlayerBox(), Qt::Key_Return);
    fixture.waitForFolder();
}

// The child opens the chooser's list with Alt+Down. Opened by a click, the list would take no
// click for the double-click interval, which a test does not wait.
inline void openList(const WindowFixture& fixture)
{
    QComboBox* chooser = fixture.chooser();
    QTest::keyClick(chooser, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(chooser->view()->isVisible());
}

// The child clicks a name in the chooser's open list.
inline void pickFromOpenList(WindowFixture& fixture, const QString& name)
{
    QComboBox* chooser = fixture.chooser();
    const int row = chooser->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY(row >= 0);
    QAbstractItemView* list = chooser->view();
    const QPoint item = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QTRY_VERIFY(!list->isVisible());
    fixture.waitForFolder();
}

// The child opens the chooser's list and clicks a name in it.
inline void pickFromList(WindowFixture& fixture, const QString& name)
{
    openList(fixture);
    if (!QTest::currentTestFailed())
        pickFromOpenList(fixture, name);
}

// A new player, registered then chosen.
inline void registerAndChoose(WindowFixture& fixture, const QString& name)
{
    registerPlayer(fixture, name);
    choosePlayer(fixture, name);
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
