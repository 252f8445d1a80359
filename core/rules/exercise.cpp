// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rules/exercise.h"

#include "core/rules/answers.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

Exercise::Exercise() : random(static_cast<std::mt19937::result_type>(std::time(nullptr)))
{
    // The count follows the time since start, without a timer waking the program up.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timeCount = [started] { return int(started->elapsed() / timeCountInterval); };
}

void Exercise::setTimeCount(std::function<int()> count)
{
    timeCount = std::move(count);
}

void Exercise::seed(std::mt19937::result_type seed)
{
    random.seed(seed);
}

void Exercise::setLevel(int level)
{
    currentLevel = level;
}

void Exercise::applyLevel()
{
    currentLevel = std::min(currentLevel, levels::lastLevel);
    if (const auto rulers = levels::pictureRange(currentLevel))
        appliedRulers = *rulers;
    else if (appliedRulers.isEmpty())
        // A level below 1 keeps the rulers of the last level applied; with none applied yet,
        // the first level's rulers keep the choice of a ruler defined.
        appliedRulers = *levels::pictureRange(levels::firstLevel);
}

void Exercise::chooseQuestion()
{
    const int count = timeCount();
    shown.rulerStart =
        levels::rulerStarts[questions::pictureIndex(appliedRulers.first, appliedRulers.end, count)];
    const questions::Target target = questions::drawTarget(shown.rulerStart, count, recent, random);
    shown.offset = target.offset;
    shown.draws = target.draws;
    shown.slotShift = questions::rulerDraw(shown.rulerStart).slotShift;
}

void Exercise::askQuestion()
{
    chooseQuestion();
    recent.add(shown.number());
    questionOpen = true;
}

void Exercise::prepareSeries()
{
    applyLevel();
    points = 0;
    clockTicks = 0;
    currentSeriesTicks = nextSeriesTicks;
    currentPhase = Phase::Demonstration;
    recorded = false;
    raisedFrom.reset();
    chooseQuestion();
    questionOpen = false;
}

void Exercise::startSeries()
{
    currentPhase = Phase::Running;
    askQuestion();
}

Exercise::Answer Exercise::check(const QString& answer)
{
    if (!questionOpen)
        return Answer::NoQuestion;
    if (!answers::isRight(answer, shown.number()))
        return Answer::Wrong;
    ++points;
    if (!isTimed() && points >= levels::levelUpScore)
        end();
    else
        askQuestion();
    return Answer::Right;
}

bool Exercise::tick()
{
    ++clockTicks;
    if (clockTicks != currentSeriesTicks)
        return false;
    end();
    return true;
}

bool Exercise::finish()
{
    if (isTimed() || currentPhase != Phase::Running)
        return false;
    end();
    return true;
}

void Exercise::end()
{
    currentPhase = Phase::Ended;
    questionOpen = false;
}

void Exercise::interrupt()
{
    if (currentPhase == Phase::Demonstration || currentPhase == Phase::Running)
        currentPhase = Phase::Interrupted;
    questionOpen = false;
}

int Exercise::raiseLevelIfEarned()
{
    // Commands after the end of a series find its points still there: it rises once.
    if (raisedFrom)
        return *raisedFrom;
    const int played = currentLevel;
    if (points >= levels::levelUpScore) {
        currentLevel = levelEarned();
        raisedFrom = played;
    }
    return played;
}

int Exercise::levelEarned() const
{
    if (raisedFrom || points < levels::levelUpScore)
        return currentLevel;
    return levels::raised(currentLevel);
}

bool Exercise::stepLevel(int step)
{
    if (!canStepLevel(step))
        return false;
    currentLevel += step;
    return true;
}

bool Exercise::canStepLevel(int step) const
{
    return step < 0 ? currentLevel > levels::firstLevel : currentLevel < levels::lastLevel;
}

std::optional<SeriesResult> Exercise::result(int levelPlayed) const
{
    if (points == 0)
        return std::nullopt;
    return SeriesResult{levelPlayed,
                        levels::firstNumber(appliedRulers),
                        levels::lastNumber(appliedRulers),
                        points,
                        {}};
}
