// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include "core/rules/child_words.h"
#include "core/rules/spoken.h"
#include "core/session.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/end_panel.h"
#include "ui/exercise_area.h"
#include "ui/player_choice.h"
#include "ui/player_panel.h"
#include "ui/speaker.h"
#include "ui/window_client.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <unistd.h>

#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWindow, "tikomar.window")

namespace {

// A desktop that logs out waits a few seconds before it kills what still runs; a person who
// quits waits as long before being asked.
constexpr std::chrono::seconds recordingOnLeavingAtMost{5};
// The sound system starts a moment after the window: its first paint never waits for it.
constexpr std::chrono::milliseconds soundsAfterShowing{300};

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session(session), dialogs(std::make_unique<MessageBoxDialogs>())
{
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor::fromRgb(layout::selectionColour));
    setPalette(colours);
    client = new WindowClient(this);
    setCentralWidget(client);
    playerPanel = new PlayerPanel(client->content());
    client->setCoveringPanel(playerPanel);
    buildMenu();
    setWindowTitle(layout::caption.toString());
    // The layout gives the client area; the window adds its menu bar above it, and is never
    // smaller than both.
    const QSize contentSize = layout::clientSize + QSize(0, menuBar()->sizeHint().height());
    setMinimumSize(contentSize);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, contentSize,
                                    screen()->availableGeometry()));
    choice = new PlayerChoice(session, playerPanel, this);
    playerPanel->showReady();
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this,
            &MainWindow::toggleFullScreen);
    speaker = new Speaker(this);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            [this] { speaker->say(spoken::instruction()); });

    connectMenu();
    connectSession();
    applySettings();
    session.players().removeStaleTemporaryFiles();
    // Said once the window is up, through the boxes in place by then (a test's own).
    if (const std::optional<storage::Failure> problem = session.players().create())
        QTimer::singleShot(0, this,
                           [this, text = problem->message] { dialogs->message(this, text); });
    // The players and the class's settings are read once the window is up: neither a shared
    // folder nor the sorting of their names in French delays it.
    QTimer::singleShot(0, this, [this] {
        choice->refreshPlayers();
        this->session.readSettings();
    });
    QTimer::singleShot(soundsAfterShowing, this, [this] {
        speaker->prepare();
        showListening();
    });
    // Read once the window is on screen: the desktop shows the icon as soon as it is set.
    QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(u":/mainicon.ico"_s)); });
    // The desktop session ends: Qt's session manager asks for the data first.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &MainWindow::leaveUnattended);
}

MainWindow::~MainWindow()
{
    // The chooser may still say a name was chosen as its focus goes with the window: nothing
    // is left to show it, and no player is loaded for nobody.
    // Only what reaches the window and the session: the accessibility cache's own watch of
    // each control stays, or it would keep a control once destroyed.
    for (QObject* control : std::initializer_list<QObject*>{playerPanel, area, ending}) {
        if (control) {
            control->disconnect(this);
            control->disconnect(&session);
        }
    }
    session.disconnect(this);
}

void MainWindow::buildMenu()
{
    menuBar()->setFont(controls::fontOf(layout::childFont));
    QMenu* file = controls::addMenu(menuBar(), layout::fileMenu);
    // What the menu offers is true when it opens, also after a level raised by a series.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::enableLevelCommands);
    commands.previousLevel = controls::addCommand(file, layout::previousLevelAction);
    commands.nextLevel = controls::addCommand(file, layout::nextLevelAction);
    commands.changePlayer = controls::addCommand(file, layout::changePlayerAction);
    commands.quit = controls::addCommand(file, layout::quitAction);
    QMenu* info = controls::addMenu(menuBar(), layout::infoMenu);
    commands.about = controls::addCommand(info, layout::aboutAction);
    // Its picture is read when the menu first opens.
    connect(info, &QMenu::aboutToShow, this, [this] {
        if (commands.about->icon().isNull())
            commands.about->setIcon(QIcon(layout::aboutAction.icon.toString()));
    });
}

void MainWindow::setDialogs(std::unique_ptr<Dialogs> replacement)
{
    dialogs = std::move(replacement);
}

bool MainWindow::goOnAfter(const QString& problem)
{
    // Events still arrive while the box waits for the child (a chooser that loads again as it
    // loses the focus): one error shows one box.
    if (errorBoxOpen)
        return true;
    const QScopedValueRollback<bool> open(errorBoxOpen, true);
    // A child in the kiosk has no way out to choose; the teacher leaving it has.
    if (kiosk && !teacherLeaving) {
        dialogs->message(this, problem);
        return true;
    }
    return dialogs->goOnAfterError(this, problem);
}

