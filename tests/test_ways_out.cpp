// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every way out of Tikomar records the series on screen and those kept after a failed
// recording: the menu's "Quitter" and Ctrl+Q, closing the window, the end panel's "Quitter",
// the error box's "Quitter Tikomar", where a person is told of what still cannot be written and
// may stay; SIGTERM, SIGHUP, SIGINT and the desktop session's end, where nobody is, and Tikomar
// ends within its bound. The signals are sent for real to this program run again as a child,
// playing at its window and waiting (--play-then-wait).

#include "core/storage/recording_lock.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"
#include "ui/ending_signals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSessionManager>

#include <csignal>
#include <cstdio>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray tomCreated = golden::registeredAt(3);
const QByteArray tomHead = golden::recordedHead(3);
// The series that ends while Tom's file cannot be written, and the one played after it.
const QByteArray keptLine = "Niveau 3 - nombres 3 \xc3\xa0 27 : 4 points.";
const QByteArray onScreenLine = "Niveau 3 - nombres 3 \xc3\xa0 27 : 6 points.";
constexpr int keptPoints = 4;
constexpr int onScreenPoints = 6;

// What there is to record when Tikomar is left.
enum class AtTheExit {
    Recorded, // a kept series, Tom's file writable again (and, but at the end, a series on screen)
    Failed,   // the same, Tom's file still read-only
    Nothing,  // a series without points
};

const std::pair<const char*, AtTheExit> statesAtTheExit[] = {
    {"recorded", AtTheExit::Recorded},
    {"recording failed", AtTheExit::Failed},
    {"nothing to record", AtTheExit::Nothing}};

enum class Exit { Menu, CtrlQ, Close, EndPanel, ErrorBox };

void setWritable(const QString& name, bool writable)
{
    QVERIFY(QFile::setPermissions(
        playersFolder + name, writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner));
}

// Tom's series that ends while his file is read-only: the box says it is kept.
void endSeriesKept(WindowFixture& fixture)
{
    setWritable(u"Tom"_s, false);
    startSeries(fixture);
    answerRight(fixture, keptPoints);
    tickToTheEnd(fixture);
    QCOMPARE(fixture.dialogs->errors.size(), 1);
    QVERIFY(fixture.dialogs->errors.back().contains(u"La série est gardée"_s));
    QCOMPARE(fixture.core().unsavedSeries(), 1);
}

// Tom chosen, a series kept, then one on screen with `points`: as the child left it when a way
// out that is not the end panel's is taken.
void playKeptThenOnScreen(WindowFixture& fixture, AtTheExit atTheExit)
{
    writePlayerFile(u"Tom"_s, tomCreated);
    choosePlayer(fixture, u"Tom"_s);
    if (atTheExit == AtTheExit::Nothing) {
        startSeries(fixture);
        return;
    }
    endSeriesKept(fixture);
    if (atTheExit == AtTheExit::Recorded)
        setWritable(u"Tom"_s, true);
    click(fixture, layout::continueButton.name);
    click(fixture, layout::startButton.name);
    answerRight(fixture, onScreenPoints);
}

// Tom's file as the way out leaves it.
QByteArray tomAfter(AtTheExit atTheExit, bool seriesOnScreen)
{
    if (atTheExit != AtTheExit::Recorded)
        return tomCreated;
    return tomHead + keptLine + (seriesOnScreen ? "\n" + onScreenLine : QByteArray());
}

// The players' folder holds the players' files and the journals only: no temporary file, no
// lock. The mark of who plays goes with the session.
QStringList leftInPlayersFolder()
{
    QStringList entries =
        QDir(playersFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    entries.removeOne(u".journal"_s);
    entries.removeOne(u".tikomar-play-Tom"_s);
    return entries;
}

// The child: plays as the row says, then waits for its end at the window, wired as main() wires
// the built program.
int playThenWait(const QString& folder, AtTheExit atTheExit, bool askCommitData)
{
    WindowFixture fixture(folder);
    playKeptThenOnScreen(fixture, atTheExit);
    if (QTest::currentTestFailed())
        return 2;
    const EndingSignals endingSignals;
    QObject::connect(&endingSignals, &EndingSignals::received, &fixture.window(),
                     &MainWindow::leaveUnattended);
    fixture.window().show();
    if (askCommitData) {
        // As the desktop session's manager asks when the user logs out.
        auto* manager = qApp->findChild<QSessionManager*>();
        if (!manager)
            return 4;
        QTimer::singleShot(0, qApp, [manager] { emit qApp->commitDataRequest(*manager); });
    }
    std::puts("ready");
    std::fflush(stdout);
    const int status = QApplication::exec();
    // No box opens for nobody: only the one of the series kept was shown.
    return fixture.dialogs->errors.size() > (atTheExit == AtTheExit::Nothing ? 0 : 1) ? 3 : status;
}

} // namespace

