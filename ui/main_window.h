// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>

class Dialogs;
class EndPanel;
class ExerciseArea;
class PlayerChoice;
class PlayerPanel;
class QLabel;
class Session;
class Speaker;
class WindowClient;

// Tikomar's window: the menu and three layers over a painted background (the exercise area, the
// end panel, the player-choice panel), wired to the session that owns the state and the rules.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The boxes the window shows; tests give their own answers.
    void setDialogs(std::unique_ptr<Dialogs> replacement);
    // Tikomar is told to end where nobody may be there to answer (a signal, the desktop
    // session's end): the series are recorded as on closing, for a bounded time, and it ends.
    void leaveUnattended();
    // Full screen for good, for schools where the child must not leave the exercise: no
    // "Quitter", Ctrl+Q, F11 or close request of the window manager works. The teacher leaves
    // with teacherKeys, which asks first, then records as every way out does.
    void enterKiosk();
    static constexpr QKeyCombination teacherKeys = Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Q;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The menu's commands, as the menu bar holds them.
    struct Commands {
        QAction* previousLevel = nullptr;
        QAction* nextLevel = nullptr;
        QAction* changePlayer = nullptr;
        QAction* quit = nullptr;
        QAction* about = nullptr;
    };

    void buildMenu();
    void connectMenu();
    void connectSession();
    // Asks whether to go on after a problem; false means the user chose to quit. The kiosk only
    // tells the child.
    bool goOnAfter(const QString& problem);
    enum class Asking { Person, Nobody };
    // Every way out of Tikomar ends here: the series on screen and those kept after a failure
    // are written. A person is told of series that still cannot be, and may stay: false.
    bool leave(Asking asking);

    // The exercise area and the end panel are made when a series first needs them, so that the
    // window opens with only what its first screen shows.
    ExerciseArea& exerciseArea();
    EndPanel& endPanel();

    // F11 enters and leaves full screen; Escape does not, so that a child cannot leave it by
    // accident. In full screen the content keeps its size, centred.
    void toggleFullScreen();
    void showPlayer();
    // The series clock and the score on the gauge.
    void showClock();
    // The level commands act only where the session lets them: not at the first and last
    // levels, nor when the class's settings lock them.
    void enableLevelCommands();
    void applySettings();
    void writeCaption();
    // "Écouter" shows while Tikomar can be heard.
    void showListening();

    Session& session;
    Commands commands;
    std::unique_ptr<Dialogs> dialogs;
    WindowClient* client = nullptr;
    PlayerPanel* playerPanel = nullptr;
    PlayerChoice* choice = nullptr;
    ExerciseArea* area = nullptr;
    EndPanel* ending = nullptr;
    Speaker* speaker = nullptr;
    QLabel* recordingNote = nullptr;
    bool errorBoxOpen = false;
    bool left = false; // Tikomar ends: nothing is recorded or asked again
    bool kiosk = false;
    bool teacherLeaving = false; // the one close the kiosk lets through
};
