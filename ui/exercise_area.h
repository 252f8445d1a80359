// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/questions.h"
#include "core/storage/class_settings.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>

class AnswerBox;
class AnswerSign;
class Gauge;
class PictureView;
class QLabel;
class QPushButton;
class StartButton;

// Left edge of the pointer over tick slot `slot` of the ruler.
int pointerLeft(int slot);

// Where a series is played: the ruler with the pointer over a tick, the answer box with its
// "Vérifier" and its red "NON", the start button and the gauge. It lies over the window's
// background, under the end panel and the player-choice panel.
class ExerciseArea : public QWidget {
    Q_OBJECT

public:
    // How long "Oui !" stays after a right answer.
    static constexpr std::chrono::milliseconds rightAnswerShownFor{300};

    explicit ExerciseArea(QWidget* parent);

    // The child's texts in the face the child reads best, the answer and the instruction larger
    // for one who needs it, and "J'ai fini" in a series without a time limit.
    void showAdaptations(const classsettings::Adaptations& adaptations);
    // A series is prepared: the demonstration question with its answer in the box, marked as
    // an example and closed to typing, the start button ready.
    void showDemonstration(const questions::Question& question);
    // The level played, and what the next one asks for.
    void showLevel(int level);
    // The start button makes way for "Vérifier", and for "J'ai fini" without a time limit.
    void showSeriesStarted();
    // A question of the running series: an empty white box with the focus.
    void showQuestion(const questions::Question& question);
    // The wrong answer in red, selected so that the next digit typed replaces it; "NON" below.
    void showWrongAnswer();
    // "Oui !" below the box for a moment; the next question is already there.
    void showRightAnswer();
    // The gauge: the time bar after `ticks` hundredths of the series, the score, and the
    // seconds left for a screen reader (none without a time limit).
    void showClock(int ticks, int score, std::optional<int> secondsLeft);
    // "Écouter" beside the instruction, while the child can hear it.
    void showListening(bool audible);
    // The answer box and "Vérifier" take nothing more.
    void lockAnswers();
    // The player-choice panel covers the series.
    void showCovered();

signals:
    // Enter in the box or "Vérifier", with an answer in the box.
    void answerSubmitted(const QString& answer);
    void startClicked();
    void listenClicked();
    void finishClicked();

private:
    void showRuler(const questions::Question& question);
    // The child types again after a wrong answer: the red goes.
    void clearWrongAnswer();
    // "Oui !" with its tick, "NON" with its cross: each pair shows and goes together.
    void setRightShown(bool shown);
    void setWrongShown(bool shown);
    // The instruction as large as asked, or as the room up to the gauge lets it be.
    void fitInstruction(int pixelSize);

    QLabel* instructions = nullptr;
    PictureView* ruler = nullptr;
    Gauge* gauge = nullptr;
    QLabel* levelShown = nullptr;
    QLabel* levelUpHint = nullptr;
    QLabel* wrongMark = nullptr;
    QLabel* rightMark = nullptr;
    QLabel* exampleMark = nullptr;
    AnswerSign* rightSign = nullptr;
    AnswerSign* wrongSign = nullptr;
    QTimer rightMarkShown;
    PictureView* pointer = nullptr;
    AnswerBox* answerBox = nullptr;
    QPushButton* checkButton = nullptr;
    StartButton* startButton = nullptr;
    QPushButton* listenButton = nullptr;
    QPushButton* finishButton = nullptr;
    classsettings::Adaptations adapted;
};
