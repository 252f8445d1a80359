// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include "core/session.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/end_panel.h"
#include "ui/exercise_area.h"
#include "ui/player_panel.h"
#include "ui/rectangle_shape.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// "10 h 42", or "le 16/12 à 10 h 42" when it was another day.
QString sinceText(const QDateTime& since)
{
    if (!since.isValid())
        return u"un moment"_s;
    const QString time = since.time().toString(u"H' h 'mm"_s);
    if (since.date() == QDate::currentDate())
        return time;
    return u"le %1 à %2"_s.arg(since.date().toString(u"dd/MM"_s), time);
}

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session(session), dialogs(std::make_unique<MessageBoxDialogs>())
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    controls::setBackground(client, layout::windowColour);
    client->setAutoFillBackground(true);
    background = controls::make<RectangleShape>(client, layout::background);
    playerPanel = new PlayerPanel(client);
    buildMenu();
    setWindowTitle(layout::caption.toString());
    // The layout gives the client area; the window adds its menu bar above it.
    contentSize = layout::clientSize + QSize(0, menuBar()->sizeHint().height());
    resize(contentSize);
    // Margins centre the content in full screen; they must not become the window's minimum.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    background->setGeometry(rect());
    playerPanel->showReady();
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this,
            &MainWindow::toggleFullScreen);

    connectMenu();
    connectSession();
    session.players().removeStaleTemporaryFiles();
    // Said once the window is up, through the boxes in place by then (a test's own).
    if (const std::optional<QString> problem = session.players().create())
        QTimer::singleShot(0, this, [this, text = *problem] { dialogs->message(this, text); });
    // The players are listed once the window is up: neither a shared folder nor the sorting of
    // their names in French delays it.
    QTimer::singleShot(0, this, &MainWindow::refreshPlayers);
    // Read once the window is on screen: the desktop shows the icon as soon as it is set.
    QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(u":/mainicon.ico"_s)); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu()
{
    QMenu* file = controls::addMenu(menuBar(), layout::fileMenu);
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
    return dialogs->goOnAfterError(this, problem);
}

void MainWindow::leave()
{
    // Series that could not be recorded are lost if Tikomar ends: the user may stay instead.
    const std::optional<QString> failure = session.recordBeforeLeaving();
    if (!failure || !goOnAfter(*failure))
        QCoreApplication::exit(EXIT_SUCCESS);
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
        showPlayerChoice();
    });
    // Leaves the event loop without closing the window, so nothing is recorded twice.
    command(commands.quit, [this] { leave(); });
    command(commands.about, [this] {
        dialogs->message(this,
                         u"Logiciel réalisé par l'équipe Tikomar\rcontact@tikomar.example.org"_s);
    });
}

void MainWindow::connectSession()
{
    connect(playerPanel, &PlayerPanel::playerChosen, this,
            [this](const QString& name) { session.choosePlayer(name); });
    connect(playerPanel, &PlayerPanel::registrationAsked, this, [this](const QString& name) {
        if (session.registerPlayer(name))
            refreshPlayers();
    });
    connect(playerPanel, &PlayerPanel::playClicked, &session, &Session::prepareSeries);
    connect(&session, &Session::problem, this, [this](const QString& problem) {
        if (!goOnAfter(problem))
            QCoreApplication::exit(EXIT_FAILURE);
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
        exerciseArea().showDemonstration(session.exercise().question());
    });
    connect(&session, &Session::questionAsked, this, [this] {
        const Exercise& series = session.exercise();
        exerciseArea().showClock(series.clockPercent(), series.score());
        exerciseArea().showQuestion(series.question());
    });
    connect(&session, &Session::answerWrong, this, [this] { exerciseArea().showWrongAnswer(); });
    connect(&session, &Session::clockTicked, this, [this] {
        exerciseArea().showClock(session.exercise().clockPercent(), session.exercise().score());
    });
    connect(&session, &Session::seriesStopped, this, [this] {
        if (area)
            area->lockAnswers();
    });
    connect(&session, &Session::seriesEnded, this, [this] {
        dialogs->message(this, u"Bravo ! C'est fini pour cette fois."_s);
        endPanel().showReady();
    });
}

