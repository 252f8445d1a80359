// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/levels.h"
#include "core/rules/series_result.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What Tikomar tells the child in words, each a function of the state alone: the level played
// and the way to the next one, what a series brought, the level a player reached, and what
// became of a registration. The words are short and friendly: children of 6 to 9 read them.
namespace childwords {

// "Niveau 3"; a file's 17, once every level is done, reads "Niveau 16".
QString level(int level);

// Under the level while a series is played: "Niveau suivant : 21 points minimum.", but the
// last level says that it is the last one.
QString levelUpHint(int level, int lastLevel = levels::lastLevel);

// What the gauge shows, said to a child who cannot see it: "Il reste 40 secondes. Tu as
// 7 points.", or "Tu as tout ton temps." first in a series without a time limit (no seconds left
// to count).
QString gaugeReading(std::optional<int> secondsLeft, int points);

// The box that tells the child that the series is over, before the end panel shows.
QString seriesOver();

// What the end panel says once the series is over.
struct SeriesOutcome {
    QString points;  // "Tu as marqué 25 points."
    QString meaning; // the level rise, the points that were missing, or the last level finished
    bool levelRose = false;
    // What the sentences say, for the voice that says them too.
    int pointsScored = 0;
    int missing = 0;              // the points the next level asked for beyond those scored
    bool lastLevelPlayed = false; // the series was played at the last level
    int nextLevel = 0;            // the level the series opened, or would have
    bool operator==(const SeriesOutcome&) const = default;
};

// The outcome of a series of `points` played at `levelPlayed`, which leaves the player at
// `levelReached` (one more when the series opened the next level).
SeriesOutcome seriesOutcome(int points, int levelPlayed, int levelReached,
                            int lastLevel = levels::lastLevel);

// Above a player's results: the level their file holds. A file may hold one level past the
// last: the player finished it.
QString levelReached(int level, int lastLevel = levels::lastLevel);

// A series among a player's results: "Niveau 1 - nombres 1 à 17 : 1 point.", as the player
// file's line says it but with the plural right.
QString seriesLine(const SeriesResult& series);

// Shown instead of the results of a player who has not played yet.
QString noSeriesYet();

// The window's caption, with the player's name when one is chosen.
QString caption(const QString* player, int level);

// Above the results of a player whom another machine names as playing there since `since`
// (invalid when it could not tell): "Attention : Léa joue aussi sur le poste « salle-2 » depuis
// 10 h 42.", or "le 16/12 à 10 h 42" on another day.
QString playedElsewhere(const QString& player, const QString& host, const QDateTime& since);

// While a player's file is read, once it takes long enough to be noticed.
QString loading(const QString& player);

// Nobody plays, and the name typed spells `player`'s but for its accents or capitals.
QString isItYou(const QString& player);

// A player the child chose whose file the teacher has since renamed or retired.
QString noLongerListed(const QString& player);

// The registration of `name` went through.
QString registered(const QString& name);
// What refused a name at registration.
enum class Refusal {
    Name,          // the rules on names alone
    ListedPlayer,  // a player of that name, whom the chooser's list shows
    UnlistedEntry, // an entry of that name that the list does not show: only the teacher can act
};
// Why `name` could not be registered, from the players' folder's reason ("un joueur porte déjà
// ce nom"), in words a child of six reads.
QString registrationRefused(const QString& name, const QString& reason, Refusal refusal);
// The class's settings keep registration to the teacher.
QString registrationClosed();

} // namespace childwords
