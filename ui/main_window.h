// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>

class Dialogs;
class EndPanel;
class ExerciseArea;
class PlayerPanel;
class QLabel;
class QTimer;
class Session;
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

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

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
    // Asks whether to go on after a problem; false means the user chose to quit.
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
    void refreshPlayers();
    void showPlayer();
    // What the panel says under the player: why their file cannot be read, who else plays them,
    // or that it is still being read.
    QString playerNotice() const;
    // The player-choice panel, with the class's settings read again: a teacher's change reaches
    // the next child.
    void showPlayerChoice();
    void registerPlayer(const QString& name);
    // The level commands act only where the session lets them: not at the first and last
    // levels, nor when the class's settings lock them.
    void enableLevelCommands();
    void applySettings();
    void writeCaption();
    // Whether Tab may stop on `control`: shown, enabled, and not covered by the player-choice
    // panel.
    bool isTabStop(const QWidget* control) const;

    Session& session;
    Commands commands;
    std::unique_ptr<Dialogs> dialogs;
    WindowClient* client = nullptr;
    PlayerPanel* playerPanel = nullptr;
    ExerciseArea* area = nullptr;
    EndPanel* ending = nullptr;
    QTimer* loadingNotice = nullptr; // a file read quickly is never said to be loading
    QLabel* recordingNote = nullptr;
    std::optional<QString> registeredName; // "Jouer" takes the focus once they are loaded
    bool errorBoxOpen = false;
    bool left = false; // Tikomar ends: nothing is recorded or asked again
};