bool MainWindow::leave(Asking asking)
{
    if (left)
        return true;
    if (asking == Asking::Person) {
        // Said before the wait, which holds the window: a share may take a while to answer.
        if (!recordingNote) {
            recordingNote = new QLabel(u"Enregistrement…"_s, client->content());
            recordingNote->setFont(controls::fontOf(layout::childFont));
            recordingNote->setAlignment(Qt::AlignCenter);
            recordingNote->setAutoFillBackground(true);
            recordingNote->setFrameStyle(QFrame::Box);
            recordingNote->resize(recordingNote->sizeHint() + QSize(48, 24));
        }
        recordingNote->move(client->content()->rect().center() - recordingNote->rect().center());
        recordingNote->show();
        recordingNote->raise();
        recordingNote->repaint();
        // Series that could not be recorded are lost if Tikomar ends: the user may stay instead.
        const std::optional<QString> failure =
            session.recordBeforeLeaving(recordingOnLeavingAtMost);
        recordingNote->hide();
        left = !failure || !goOnAfter(*failure);
        return left;
    }
    left = true;
    const Session::Ending ending = session.recordBeforeEnding(recordingOnLeavingAtMost);
    if (ending.failure)
        qCWarning(lcWindow).noquote() << *ending.failure;
    // A share that does not answer holds the recording's thread: the session cannot be left
    // behind in order, and what the thread writes is whole or not there at all.
    if (!ending.inTime)
        ::_exit(EXIT_FAILURE);
    QCoreApplication::exit(ending.failure ? EXIT_FAILURE : EXIT_SUCCESS);
    return true;
}

void MainWindow::leaveUnattended()
{
    leave(Asking::Nobody);
}

void MainWindow::enterKiosk()
{
    kiosk = true;
    delete std::exchange(commands.quit, nullptr);
    if (ending)
        ending->hideQuit();
    // Of the whole application, not a binding of a window manager that may not be there: a
    // teacher who started the kiosk by mistake always gets out.
    auto* teacherShortcut = new QShortcut(QKeySequence(teacherKeys), this);
    teacherShortcut->setContext(Qt::ApplicationShortcut);
    connect(teacherShortcut, &QShortcut::activated, this, [this] {
        if (!dialogs->confirm(this, u"Quitter Tikomar ? Les séries jouées sont enregistrées "
                                    u"avant."_s))
            return;
        const QScopedValueRollback<bool> leaving(teacherLeaving, true);
        close();
    });
    // Without a window manager nobody makes the window full screen: it covers the screen itself.
    setGeometry(screen()->geometry());
    showFullScreen();
}

void MainWindow::connectMenu()
{
    const auto command = [this](QAction* item, auto work) {
        connect(item, &QAction::triggered, this, work);
    };
    command(commands.previousLevel, [this] { session.changeLevel(-1); });
    command(commands.nextLevel, [this] { session.changeLevel(+1); });
    command(commands.changePlayer, [this] {
        session.changePlayer();
        if (area)
            area->showCovered();
        choice->showChoice();
    });
    command(commands.quit, [this] { close(); });
    command(commands.about, [this] {
        dialogs->message(this,
                         u"Tikomar, version %1\rLire un nombre sur une graduation.\r"
                         u"Logiciel libre, sous la licence publique générale GNU, "
                         u"version 3 ou ultérieure."_s.arg(QCoreApplication::applicationVersion()));
    });
}

