// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/exercise.h"
#include "core/players_folder.h"

#include <QObject>
#include <QTimer>

#include <optional>

// A child's session at Tikomar: who plays, the series on screen and the series clock, with the
// commands the child gives. It says what changed through its signals and never touches a widget.
// Errors of the player files come out as exceptions of the commands that met them; what the
// command changed before stays changed.
class Session : public QObject {
    Q_OBJECT

public:
    // The series clock ticks every 800 ms: 100 ticks make the 80 seconds of a series.
    static constexpr int clockInterval = 800;

    explicit Session(PlayersFolder folder = PlayersFolder(), QObject* parent = nullptr);

    const PlayersFolder& players() const { return folder; }
    Exercise& exercise() { return series; }
    const Exercise& exercise() const { return series; }
    // The player whose file was loaded whole; nobody plays until then.
    const std::optional<Player>& player() const { return current; }
    // "Jouer" can prepare a series: a player was loaded since the last series was prepared.
    bool canPlay() const { return playable; }
    bool isClockRunning() const { return clock.isActive(); }

    // The chooser shows `name`: that player's file is loaded, or nobody plays when there is none.
    void choosePlayer(const QString& name);
    // False when the name is refused.
    bool registerPlayer(const QString& name);

    // "Jouer" and "Continuer".
    void prepareSeries();
    // The start button.
    void startSeries();
    Exercise::Answer check(const QString& answer);
    // One tick of the series clock; the clock calls it, and so do tests.
    void tick();
    // "Changer de joueur": the series stops and is recorded.
    void changePlayer();
    // "Niveau précédent" (-1) and "Niveau suivant" (+1): the series left is recorded and a new
    // one is prepared at the new level.
    void changeLevel(int step);
    // Closing or quitting records the series on screen.
    void recordBeforeLeaving();

signals:
    // Another player was loaded, or nobody plays any more.
    void playerChanged();
    // The player's file was rewritten with the series and read again.
    void playerRecorded();
    void seriesPrepared();
    // A question of the running series waits for its answer.
    void questionAsked();
    void answerWrong();
    void clockTicked();
    // The answer inputs lock: the clock stopped, or a command left the series.
    void seriesStopped();
    // The last tick: the series is recorded once every handler of this signal has returned.
    void seriesEnded();

private:
    // Passes the series on screen to the player's file under `levelPlayed`; nothing is written
    // without points, without a player, or twice for one series.
    void recordSeries(int levelPlayed);
    // Appends the series just recorded, with its date, to the player's journal.
    void journalSeries(const SeriesResult& recorded);

    PlayersFolder folder;
    Exercise series;
    QTimer clock;
    std::optional<Player> current;
    bool playable = false;
    bool journalFailureTold = false;
};
