// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/spoken.h"

#include <array>

using namespace Qt::StringLiterals;

namespace spoken {
namespace {

// clips() lists numbers up to this bound, and rightAnswer() and seriesEnd() compare the answer or
// the score with it before they name a number's file.
constexpr int largestNumberSaid = 107; // the last ruler's last number

const std::array<QString, 20> belowTwenty = {
    u"zéro"_s,   u"un"_s,    u"deux"_s,     u"trois"_s,    u"quatre"_s,
    u"cinq"_s,   u"six"_s,   u"sept"_s,     u"huit"_s,     u"neuf"_s,
    u"dix"_s,    u"onze"_s,  u"douze"_s,    u"treize"_s,   u"quatorze"_s,
    u"quinze"_s, u"seize"_s, u"dix-sept"_s, u"dix-huit"_s, u"dix-neuf"_s,
};

// Takes 0 to 99 only: both word tables are indexed straight from the number, without a check.
QString belowHundred(int number, Numbers numbers)
{
    if (number < 20)
        return belowTwenty[number];
    const int tens = number / 10;
    const int units = number % 10;
    // France counts by twenties from 60: "soixante-douze", "quatre-vingt-dix-sept".
    if (numbers == Numbers::France && (tens == 7 || tens == 9)) {
        const QString twenties = tens == 7 ? u"soixante"_s : u"quatre-vingt"_s;
        // The units run on from ten, so 97 takes entry 17, "dix-sept". Only 71 has "et": "soixante
        // et onze", but "quatre-vingt-onze".
        return twenties + (tens == 7 && units == 1 ? u" et "_s : u"-"_s) + belowTwenty[10 + units];
    }
    // The first two entries stay empty because numbers under 20 have already returned. "septante"
    // and "nonante" are reached only for Belgium and Switzerland.
    static const std::array<QString, 10> tensWords = {
        QString(),      QString(),     u"vingt"_s,    u"trente"_s,       u"quarante"_s,
        u"cinquante"_s, u"soixante"_s, u"septante"_s, u"quatre-vingt"_s, u"nonante"_s};
    const bool huitante = tens == 8 && numbers == Numbers::Switzerland;
    const QString tensWord = huitante ? u"huitante"_s : tensWords[tens];
    // "quatre-vingt" breaks two rules of the other tens: it takes an s when nothing follows, and
    // no "et" before "un". So 80 and 81 give "quatre-vingts" and "quatre-vingt-un", but "huitante"
    // and "huitante et un" in Switzerland.
    const bool fourTwenties = tens == 8 && !huitante;
    if (units == 0)
        return fourTwenties ? tensWord + u's' : tensWord;
    if (units == 1 && !fourTwenties)
        return tensWord + u" et un"_s;
    return tensWord + u'-' + belowTwenty[units];
}

QString country(Numbers numbers)
{
    switch (numbers) {
    case Numbers::France:
        break;
    case Numbers::Belgium:
        return u"be"_s;
    case Numbers::Switzerland:
        return u"ch"_s;
    }
    return u"fr"_s;
}

QString voiceOf(Numbers numbers)
{
    return numbers == Numbers::France ? u"fr"_s : u"fr-"_s + country(numbers);
}

// The words decide the folder: 72 for Belgium is nombres/be/72.wav, while 80, said there as in
// France, is nombres/fr/80.wav. A change to the wording can therefore change which files are
// expected.
QString numberClip(int number, Numbers numbers)
{
    // A country's own file only where its words differ from France's.
    const bool own = numberInWords(number, numbers) != numberInWords(number, Numbers::France);
    return u"nombres/%1/%2.wav"_s.arg(country(own ? numbers : Numbers::France)).arg(number);
}

// The sentences, each one file.
struct Sentence {
    QString file;
    QString text;
};
namespace sentence {
const Sentence instruction{u"phrases/consigne.wav"_s,
                           u"Tu indiques, dans le cadre blanc, le nombre indiqué sur la "
                           u"graduation."_s};
const Sentence scored{u"phrases/tu-as-marque.wav"_s, u"Tu as marqué"_s};
const Sentence point{u"phrases/point.wav"_s, u"point."_s};
const Sentence points{u"phrases/points.wav"_s, u"points."_s};
const Sentence noPoint{u"phrases/aucun-point.wav"_s, u"Tu n'as pas marqué de point cette fois."_s};
const Sentence manyPoints{u"phrases/beaucoup-de-points.wav"_s,
                          u"Tu as marqué beaucoup de points !"_s};
const Sentence nextLevel{u"phrases/tu-passes-au-niveau.wav"_s, u"Tu passes au niveau"_s};
const Sentence lastLevelDone{u"phrases/dernier-niveau-fini.wav"_s,
                             u"Tu as fini le dernier niveau !"_s};
const Sentence missed{u"phrases/il-t-a-manque.wav"_s, u"Il t'a manqué"_s};
const Sentence toReach{u"phrases/pour-passer-au-niveau.wav"_s, u"pour passer au niveau"_s};
const Sentence toFinish{u"phrases/pour-finir-le-dernier-niveau.wav"_s,
                        u"pour finir le dernier niveau."_s};
// clips() reads its sentences from this array alone: one that is added above but not here can
// still be named by seriesEnd(), yet is absent from the list of clips.
const std::array all = {instruction, scored,        point,  points,  noPoint, manyPoints,
                        nextLevel,   lastLevelDone, missed, toReach, toFinish};
} // namespace sentence

// "trois points", "un point": a count and its noun, each said by its file.
QStringList counted(int count, Numbers numbers)
{
    // French keeps the singular for 0 and 1, so the plural file starts at 2.
    return {numberClip(count, numbers), count > 1 ? sentence::points.file : sentence::point.file};
}

} // namespace

// Valid from 0 to 199: from 200 on, the rest would reach 100 and run past the table of tens. 107
// is "cent" followed by the words for 7.
QString numberInWords(int number, Numbers numbers)
{
    if (number < 100)
        return belowHundred(number, numbers);
    const int rest = number - 100;
    return rest == 0 ? u"cent"_s : u"cent "_s + belowHundred(rest, numbers);
}

QList<Clip> clips()
{
    QList<Clip> all;
    for (const Numbers numbers : {Numbers::France, Numbers::Belgium, Numbers::Switzerland}) {
        for (int number = 0; number <= largestNumberSaid; ++number) {
            const QString file = numberClip(number, numbers);
            // numberClip() falls back to France's file where the words agree, and the first pass
            // has already listed that file. Skipping it keeps each file in the list once: Belgium
            // adds only the seventies and nineties, Switzerland the eighties as well.
            if (numbers == Numbers::France || !file.startsWith(u"nombres/fr/"_s))
                all.append({file, voiceOf(numbers), numberInWords(number, numbers)});
        }
    }
    for (const Sentence& said : sentence::all)
        all.append({said.file, voiceOf(Numbers::France), said.text});
    return all;
}

QStringList instruction()
{
    return {sentence::instruction.file};
}

// A number outside the recorded range leaves the sound alone rather than naming a file that
// clips() does not list.
QStringList rightAnswer(int number, Numbers numbers)
{
    QStringList said{sound::right};
    if (number >= 0 && number <= largestNumberSaid)
        said.append(numberClip(number, numbers));
    return said;
}

QStringList wrongAnswer()
{
    return {sound::wrong};
}

// The list is in speaking order: sound, score, then what comes next. For 18 points, 3 missing and
// next level 5, it holds the closing sound, "Tu as marqué", 18, "points.", "Il t'a manqué", 3,
// "points.", "pour passer au niveau", 5.
QStringList seriesEnd(const childwords::SeriesOutcome& outcome, Numbers numbers)
{
    QStringList said{outcome.levelRose ? sound::levelGained : sound::seriesEnd};
    if (outcome.pointsScored <= 0)
        said.append(sentence::noPoint.file);
    else if (outcome.pointsScored > largestNumberSaid)
        said.append(sentence::manyPoints.file);
    else
        said << sentence::scored.file << counted(outcome.pointsScored, numbers);
    // A rise takes precedence over `missing`. With no rise and nothing missing, the list stops
    // after the score.
    if (outcome.levelRose) {
        if (outcome.lastLevelPlayed)
            said.append(sentence::lastLevelDone.file);
        else
            said << sentence::nextLevel.file << numberClip(outcome.nextLevel, numbers);
    } else if (outcome.missing > 0) {
        said << sentence::missed.file << counted(outcome.missing, numbers);
        if (outcome.lastLevelPlayed)
            said.append(sentence::toFinish.file);
        else
            said << sentence::toReach.file << numberClip(outcome.nextLevel, numbers);
    }
    return said;
}

} // namespace spoken
