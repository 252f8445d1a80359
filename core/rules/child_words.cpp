// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rules/child_words.h"

#include "core/rules/french_words.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace childwords {

QString level(int level)
{
    return u"Niveau %1"_s.arg(levels::shownLevel(level));
}

QString levelUpHint(int level, int lastLevel)
{
    if (level >= lastLevel)
        return u"C'est le dernier niveau !"_s;
    return u"Niveau suivant : %1 points minimum."_s.arg(levels::levelUpScore);
}

QString gaugeReading(std::optional<int> secondsLeft, int points)
{
    const QString time = !secondsLeft ? u"Tu as tout ton temps."_s
                         : *secondsLeft > 0
                             ? u"Il reste %1."_s.arg(french::count(*secondsLeft, u"seconde"))
                             : u"Le temps est fini."_s;
    const QString score = points > 0 ? u"Tu as %1."_s.arg(french::count(points, u"point"))
                                     : u"Tu n'as pas encore de point."_s;
    return time + u' ' + score;
}

QString seriesOver()
{
    return u"Bravo ! C'est fini pour cette fois."_s;
}

SeriesOutcome seriesOutcome(int points, int levelPlayed, int levelReached, int lastLevel)
{
    SeriesOutcome outcome;
    outcome.pointsScored = points;
    outcome.points = points > 0 ? u"Tu as marqué %1."_s.arg(french::count(points, u"point"))
                                : u"Tu n'as pas marqué de point cette fois."_s;
    outcome.levelRose = levelReached > levelPlayed;
    outcome.lastLevelPlayed = levelPlayed >= lastLevel;
    outcome.nextLevel = levelPlayed + 1;
    outcome.missing = outcome.levelRose ? 0 : std::max(0, levels::levelUpScore - points);
    if (outcome.levelRose)
        outcome.meaning = outcome.lastLevelPlayed ? u"Tu as fini le dernier niveau !"_s
                                                  : u"Tu passes au niveau %1 !"_s.arg(levelReached);
    else if (outcome.missing > 0)
        outcome.meaning = outcome.lastLevelPlayed
                              ? u"Il t'a manqué %1 pour finir le dernier niveau."_s.arg(
                                    french::count(outcome.missing, u"point"))
                              : u"Il t'a manqué %1 pour passer au niveau %2."_s
                                    .arg(french::count(outcome.missing, u"point"))
                                    .arg(outcome.nextLevel);
    return outcome;
}

QString levelReached(int level, int lastLevel)
{
    if (level > lastLevel)
        return u"Tu as fini les %1 niveaux !"_s.arg(lastLevel);
    return u"Tu es au niveau %1."_s.arg(level);
}

QString seriesLine(const SeriesResult& series)
{
    return u"Niveau %1 - nombres %2 à %3 : %4."_s.arg(series.level)
        .arg(series.first)
        .arg(series.last)
        .arg(french::count(series.points, u"point"));
}

QString noSeriesYet()
{
    return u"Pas encore de série : appuie sur « Jouer » !"_s;
}

QString registered(const QString& name)
{
    return u"Bienvenue, %1 ! Ton nom est inscrit. Appuie sur « Jouer »."_s.arg(name);
}

QString registrationRefused(const QString& name, const QString& reason, Refusal refusal)
{
    // The folder's reason speaks of Tikomar's own files and hidden ones: nothing a child knows.
    if (refusal == Refusal::Name && name.startsWith(u'.'))
        return u"Un nom ne commence pas par un point."_s;
    if (refusal == Refusal::UnlistedEntry)
        return u"Ce nom ne peut pas être inscrit : %1 ; demande au maître ou à la maîtresse."_s.arg(
            reason);
    return u"Ce nom ne peut pas être inscrit : %1."_s.arg(reason);
}

QString registrationClosed()
{
    return u"Les inscriptions se font par le maître ou la maîtresse."_s;
}

QString caption(const QString* player, int level)
{
    // One pass over both pieces, so that a name holding "%2" stays as typed.
    return player
               ? u" Identifier un nombre sur une graduation. Tu es %1 et tu joues au niveau "
                 u"%2."_s.arg(*player, QString::number(level))
               : u" Identifier un nombre sur une graduation. Tu joues au niveau %1."_s.arg(level);
}

QString playedElsewhere(const QString& player, const QString& host, const QDateTime& since)
{
    QString when = u"un moment"_s;
    if (since.isValid()) {
        const QString time = since.time().toString(u"H' h 'mm"_s);
        when = since.date() == QDate::currentDate()
                   ? time
                   : u"le %1 à %2"_s.arg(since.date().toString(u"dd/MM"_s), time);
    }
    return u"Attention : %1 joue aussi sur le poste « %2 » depuis %3."_s.arg(player, host, when);
}

QString loading(const QString& player)
{
    return u"Chargement %1…"_s.arg(french::ofName(player));
}

QString isItYou(const QString& player)
{
    return u"C'est toi, %1 ?"_s.arg(player);
}

QString noLongerListed(const QString& player)
{
    return u"%1 n'est plus dans la liste de la classe : demande au maître ou à la maîtresse."_s.arg(
        player);
}

} // namespace childwords
