// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kiosk of a school: a child in the middle of a series cannot leave it by the menu, Ctrl+Q,
// the window manager's close or F11; the teacher's Ctrl+Alt+Shift+Q asks, then records the
// series as every way out does.

#include "core/storage/bidi.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QMenuBar>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QByteArray tomCreated = golden::registeredAt(3);
constexpr int points = 5;
// Tom's series, interrupted by the teacher after five right answers.
const QByteArray tomAfterTheSeries =
    golden::recordedHead(3) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 5 points.";

// Tom in the middle of a series, in the kiosk.
void playInTheKiosk(WindowFixture& fixture)
{
    fixture.window().enterKiosk();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    writePlayerFile(u"Tom"_s, tomCreated);
    choosePlayer(fixture, u"Tom"_s);
    startSeries(fixture);
    answerRight(fixture, points);
}

// Every command of the menus, by its words.
QStringList menuCommands(const MainWindow& window)
{
    QStringList commands;
    for (const QAction* menu : window.menuBar()->actions()) {
        for (const QAction* command : menu->menu()->actions()) {
            if (command->isVisible())
                commands.append(command->text());
        }
    }
    return commands;
}

} // namespace

class KioskTest : public QObject {
    Q_OBJECT

private slots:
    void theChildStaysInTheSeries_data();
    void theChildStaysInTheSeries();
    void theEndPanelOffersNoQuitter();
    void anErrorOffersTheChildNoWayOut();
    void theTeacherIsToldWhatCannotBeRecorded();
    void theTeacherLeavesAndTheSeriesIsRecorded_data();
    void theTeacherLeavesAndTheSeriesIsRecorded();
};

void KioskTest::theChildStaysInTheSeries_data()
{
    QTest::addColumn<QString>("way");

    for (const char* way : {"close request", "close", "Ctrl+Q", "F11", "Ctrl+Alt+Q"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void KioskTest::theChildStaysInTheSeries()
{
    QFETCH(QString, way);
    WindowFixture fixture;
    MainWindow& window = fixture.window();
    playInTheKiosk(fixture);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window.isFullScreen());
    QVERIFY(!fixture.command(layout::quitAction.name));
    QVERIFY2(!menuCommands(window).join(u' ').contains(u"Quitter"_s),
             qPrintable(menuCommands(window).join(u", "_s)));

    if (way == u"close request")
        window.windowHandle()->close(); // what the window manager's close gives
    else if (way == u"close")
        window.close();
    else if (way == u"Ctrl+Q")
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    else if (way == u"F11")
        QTest::keyClick(fixture.answerBox(), Qt::Key_F11);
    else
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();

    QVERIFY(window.isVisible());
    QVERIFY(window.isFullScreen());
    QVERIFY(fixture.core().isClockRunning());
    QCOMPARE(fixture.exercise().score(), points);
    QCOMPARE(playerFileBytes(u"Tom"_s), tomCreated);
    QCOMPARE(fixture.dialogs->questions, QStringList());
    QCOMPARE(fixture.dialogs->errors, QStringList());
}

void KioskTest::theEndPanelOffersNoQuitter()
{
    WindowFixture fixture;
    playInTheKiosk(fixture);
    if (QTest::currentTestFailed())
        return;
    tickToTheEnd(fixture);
    QVERIFY(isShown(fixture, layout::continueButton.name));
    QVERIFY(isShown(fixture, layout::otherPlayerButton.name));
    QVERIFY(!isShown(fixture, layout::quitButton.name));
}

// The error box's "Quitter Tikomar" would do nothing in the kiosk: the child is told, with "OK".
void KioskTest::anErrorOffersTheChildNoWayOut()
{
    WindowFixture fixture;
    fixture.window().enterKiosk();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    writePlayerFile(u"Zoé"_s, "*_*\ntrois\nTes r\xc3\xa9sultats :\n");
    typeOver(fixture.chooser()->lineEdit(), u"Zoé"_s);
    QTest::keyClick(fixture.chooser()->lineEdit(), Qt::Key_Return);
    fixture.waitForFolder();
    QCoreApplication::processEvents();

    QCOMPARE(fixture.dialogs->errors, QStringList());
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages,
             QStringList{u"\"%1\" is an invalid integer"_s.arg(bidi::isolated(u"trois"_s))});
    QVERIFY(fixture.window().isVisible());
}

// Leaving while Tom's file cannot be written, the teacher chooses: "Continuer" keeps the kiosk
// and the series, "Quitter Tikomar" ends it.
void KioskTest::theTeacherIsToldWhatCannotBeRecorded()
{
    WindowFixture fixture;
    MainWindow& window = fixture.window();
    playInTheKiosk(fixture);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::setPermissions(playersFolder + u"Tom"_s, QFile::ReadOwner));
    fixture.dialogs->yes = true;
    fixture.dialogs->answers = {true, false};
    const auto teacherKeys = [&fixture] {
        QTest::keyClick(fixture.answerBox(), Qt::Key_Q,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
    };

    teacherKeys();
    QCOMPARE(fixture.dialogs->errors.size(), 1);
    QVERIFY2(fixture.dialogs->errors.constFirst().contains(u"Tom"_s),
             qPrintable(fixture.dialogs->errors.constFirst()));
    QVERIFY(window.isVisible());
    // Still the kiosk: a child's close does nothing.
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.dialogs->errors.size(), 1);

    teacherKeys();
    QCOMPARE(fixture.dialogs->errors.size(), 2);
    QVERIFY(!window.isVisible());
    QCOMPARE(playerFileBytes(u"Tom"_s), tomCreated);
}

void KioskTest::theTeacherLeavesAndTheSeriesIsRecorded_data()
{
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void KioskTest::theTeacherLeavesAndTheSeriesIsRecorded()
{
    QFETCH(bool, yes);
    WindowFixture fixture;
    MainWindow& window = fixture.window();
    playInTheKiosk(fixture);
    if (QTest::currentTestFailed())
        return;

    fixture.dialogs->yes = yes;
    // From wherever the focus is: the answer box holds it during a series.
    QTest::keyClick(fixture.answerBox(), Qt::Key_Q,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();

    QCOMPARE(fixture.dialogs->questions,
             QStringList{u"Quitter Tikomar ? Les séries jouées sont enregistrées avant."_s});
    QCOMPARE(window.isVisible(), !yes);
    QCOMPARE(playerFileBytes(u"Tom"_s), yes ? tomAfterTheSeries : tomCreated);
    QCOMPARE(fixture.dialogs->errors, QStringList());
    if (yes)
        return;
    // Answered "Non", the series goes on and the kiosk stays whole.
    QVERIFY(fixture.core().isClockRunning());
    window.close();
    QVERIFY(window.isVisible());
}

QTEST_MAIN(KioskTest)
#include "test_kiosk.moc"