ExerciseArea& MainWindow::exerciseArea()
{
    if (!area) {
        area = new ExerciseArea(centralWidget());
        area->stackUnder(ending ? static_cast<QWidget*>(ending) : playerPanel);
        area->show();
        connect(area, &ExerciseArea::startClicked, this, [this] {
            area->showSeriesStarted();
            session.startSeries();
        });
        connect(area, &ExerciseArea::answerSubmitted, &session, &Session::check);
    }
    return *area;
}

EndPanel& MainWindow::endPanel()
{
    if (!ending) {
        ending = new EndPanel(centralWidget());
        ending->stackUnder(playerPanel);
        connect(ending, &EndPanel::continueClicked, &session, &Session::prepareSeries);
        connect(ending, &EndPanel::otherPlayerClicked, this, [this] {
            ending->hide();
            playerPanel->showReady();
        });
        connect(ending, &EndPanel::quitClicked, this, [] { QCoreApplication::exit(EXIT_SUCCESS); });
    }
    return *ending;
}

void MainWindow::refreshPlayers()
{
    // The folder comes back if it went away since the start; a failure shows at the next write.
    session.players().create();
    playerPanel->setPlayers(session.players().playerNames());
}

void MainWindow::showPlayer()
{
    const auto& player = session.player();
    playerPanel->showPlayerFile(player ? player->lines : playerfile::Lines());
    const std::optional<presence::Elsewhere>& elsewhere = session.playedElsewhere();
    playerPanel->showNotice(
        player && elsewhere
            ? u"Attention : %1 joue aussi sur le poste « %2 » depuis %3."_s.arg(
                  player->name, elsewhere->host, sinceText(elsewhere->since))
            : QString());
    playerPanel->setPlayable(session.canPlay());
    writeCaption();
}

void MainWindow::showPlayerChoice()
{
    playerPanel->showReady();
    if (area)
        area->showCovered();
}

void MainWindow::writeCaption()
{
    const QString level = QString::number(session.exercise().level());
    const auto& player = session.player();
    // One pass over both pieces, so that a name holding "%2" stays as typed.
    setWindowTitle(
        player
            ? u" Identifier un nombre sur une graduation. Tu es %1 et tu joues au niveau %2."_s.arg(
                  player->name, level)
            : u" Identifier un nombre sur une graduation. Tu joues au niveau %1."_s.arg(level));
}

bool MainWindow::isTabStop(const QWidget* control) const
{
    return (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() &&
           control->isEnabled() && control->isVisibleTo(this) &&
           (playerPanel->isHidden() || playerPanel->isAncestorOf(control));
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // Tab walks the controls the child sees: those beneath the player-choice panel are skipped.
    QWidget* const start = focusWidget();
    if (!start)
        return QMainWindow::focusNextPrevChild(next);
    for (QWidget* control = start;;) {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        if (control == start)
            return false;
        if (isTabStop(control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void MainWindow::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::centreContent()
{
    QMargins margins;
    if (isFullScreen()) {
        const QSize room = (size() - contentSize).expandedTo(QSize(0, 0));
        margins = QMargins(room.width() / 2, room.height() / 2, room.width() - room.width() / 2,
                           room.height() - room.height() / 2);
    }
    setContentsMargins(margins);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        centreContent();
}

void MainWindow::paintEvent(QPaintEvent*)
{
    // Around the content in full screen.
    QPainter(this).fillRect(rect(), QColor::fromRgb(layout::windowColour));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    centreContent();
    // The background follows the window's outer size, its menu bar included, less the margins
    // that centre the content in full screen.
    background->resize(contentsRect().size());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Series that could not be recorded: the user decides whether to stay or leave anyway.
    const std::optional<QString> failure = session.recordBeforeLeaving();
    event->setAccepted(!failure || !goOnAfter(*failure));
}
