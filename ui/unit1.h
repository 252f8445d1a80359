// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise/game_state.h"
#include "players/player_file.h"
#include "ui/platform.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <memory>
#include <random>

class LoadedFile;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QTimer;

// Tikomar's one window. It owns every control, the game state and every handler; the
// handlers live in the folder of their subsystem (ui/, players/, exercise/).
class TForm1 : public QMainWindow {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, as the layout names them.
    QPushButton* BitBtn1 = nullptr;  // "Jouer"
    QPushButton* BitBtn2 = nullptr;  // "Continuer"
    QPushButton* BitBtn3 = nullptr;  // "Autre joueur"
    QPushButton* BitBtn4 = nullptr;  // "Quitter" on the end panel
    QPushButton* BitBtn5 = nullptr;  // "Vérifier"
    QPushButton* Button5 = nullptr;  // "Inscrire"
    QComboBox* ComboBox1 = nullptr;  // player chooser
    QPushButton* commence = nullptr; // start button
    QLineEdit* Edit1 = nullptr;      // answer box
    QLineEdit* Edit2 = nullptr;      // new player's name
    QLabel* Image1 = nullptr;        // logo
    CanvasLabel* gauge = nullptr;    // score and time bar
    QLabel* Image2 = nullptr;        // ruler
    QLabel* Image4 = nullptr;        // pointer
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr; // "NON"
    QLabel* Label4 = nullptr;
    QListView* ListBox1 = nullptr;    // the loaded player file
    QListWidget* ListBox2 = nullptr;  // folders found among the players
    QAction* MenuItem1 = nullptr;     // "Changer de joueur"
    QAction* MenuItem2 = nullptr;     // "Informations"
    QAction* MenuItem3 = nullptr;     // "Fichier"
    QAction* MenuItem4 = nullptr;     // "Quitter"
    QAction* MenuItem5 = nullptr;     // "A propos ..."
    QAction* MenuItem6 = nullptr;     // "Niveau précédent"
    QAction* MenuItem7 = nullptr;     // "Niveau suivant"
    QFrame* Entree = nullptr;         // player-choice panel
    QFrame* Fini = nullptr;           // end panel
    RectangleShape* Shape1 = nullptr; // painted background
    QTimer* Timer1 = nullptr;         // free-running 456 ms counter
    QTimer* Timer2 = nullptr;         // series clock, 800 ms
    QTimer* Timer3 = nullptr;         // delayed refresh of the ruler, 100 ms

    GameState jeu;
    std::mt19937 hasard;

    // Window (ui/window_events.cpp)
    void FormCreate();
    void FormResize();
    void FormPaint();
    void Timer3Timer();
    void FormClose();
    void MenuItem4Click();
    void BitBtn4Click();
    void MenuItem5Click();

    // Player files (players/player_files.cpp)
    void inscrit(const QString& name, const QString& levelText, const QString& directory);
    void chargeinfos();
    void enregistrer(const QString& name, const QString& line);

    // Player list (players/player_list.cpp)
    void Toutdebut();
    void Button5Click();
    void ComboBox1Change();
    void MenuItem1Click();
    void BitBtn3Click();

    // Levels and gauge (exercise/levels.cpp, exercise/gauge.cpp)
    void leniveau();
    void gaugeProgress(int n);
    void lescore(int n);
    void reinitialiser();

    // Questions (exercise/questions.cpp)
    void Timer1Timer();
    void choixregleP(int first, int bound);
    bool dejafait(int n) const;
    void proposer();
    void jouer();

    // Answers (exercise/answers.cpp)
    void Edit1KeyPress(QChar& key);
    void BitBtn5Click();
    void verifier();

    // Series (exercise/series.cpp)
    void BitBtn1Click();
    void BitBtn2Click();
    void commenceClick();
    void commenceMouseDown();
    void commenceMouseUp();
    void Timer2Timer();

    // Level commands (exercise/level_commands.cpp)
    void MenuItem6Click();
    void MenuItem7Click();

    // Full screen (ui/full_screen.cpp): F11 enters and leaves it; Escape does not, so that a
    // child cannot leave it by accident.
    void toggleFullScreen();

    // The boxes the window shows; tests replace them with their own answers.
    void setDialogs(std::unique_ptr<Dialogs> replacement);
    Dialogs& dialogs() const { return *boxes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TForm1::*)();

    // Runs a handler; an error it leaves is shown in the error box instead of reaching Qt.
    template <typename Work> void guarded(Work&& work);
    // Asks whether to go on after an error; false means the user chose to quit.
    bool goOnAfter(const std::exception& error);
    void buildLayout();
    void connectHandlers();

    // The ruler or glyph of that name from the built-in resources, drawn for the window's
    // pixel ratio, decoded once.
    QPixmap picture(const QString& name);
    void showRuler();
    void showGlyph(const QString& name);
    void placePointer();
    void setAnswerBoxColour(const QColor& colour);
    void focusAnswerBox();
    // The caption that names the player and the level.
    void writeCaption();
    // Whether Tab may stop on `control`: shown, enabled, and not covered by the player-choice
    // panel.
    bool isTabStop(const QWidget* control) const;
    // Sets the chooser's text without loading anything.
    void setChooserText(const QString& text);
    // Records the series on screen under `level`, with the range of the applied level.
    void enregistrerSerie(int level);
    // Raises the level after a series that earned it; returns the level just played.
    int raiseLevelIfEarned();
    // Moves one level down (-1) or up (+1), recording the series on screen first.
    void changerDeNiveau(int step);
    // The player's file whose lines after the two header lines the next rewrite keeps.
    playerfile::Lines fileToCarry(const QString& name) const;

    // In full screen the content keeps the size the layout gives the window, centred.
    void centreContent();

    std::unique_ptr<Dialogs> boxes;
    QHash<QString, QPixmap> pictures;
    QSize contentSize;
    // The player file that ListBox1 shows.
    LoadedFile* loadedFile = nullptr;
    bool settingChooserText = false;
    bool errorBoxOpen = false;
};
