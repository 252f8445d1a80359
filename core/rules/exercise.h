// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/levels.h"
#include "core/rules/questions.h"
#include "core/rules/series_result.h"

#include <QString>

#include <functional>
#include <optional>
#include <random>

// One series at a time: the level and its rulers, the question on screen, the score and the
// clock, through the phases of a series. It knows nothing of players or widgets.
class Exercise {
public:
    enum class Phase {
        NotStarted,    // no series prepared yet
        Demonstration, // prepared: the demonstration question shows its answer
        Running,       // the clock runs and a question is open
        Ended,         // the clock reached the end of the series
        Interrupted,   // stopped by a command before its end
    };
    enum class Answer { Right, Wrong, NoQuestion };

    // An 80-second series; a child given one third more time plays longer.
    static constexpr int ticksPerSeries = 100;
    // The count that picks each question's ruler moves on every 456 ms.
    static constexpr int timeCountInterval = 456;

    Exercise();

    // Where the count that picks each question's ruler comes from; tests give their own.
    void setTimeCount(std::function<int()> count);
    void seed(std::mt19937::result_type seed);

    int level() const { return currentLevel; }
    // The level of a loaded player, applied when the next series is prepared.
    void setLevel(int level);
    // The rulers of the level applied last; empty before the first series.
    levels::PictureRange rulers() const { return appliedRulers; }
    Phase phase() const { return currentPhase; }
    int score() const { return points; }
    int ticks() const { return clockTicks; }
    // Ticks the series lasts: ticksPerSeries, more with extra time, or no limit at all; taken at
    // the next preparation. A series without a time limit ends at the points that open the next
    // level, or when the child has finished.
    void setSeriesTicks(std::optional<int> ticks) { nextSeriesTicks = ticks; }
    std::optional<int> seriesTicks() const { return currentSeriesTicks; }
    bool isTimed() const { return currentSeriesTicks.has_value(); }
    // How far the clock has gone, from 0 to 100 whatever the length of the series: the time bar
    // reaches the top at the series' end, and stays at the bottom without a time limit.
    int clockPercent() const
    {
        return currentSeriesTicks ? clockTicks * 100 / *currentSeriesTicks : 0;
    }
    const questions::Question& question() const { return shown; }
    const questions::RecentTargets& recentTargets() const { return recent; }
    // A question of a running series waits for its answer.
    bool isQuestionOpen() const { return questionOpen; }

    // Applies the level, sets the score and the clock to zero and shows a demonstration
    // question, whose answer is shown rather than asked.
    void prepareSeries();
    // Asks the first question; the clock counts from now on.
    void startSeries();
    // A right answer scores a point and asks the next question, or ends a series without a time
    // limit at the points that open the next level; a wrong one leaves the question open.
    Answer check(const QString& answer);
    // One tick of the series clock; true at the tick that ends the series.
    bool tick();
    // A command stops a prepared or running series before its end.
    void interrupt();
    // The child ends a running series without a time limit; false for any other series.
    bool finish();

    // A series of 21 points or more raises the level, once whatever commands follow it.
    // Returns the level the series was played at.
    int raiseLevelIfEarned();
    // The level the series leads to, before raiseLevelIfEarned() or after it.
    int levelEarned() const;
    // One level down (-1) or up (+1), within 1 to 16; false at the bound.
    bool stepLevel(int step);
    bool canStepLevel(int step) const;

    // The series to record under `levelPlayed`; nothing without points, as such a series is
    // never recorded.
    std::optional<SeriesResult> result(int levelPlayed) const;
    // A series is passed to the recorder once.
    bool isRecorded() const { return recorded; }
    void markRecorded() { recorded = true; }

private:
    void applyLevel();
    void chooseQuestion();
    void askQuestion();
    void end();

    std::function<int()> timeCount;
    std::mt19937 random;
    int currentLevel = levels::firstLevel;
    levels::PictureRange appliedRulers;
    Phase currentPhase = Phase::NotStarted;
    int points = 0;
    int clockTicks = 0;
    std::optional<int> nextSeriesTicks = ticksPerSeries;
    std::optional<int> currentSeriesTicks = ticksPerSeries;
    questions::Question shown;
    questions::RecentTargets recent;
    bool questionOpen = false;
    bool recorded = false;
    std::optional<int> raisedFrom;
};
