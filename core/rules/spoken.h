// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/child_words.h"

#include <QList>
#include <QString>
#include <QStringList>

// What Tikomar says aloud, and the one table of the words each sound file holds. The files are
// made from this table when Tikomar is built; a recorded voice may replace any of them, under
// the same name, without a change to the program.
namespace spoken {

// The French a class says its numbers in: 73 is "soixante-treize" in France, "septante-trois" in
// Belgium and Switzerland; 83 "huitante-trois" in Switzerland alone.
enum class Numbers { France, Belgium, Switzerland };

// "quarante-trois", "soixante et onze", "quatre-vingts", "cent sept"; from 0 to 199.
QString numberInWords(int number, Numbers numbers);

// One sound file: its path under the sounds' folder, the voice it is spoken in (espeak-ng's
// name) and its words.
struct Clip {
    QString file;
    QString voice;
    QString text;
};

// Every clip of the voice: the numbers from 0 to 107 in France's words, the numbers that other
// countries say otherwise, and the sentences.
QList<Clip> clips();

// The short sounds without words, made by the build too: a right answer, a wrong answer, a level
// gained, the end of a series.
namespace sound {
inline const QString right = QStringLiteral("effets/juste.wav");
inline const QString wrong = QStringLiteral("effets/faux.wav");
inline const QString levelGained = QStringLiteral("effets/niveau.wav");
inline const QString seriesEnd = QStringLiteral("effets/fin.wav");
} // namespace sound

// The clips that say, one after the other:
// the instruction of the exercise;
QStringList instruction();
// a right answer and its number ("quarante-trois");
QStringList rightAnswer(int number, Numbers numbers);
// a wrong answer;
QStringList wrongAnswer();
// the end of a series, as its panel tells it: the points, then the level gained or the points
// that were missing.
QStringList seriesEnd(const childwords::SeriesOutcome& outcome, Numbers numbers);

} // namespace spoken
