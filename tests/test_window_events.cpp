// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a whole: the ruler it paints, the timers it leaves asleep at the player choice,
// closing and quitting, which record the series on screen once, and the about box.

#include "core/rules/levels.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"
#include "ui/cursor_blink.h"
#include "ui/pictures.h"

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QStyleHints>

using namespace Qt::StringLiterals;

namespace {

const QByteArray tomCreated = golden::registeredAt(3);

// Loads Tom at level 3 and starts a series in which he scores `points`.
void playTom(WindowFixture& fixture, int points)
{
    writePlayerFile(u"Tom"_s, tomCreated);
    choosePlayer(fixture, u"Tom"_s);
    startSeries(fixture);
    answerRight(fixture, points);
}

// How many pixels of the ruler, as the screen shows the window, differ from the picture of the
// ruler that starts at `rulerStart`; the pixels under the pointer are left out.
int pixelsUnlikeTheRuler(WindowFixture& fixture, int rulerStart)
{
    MainWindow& window = fixture.window();
    const auto* ruler = fixture.find<PictureView>(layout::ruler.name);
    const auto* pointer = fixture.find<QWidget>(layout::pointer.name);
    const QRect shownArea(ruler->mapTo(&window, QPoint(0, 0)), ruler->size());
    const QImage shown = window.screen()
                             ->grabWindow(window.winId(), shownArea.x(), shownArea.y(),
                                          shownArea.width(), shownArea.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    const QImage picture = pictures::compiledIn(pictures::ruler(rulerStart), ratio)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != picture.size())
        return shown.width() * shown.height();
    const QRect pointerArea = pointer->geometry().translated(-ruler->pos());
    const QRect covered(pointerArea.topLeft() * ratio, pointerArea.size() * ratio);
    int unlike = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!covered.contains(x, y) && shown.pixel(x, y) != picture.pixel(x, y))
                ++unlike;
        }
    }
    return unlike;
}

// The timers registered for the window, its controls and the session, QTimer or other, but the
// blink of the text cursor in the box that has the focus.
QStringList timersRunning(WindowFixture& fixture)
{
    QObjectList owners = fixture.window().findChildren<QObject*>();
    owners << &fixture.window() << &fixture.core() << fixture.core().findChildren<QObject*>();
    QStringList running;
    for (QObject* owner : owners) {
        const QString name = QString::fromLatin1(owner->metaObject()->className());
        const auto* box = qobject_cast<const QWidget*>(owner->parent());
        if (name == u"QWidgetLineControl" && box && box->hasFocus())
            continue;
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(owner))
            running.append(u"%1 of %2, every %3 ms"_s.arg(
                name, owner->parent() ? owner->parent()->objectName() : owner->objectName(),
                QString::number(timer.interval)));
    }
    return running;
}

enum class ToTheChoice {
    AtStart,
    ChangingPlayerInADemonstration,
    ChangingPlayerInASeries,
    AfterAnEnd
};

} // namespace

Q_DECLARE_METATYPE(ToTheChoice)

class WindowEventsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt paints the ruler from its picture: each question's ruler shows as soon as it is asked,
    // and again whenever the window is shown anew.
    void theScreenShowsTheRulerOfEachQuestion()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing of a series is made before the first one is prepared.
        QVERIFY(!fixture.find(layout::ruler.name));

        writePlayerFile(u"Tom"_s, tomCreated);
        choosePlayer(fixture, u"Tom"_s);
        click(fixture, layout::playButton.name);
        QTRY_COMPARE(pixelsUnlikeTheRuler(fixture, fixture.exercise().question().rulerStart), 0);
        click(fixture, layout::startButton.name);
        QSet<int> rulersShown;
        for (int question = 0; question < 6; ++question) {
            fixture.timeCount = question;
            answerRight(fixture, 1);
            const int rulerStart = fixture.exercise().question().rulerStart;
            rulersShown.insert(rulerStart);
            QTRY_COMPARE(pixelsUnlikeTheRuler(fixture, rulerStart), 0);
        }
        QVERIFY(rulersShown.size() > 1);

        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(pixelsUnlikeTheRuler(fixture, fixture.exercise().question().rulerStart), 0);
    }

    void noTimerRunsAtThePlayerChoice_data()
    {
        QTest::addColumn<ToTheChoice>("path");
        QTest::newRow("at start") << ToTheChoice::AtStart;
        QTest::newRow("changing player in a demonstration")
            << ToTheChoice::ChangingPlayerInADemonstration;
        QTest::newRow("changing player in a series") << ToTheChoice::ChangingPlayerInASeries;
        QTest::newRow("another player after an end") << ToTheChoice::AfterAnEnd;
    }

    // While a child chooses who plays, nothing wakes the program up: no timer runs, the series
    // clock included, whichever way the child came back to the choice.
    void noTimerRunsAtThePlayerChoice()
    {
        QFETCH(ToTheChoice, path);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (path != ToTheChoice::AtStart) {
            writePlayerFile(u"Tom"_s, tomCreated);
            choosePlayer(fixture, u"Tom"_s);
            click(fixture, layout::playButton.name);
        }
        if (path == ToTheChoice::ChangingPlayerInADemonstration)
            fixture.trigger(layout::changePlayerAction.name);
        if (path == ToTheChoice::ChangingPlayerInASeries) {
            click(fixture, layout::startButton.name);
            answerRight(fixture, 2);
            fixture.trigger(layout::changePlayerAction.name);
        }
        if (path == ToTheChoice::AfterAnEnd) {
            click(fixture, layout::startButton.name);
            tickToTheEnd(fixture);
            click(fixture, layout::otherPlayerButton.name);
        }
        QCoreApplication::processEvents();
        QVERIFY(isShown(fixture, layout::playerPanel.name));

        const QStringList running = timersRunning(fixture);
        QVERIFY2(running.isEmpty(), qPrintable(running.join(u"; "_s)));
        QVERIFY(!fixture.core().isClockRunning());
    }

    void closingWritesOnlyASeriesWithPointsAndAPlayer()
    {
        {
            WindowFixture fixture;
            fixture.window().close();
            QCOMPARE(QDir(playersFolder).entryList(QDir::Files), QStringList());
        }
        {
            WindowFixture fixture;
            playTom(fixture, 0);
            fixture.window().close();
            QCOMPARE(playerFileBytes(u"Tom"_s), tomCreated);
        }
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        playTom(fixture, 6);
        window.show();
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 (golden::recordedHead(3) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 6 points."));
    }

    void quittingFromTheMenuRecordsOnce()
    {
        WindowFixture fixture;
        playTom(fixture, 25);
        fixture.trigger(layout::quitAction.name);
        const QByteArray recorded =
            golden::recordedHead(3) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.";
        QCOMPARE(playerFileBytes(u"Tom"_s), recorded);
        fixture.window().close();
        QCOMPARE(playerFileBytes(u"Tom"_s), recorded);
    }

    // The end panel shows once the series has been recorded at its end: "Quitter" adds nothing.
    void quittingFromTheEndPanelRecordsNothingMore()
    {
        WindowFixture fixture;
        playTom(fixture, 4);
        tickToTheEnd(fixture);
        const QByteArray recorded =
            golden::recordedHead(3) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 4 points.";
        QCOMPARE(playerFileBytes(u"Tom"_s), recorded);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        click(fixture, layout::quitButton.name);
        QCOMPARE(playerFileBytes(u"Tom"_s), recorded);
        fixture.window().close();
        QCOMPARE(playerFileBytes(u"Tom"_s), recorded);
    }

    void closingWhenTheSeriesCannotBeWrittenAsksTheUser_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("go on") << true;
        QTest::newRow("quit") << false;
    }

    void closingWhenTheSeriesCannotBeWrittenAsksTheUser()
    {
        QFETCH(bool, goOn);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        playTom(fixture, 5);
        // Tom's file has become a folder: the rewrite cannot replace it.
        QVERIFY(QFile::remove(playersFolder + u"Tom"_s));
        QVERIFY(QDir().mkpath(playersFolder + u"Tom/keep"_s));
        fixture.dialogs->goOn = goOn;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        QVERIFY(fixture.dialogs->errors.front().contains(u"Tom"_s));
        QVERIFY(fixture.dialogs->errors.front().contains(u"seront perdues"_s));
        QCOMPARE(window.isVisible(), goOn);
        QCOMPARE(fixture.core().unsavedSeries(), 1);
        QVERIFY(QFileInfo(playersFolder + u"Tom/keep"_s).isDir());
        QCOMPARE(QDir(playersFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"Tom"_s});
    }

    // The cursor holds still once nobody has typed or clicked for a while, and blinks again at
    // the next key; the desktop's blinking comes back when the limit goes.
    void cursorHoldsStillWhenNobodyTypes()
    {
        QStyleHints* hints = QGuiApplication::styleHints();
        const int flashTime = hints->cursorFlashTime();
        QVERIFY(flashTime > 0);
        WindowFixture fixture;
        {
            const CursorBlinkLimit blink(std::chrono::milliseconds(50));
            QCOMPARE(hints->cursorFlashTime(), flashTime);
            QTRY_COMPARE(hints->cursorFlashTime(), 0);
            QTest::keyClick(fixture.chooser()->lineEdit(), Qt::Key_A);
            QCOMPARE(hints->cursorFlashTime(), flashTime);
            QTRY_COMPARE(hints->cursorFlashTime(), 0);
        }
        QCOMPARE(hints->cursorFlashTime(), flashTime);
    }

    // The about box names the program and its version, on lines of their own, and no address
    // that leads nowhere.
    void aboutBoxNamesTheProgramAndItsVersion()
    {
        WindowFixture fixture;
        QCoreApplication::setApplicationVersion(u"1.2.3"_s);
        fixture.trigger(layout::aboutAction.name);
        QCOMPARE(fixture.dialogs->messages.size(), 1);
        const QString text = fixture.dialogs->messages.front();
        QCOMPARE(text.section(u'\r', 0, 0), u"Tikomar, version 1.2.3"_s);
        QCOMPARE(text.count(u'\r'), 2);
        QVERIFY(!text.contains(u'\n'));
        QVERIFY(!text.contains(u'@'));
        QVERIFY(!text.contains(u"example"_s));
    }
};

QTEST_MAIN(WindowEventsTest)
#include "test_window_events.moc"