Q_DECLARE_METATYPE(AtTheExit)
Q_DECLARE_METATYPE(Exit)

class WaysOutTest : public QObject {
    Q_OBJECT

private slots:
    void aPersonIsToldOfWhatCannotBeWritten_data();
    void aPersonIsToldOfWhatCannotBeWritten();
    void nobodyToAskAndTikomarEnds_data();
    void nobodyToAskAndTikomarEnds();
    void aShareThatDoesNotAnswerHoldsTheEndFiveSeconds();
    void leavingWhileTheEndIsShownRecordsAsTheEndDoes();
};

void WaysOutTest::aPersonIsToldOfWhatCannotBeWritten_data()
{
    QTest::addColumn<Exit>("exit");
    QTest::addColumn<AtTheExit>("atTheExit");
    const std::pair<const char*, Exit> exits[] = {{"menu", Exit::Menu},
                                                  {"Ctrl+Q", Exit::CtrlQ},
                                                  {"close", Exit::Close},
                                                  {"end panel", Exit::EndPanel},
                                                  {"error box", Exit::ErrorBox}};
    for (const auto& [exitName, exit] : exits) {
        for (const auto& [stateName, state] : statesAtTheExit)
            QTest::addRow("%s, %s", exitName, stateName) << exit << state;
    }
}

// Each row goes out once; where something still cannot be written, the person is told and stays
// with "Continuer".
void WaysOutTest::aPersonIsToldOfWhatCannotBeWritten()
{
    QFETCH(Exit, exit);
    QFETCH(AtTheExit, atTheExit);
    WindowFixture fixture;
    MainWindow& window = fixture.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    RecordedDialogs& boxes = *fixture.dialogs;
    const bool seriesOnScreen = exit != Exit::EndPanel && exit != Exit::ErrorBox;
    qsizetype boxesBefore = 0;

    if (seriesOnScreen) {
        playKeptThenOnScreen(fixture, atTheExit);
        if (QTest::currentTestFailed())
            return;
        boxesBefore = boxes.errors.size();
        if (exit == Exit::Menu)
            fixture.trigger(layout::quitAction.name);
        else if (exit == Exit::CtrlQ)
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        else
            window.close();
    } else if (exit == Exit::EndPanel) {
        writePlayerFile(u"Tom"_s, tomCreated);
        choosePlayer(fixture, u"Tom"_s);
        if (atTheExit == AtTheExit::Nothing) {
            startSeries(fixture);
            tickToTheEnd(fixture);
        } else {
            endSeriesKept(fixture);
            if (atTheExit == AtTheExit::Recorded)
                setWritable(u"Tom"_s, true);
        }
        boxesBefore = boxes.errors.size();
        click(fixture, layout::quitButton.name);
    } else {
        writePlayerFile(u"Tom"_s, tomCreated);
        choosePlayer(fixture, u"Tom"_s);
        // "Quitter Tikomar" in the box that the failure shows; then "Continuer" if asked again.
        boxes.answers = {false};
        if (atTheExit == AtTheExit::Nothing) {
            // A file that cannot be read, chosen with Enter, shows the box.
            writePlayerFile(u"Zoé"_s, "*_*\ntrois\nTes r\xc3\xa9sultats :\n");
            typeOver(fixture.chooser()->lineEdit(), u"Zoé"_s);
            QTest::keyClick(fixture.chooser()->lineEdit(), Qt::Key_Return);
            fixture.waitForFolder();
            QCOMPARE(boxes.errors.size(), 1);
        } else {
            if (atTheExit == AtTheExit::Recorded)
                boxes.whileAsked = [] { setWritable(u"Tom"_s, true); };
            endSeriesKept(fixture);
        }
        boxesBefore = 1;
        // The window closes once the command that showed the box is over.
        QCoreApplication::processEvents();
    }

    const bool stays = atTheExit == AtTheExit::Failed;
    QCOMPARE(window.isVisible(), stays);
    QCOMPARE(playerFileBytes(u"Tom"_s), tomAfter(atTheExit, seriesOnScreen));
    QCOMPARE(boxes.errors.size(), boxesBefore + (stays ? 1 : 0));
    if (stays) {
        QVERIFY(boxes.errors.back().contains(u"Tom"_s));
        QVERIFY(boxes.errors.back().contains(u"seront perdues"_s));
        QCOMPARE(fixture.core().unsavedSeries(), seriesOnScreen ? 2 : 1);
    } else {
        QCOMPARE(fixture.core().unsavedSeries(), 0);
    }
    QStringList players{u"Tom"_s};
    if (exit == Exit::ErrorBox && atTheExit == AtTheExit::Nothing)
        players.append(u"Zoé"_s);
    QCOMPARE(leftInPlayersFolder(), players);
}

