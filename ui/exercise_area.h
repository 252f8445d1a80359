// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/questions.h"

#include <QWidget>

class AnswerBox;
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
    explicit ExerciseArea(QWidget* parent);

    // A series is prepared: the demonstration question with its answer in the box, the start
    // button ready.
    void showDemonstration(const questions::Question& question);
    // The start button makes way for "Vérifier".
    void showSeriesStarted();
    // A question of the running series: an empty white box with the focus.
    void showQuestion(const questions::Question& question);
    void showWrongAnswer();
    void showClock(int ticks, int score);
    // The answer box and "Vérifier" take nothing more.
    void lockAnswers();
    // The player-choice panel covers the series.
    void showCovered();

signals:
    // Enter in the box or "Vérifier", with an answer in the box.
    void answerSubmitted(const QString& answer);
    void startClicked();

private:
    void showRuler(const questions::Question& question);

    PictureView* ruler = nullptr;
    Gauge* gauge = nullptr;
    QLabel* wrongMark = nullptr;
    PictureView* pointer = nullptr;
    AnswerBox* answerBox = nullptr;
    QPushButton* checkButton = nullptr;
    StartButton* startButton = nullptr;
};
