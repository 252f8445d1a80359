// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/session.h"

#include "core/journal.h"

#include <QScopeGuard>

#include <cstdio>

Session::Session(PlayersFolder folder, QObject* parent) : QObject(parent), folder(std::move(folder))
{
    clock.setInterval(clockInterval);
    connect(&clock, &QTimer::timeout, this, &Session::tick);
}

void Session::choosePlayer(const QString& name)
{
    // Nobody plays until a file has been read whole, even when reading this one fails.
    current.reset();
    playable = false;
    const auto announce = qScopeGuard([this] { emit playerChanged(); });
    current = folder.load(name);
    if (current) {
        series.setLevel(current->level);
        playable = true;
    }
}

bool Session::registerPlayer(const QString& name)
{
    if (!folder.canRegister(name))
        return false;
    folder.registerPlayer(name);
    return true;
}

void Session::prepareSeries()
{
    clock.stop();
    series.prepareSeries();
    playable = false;
    emit seriesPrepared();
}

void Session::startSeries()
{
    series.startSeries();
    if (!clock.isActive())
        clock.start();
    emit questionAsked();
}

Exercise::Answer Session::check(const QString& answer)
{
    const Exercise::Answer verdict = series.check(answer);
    if (verdict == Exercise::Answer::Right)
        emit questionAsked();
    else if (verdict == Exercise::Answer::Wrong)
        emit answerWrong();
    return verdict;
}

void Session::tick()
{
    const bool ended = series.tick();
    emit clockTicked();
    if (!ended)
        return;
    clock.stop();
    emit seriesStopped();
    emit seriesEnded();
    recordSeries(series.raiseLevelIfEarned());
}

void Session::changePlayer()
{
    clock.stop();
    series.interrupt();
    emit seriesStopped();
    recordSeries(series.raiseLevelIfEarned());
}

void Session::changeLevel(int step)
{
    const int left = series.level();
    if (!series.stepLevel(step))
        return;
    emit seriesStopped();
    recordSeries(left);
    prepareSeries();
}

void Session::recordBeforeLeaving()
{
    recordSeries(series.level());
}

void Session::recordSeries(int levelPlayed)
{
    if (current && !series.isRecorded()) {
        if (auto result = series.result(levelPlayed)) {
            current = folder.record(*current, series.level(), *result);
            result->playedAt = QDateTime::currentDateTime();
            journalSeries(*result);
            playable = true;
            emit playerRecorded();
        }
    }
    series.markRecorded();
}

void Session::journalSeries(const SeriesResult& recorded)
{
    const std::optional<QString> failure = journal::append(folder.path(), current->name, recorded);
    // The player file holds the series: a journal that cannot be written never stops the child,
    // and the teacher's terminal hears of it once.
    if (failure && !journalFailureTold) {
        journalFailureTold = true;
        std::fputs(u"tikomar : %1\n"_qs.arg(*failure).toUtf8().constData(), stderr);
    }
}