void WaysOutTest::nobodyToAskAndTikomarEnds_data()
{
    QTest::addColumn<QString>("way"); // a signal's name, or "session" for the desktop's
    QTest::addColumn<AtTheExit>("atTheExit");
    for (const char* way : {"SIGTERM", "SIGHUP", "SIGINT", "session"}) {
        for (const auto& [stateName, state] : statesAtTheExit)
            QTest::addRow("%s, %s", way, stateName) << QString::fromLatin1(way) << state;
    }
}

namespace {

// This program again, playing in `folder` as `atTheExit` says; started once it waits.
bool startChild(QProcess& child, const QString& folder, AtTheExit atTheExit, bool commitData)
{
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({u"--play-then-wait"_s, folder, QString::number(int(atTheExit)),
                        commitData ? u"session"_s : u"signal"_s});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    return child.waitForStarted() && child.waitForReadyRead(30'000) &&
           child.readLine().trimmed() == "ready";
}

} // namespace

// The child ends with 0 when everything was written, 1 when something could not be; either way
// Tom's file is whole.
void WaysOutTest::nobodyToAskAndTikomarEnds()
{
    QFETCH(QString, way);
    QFETCH(AtTheExit, atTheExit);
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(startChild(child, folder.path(), atTheExit, way == u"session"_s));
    const int signalNumber = way == u"SIGTERM"_s  ? SIGTERM
                             : way == u"SIGHUP"_s ? SIGHUP
                             : way == u"SIGINT"_s ? SIGINT
                                                  : 0;
    if (signalNumber)
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    QVERIFY(child.waitForFinished(30'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), atTheExit == AtTheExit::Failed ? 1 : 0);
    QDir::setCurrent(folder.path());
    QCOMPARE(playerFileBytes(u"Tom"_s), tomAfter(atTheExit, true));
    QCOMPARE(leftInPlayersFolder(), QStringList{u"Tom"_s});
    QDir::setCurrent(QDir::tempPath());
}

// Another machine holds Tom's recording lock and does not let go: the desktop that logs out
// does not wait for it. Tikomar ends within its bound, Tom's file as it was.
void WaysOutTest::aShareThatDoesNotAnswerHoldsTheEndFiveSeconds()
{
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(startChild(child, folder.path(), AtTheExit::Recorded, false));
    const QString players = folder.filePath(playersFolder);
    const playerfile::RecordingLock held(players, u"Tom"_s, players + u"Tom"_s);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    QVERIFY(child.waitForFinished(30'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY2(waited.elapsed() < 7'000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(QFile(players + u"Tom"_s).size(), tomCreated.size());
}

// The window closes while "Bravo" still waits for the child: the series of 25 points is recorded
// as its end records it, with the level it earned, and once.
void WaysOutTest::leavingWhileTheEndIsShownRecordsAsTheEndDoes()
{
    WindowFixture fixture;
    MainWindow& window = fixture.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    writePlayerFile(u"Tom"_s, tomCreated);
    choosePlayer(fixture, u"Tom"_s);
    startSeries(fixture);
    answerRight(fixture, 25);
    bool closed = false;
    fixture.dialogs->whileShown = [&] { closed = window.close(); };
    tickToTheEnd(fixture);
    QVERIFY(closed);
    QCOMPARE(playerFileBytes(u"Tom"_s),
             golden::recordedHead(4) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.");
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc == 5 && argv[1] == std::string_view("--play-then-wait"))
        return playThenWait(QString::fromLocal8Bit(argv[2]), AtTheExit(std::atoi(argv[3])),
                            argv[4] == std::string_view("session"));
    WaysOutTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_ways_out.moc"