void MainWindow::connectSession()
{
    // A name chosen again while an error box waits (the chooser loses the focus to it) says
    // what it finds in the panel: one error shows one box.
    const auto naming = [this] {
        return errorBoxOpen ? Session::Naming::Typing : Session::Naming::Choosing;
    };
    connect(playerPanel, &PlayerPanel::playerChosen, this,
            [this, naming](const QString& name) { session.choosePlayer(name, naming()); });
    connect(playerPanel, &PlayerPanel::nameEntered, this,
            [this, naming](const QString& name) { choice->enterName(name, naming()); });
    connect(&session, &Session::settingsChanged, this, &MainWindow::applySettings);
    connect(&session, &Session::problem, this, [this](const QString& problem) {
        // Closed once the session's command is over: the way out records again.
        if (!goOnAfter(problem))
            QTimer::singleShot(0, this, &QWidget::close);
    });

    connect(&session, &Session::playerChanged, this, &MainWindow::showPlayer);
    connect(&session, &Session::playerRecorded, this, [this] {
        // The chooser may show its prompt again since this player was loaded (a registration
        // puts it back): the player just recorded stays the one shown.
        playerPanel->setChooserText(session.player()->name);
        showPlayer();
    });
    connect(&session, &Session::seriesPrepared, this, [this] {
        playerPanel->hide();
        playerPanel->setPlayable(false);
        if (ending)
            ending->hide();
        writeCaption();
        enableLevelCommands();
        exerciseArea().showLevel(session.exercise().level());
        exerciseArea().showAdaptations(session.adaptations());
        exerciseArea().showDemonstration(session.exercise().question());
        showClock();
    });
    connect(&session, &Session::questionAsked, this, [this] {
        showClock();
        exerciseArea().showQuestion(session.exercise().question());
    });
    connect(&session, &Session::answerRight, this, [this](int number) {
        exerciseArea().showRightAnswer();
        speaker->say(spoken::rightAnswer(number, session.settings().numbers));
    });
    connect(&session, &Session::answerWrong, this, [this] {
        exerciseArea().showWrongAnswer();
        speaker->say(spoken::wrongAnswer());
    });
    connect(&session, &Session::clockTicked, this, &MainWindow::showClock);
    connect(&session, &Session::seriesStopped, this, [this] {
        if (area)
            area->lockAnswers();
    });
    connect(&session, &Session::seriesEnded, this, [this] {
        const Exercise& series = session.exercise();
        const childwords::SeriesOutcome outcome =
            childwords::seriesOutcome(series.score(), series.level(), series.levelEarned());
        speaker->say(spoken::seriesEnd(outcome, session.settings().numbers));
        dialogs->message(this, childwords::seriesOver());
        endPanel().showOutcome(outcome);
        // Beside the panel, the level the series opened, as the panel and the caption say it.
        exerciseArea().showLevel(series.levelEarned());
    });
}

ExerciseArea& MainWindow::exerciseArea()
{
    if (!area) {
        area = new ExerciseArea(client->content());
        area->stackUnder(ending ? static_cast<QWidget*>(ending) : playerPanel);
        area->show();
        showListening();
        connect(area, &ExerciseArea::startClicked, this, [this] {
            area->showSeriesStarted();
            session.startSeries();
            speaker->say(spoken::instruction());
        });
        connect(area, &ExerciseArea::listenClicked, this,
                [this] { speaker->say(spoken::instruction()); });
        connect(area, &ExerciseArea::finishClicked, &session, &Session::finishSeries);
        connect(area, &ExerciseArea::answerSubmitted, &session, &Session::check);
    }
    return *area;
}

EndPanel& MainWindow::endPanel()
{
    if (!ending) {
        ending = new EndPanel(client->content());
        ending->stackUnder(playerPanel);
        connect(ending, &EndPanel::continueClicked, &session, &Session::prepareSeries);
        connect(ending, &EndPanel::otherPlayerClicked, this, [this] {
            ending->hide();
            choice->showChoice();
        });
        connect(ending, &EndPanel::quitClicked, this, &QWidget::close);
        if (kiosk)
            ending->hideQuit();
    }
    return *ending;
}

void MainWindow::showPlayer()
{
    choice->showPlayer();
    writeCaption();
    enableLevelCommands();
}

void MainWindow::showClock()
{
    const Exercise& series = session.exercise();
    const std::optional<int> ticks = series.seriesTicks();
    exerciseArea().showClock(series.clockPercent(), series.score(),
                             ticks ? std::optional(Session::secondsOf(*ticks - series.ticks()))
                                   : std::nullopt);
}

void MainWindow::enableLevelCommands()
{
    commands.previousLevel->setEnabled(session.canChangeLevel(-1));
    commands.nextLevel->setEnabled(session.canChangeLevel(+1));
}

void MainWindow::applySettings()
{
    enableLevelCommands();
    playerPanel->setRegistrationOpen(!session.settings().registrationClosed);
    speaker->setSilent(!session.settings().sound);
    showListening();
}

void MainWindow::showListening()
{
    if (area)
        area->showListening(speaker->isAudible());
}

void MainWindow::writeCaption()
{
    const auto& player = session.player();
    setWindowTitle(
        childwords::caption(player ? &player->name : nullptr, session.exercise().level()));
}

void MainWindow::toggleFullScreen()
{
    if (kiosk)
        return;
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    client->setCentred(isFullScreen() || isMaximized());
    // A window manager may take full screen or the window itself away (a key of its own): the
    // kiosk takes it back once the change is done.
    if (kiosk && !isFullScreen())
        QTimer::singleShot(0, this, &QWidget::showFullScreen);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The menu's "Quitter", the end panel's and the error box's close the window too. In the
    // kiosk, nothing but the teacher's keys: Alt+F4 and the window manager's close ask nothing.
    if (kiosk && !teacherLeaving) {
        event->ignore();
        return;
    }
    event->setAccepted(leave(Asking::Person));
}
