// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words a child reads about their level: during a series, at its end, and above their
// results.

#include "core/rules/child_words.h"
#include "core/rules/french_words.h"
#include "core/storage/bidi.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Pins the French sentences that the childwords and french functions return, comparing whole
// strings so that a changed plural, space or full stop fails. Cases mostly come as tables: a slot
// ending in _data fills typed columns, Qt Test runs the slot of the same name once per row, and
// QFETCH takes the values by column name, so names and types must agree on both sides. Only
// strings are built, so the cases share no state and the runner needs no GUI application. Apart
// from one table that starts from the current date, the expected texts are fixed.
class ChildWordsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows turn on a threshold of 21 points. Below it the text gives 21 minus the points and
    // names the level after the one played: 2 points at level 2 leave 19 for level 3.
    void seriesOutcome_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("levelPlayed");
        QTest::addColumn<int>("levelReached");
        QTest::addColumn<QString>("pointsText");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<bool>("rose");
        // Zero has a sentence of its own instead of a count of 0.
        QTest::newRow("no point") << 0 << 1 << 1 << u"Tu n'as pas marqué de point cette fois."_s
                                  << u"Il t'a manqué 21 points pour passer au niveau 2."_s << false;
        QTest::newRow("one point")
            << 1 << 4 << 4 << u"Tu as marqué 1 point."_s
            << u"Il t'a manqué 20 points pour passer au niveau 5."_s << false;
        QTest::newRow("two points")
            << 2 << 2 << 2 << u"Tu as marqué 2 points."_s
            << u"Il t'a manqué 19 points pour passer au niveau 3."_s << false;
        // 21 - 20 leaves 1, so the missing points must take the singular here while the points
        // scored keep the plural.
        QTest::newRow("one point short")
            << 20 << 7 << 7 << u"Tu as marqué 20 points."_s
            << u"Il t'a manqué 1 point pour passer au niveau 8."_s << false;
        QTest::newRow("just enough")
            << 21 << 2 << 3 << u"Tu as marqué 21 points."_s << u"Tu passes au niveau 3 !"_s << true;
        // A score far above 21 still announces just the level given as reached, 16, and shows the
        // points uncapped.
        QTest::newRow("109 points") << 109 << 15 << 16 << u"Tu as marqué 109 points."_s
                                    << u"Tu passes au niveau 16 !"_s << true;
        // Level 17 stands for having finished level 16. The text must not announce it as a level
        // to play, although the rise still counts as one.
        QTest::newRow("last level finished") << 25 << 16 << 17 << u"Tu as marqué 25 points."_s
                                             << u"Tu as fini le dernier niveau !"_s << true;
        // The same subtraction applies, 21 - 18 = 3, but there is no level 17 to pass to, so the
        // goal becomes finishing the last one.
        QTest::newRow("last level, short")
            << 18 << 16 << 16 << u"Tu as marqué 18 points."_s
            << u"Il t'a manqué 3 points pour finir le dernier niveau."_s << false;
        // A series whose rise already counted (commands after its end) says nothing more.
        QTest::newRow("enough, no rise")
            << 22 << 5 << 5 << u"Tu as marqué 22 points."_s << QString() << false;
    }

    void seriesOutcome()
    {
        QFETCH(int, points);
        QFETCH(int, levelPlayed);
        QFETCH(int, levelReached);
        QFETCH(QString, pointsText);
        QFETCH(QString, meaning);
        QFETCH(bool, rose);
        // Both levels are passed because the points cannot tell whether a rise happened: 22 points
        // rise from nothing when the level played and the level reached are both 5.
        const childwords::SeriesOutcome outcome =
            childwords::seriesOutcome(points, levelPlayed, levelReached);
        QCOMPARE(outcome.points, pointsText);
        QCOMPARE(outcome.meaning, meaning);
        QCOMPARE(outcome.levelRose, rose);
    }

    void levelWords_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("reached");
        QTest::newRow("first") << 1 << u"Niveau 1"_s << u"Niveau suivant : 21 points minimum."_s
                               << u"Tu es au niveau 1."_s;
        QTest::newRow("before the last")
            << 15 << u"Niveau 15"_s << u"Niveau suivant : 21 points minimum."_s
            << u"Tu es au niveau 15."_s;
        // Reaching level 16 is not finishing it: the hint stops asking for 21 points, but the
        // child is still told to be at level 16.
        QTest::newRow("last") << 16 << u"Niveau 16"_s << u"C'est le dernier niveau !"_s
                              << u"Tu es au niveau 16."_s;
        // The three functions part ways at 17. The shown level is held at 16 and the hint is that
        // of the last level, while levelReached() alone tells that the levels are finished.
        QTest::newRow("past the last, as a file may hold")
            << 17 << u"Niveau 16"_s << u"C'est le dernier niveau !"_s
            << u"Tu as fini les 16 niveaux !"_s;
    }

    void levelWords()
    {
        QFETCH(int, level);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        QFETCH(QString, reached);
        QCOMPARE(childwords::levelUpHint(level), hint);
        QCOMPARE(childwords::levelReached(level), reached);
        QCOMPARE(childwords::level(level), shown);
    }

    void gaugeReading_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("said");
        // Zero points and zero seconds each replace the counted form with a sentence of their own;
        // the last row covers the seconds.
        QTest::newRow("start") << 80 << 0
                               << u"Il reste 80 secondes. Tu n'as pas encore de point."_s;
        // Both counts are 1 here, so each noun must take its singular independently of the other
        // rows.
        QTest::newRow("one of each") << 1 << 1 << u"Il reste 1 seconde. Tu as 1 point."_s;
        QTest::newRow("two points") << 40 << 2 << u"Il reste 40 secondes. Tu as 2 points."_s;
        QTest::newRow("over") << 0 << 21 << u"Le temps est fini. Tu as 21 points."_s;
    }

    void gaugeReading()
    {
        QFETCH(int, secondsLeft);
        QFETCH(int, points);
        QFETCH(QString, said);
        QCOMPARE(childwords::gaugeReading(secondsLeft, points), said);
    }

    // Another machine that plays the child says since when, by the day when it is not today.
    void playedElsewhere_data()
    {
        QTest::addColumn<QDateTime>("since");
        QTest::addColumn<QString>("when");
        // The wording depends on whether the moment falls on the current day, so the rows are
        // built from today's date. A fixed date would match the "today" row on one day only.
        const QDateTime today(QDate::currentDate(), QTime(10, 42));
        QTest::newRow("today") << today << u"10 h 42"_s;
        // The day is written with two digits and no year, so 5 March gives "le 05/03 à 10 h 42".
        QTest::newRow("another day")
            << today.addDays(-1)
            << u"le %1 à 10 h 42"_s.arg(today.addDays(-1).date().toString(u"dd/MM"_s));
        // A default QDateTime is invalid and has no day or hour to print; the sentence then ends
        // in "depuis un moment".
        QTest::newRow("unknown") << QDateTime() << u"un moment"_s;
    }

    void playedElsewhere()
    {
        QFETCH(QDateTime, since);
        QFETCH(QString, when);
        QCOMPARE(childwords::playedElsewhere(u"Léa"_s, u"salle-2"_s, since),
                 u"Attention : Léa joue aussi sur le poste « salle-2 » depuis %1."_s.arg(when));
    }

    // Counts and names in French sentences: the singular up to 1, "d'" before a vowel or a mute
    // h, also behind the controls that isolate a name.
    void frenchWords_data()
    {
        // The french and childwords functions are called while this table is being filled, and the
        // rows carry their results. frenchWords() only compares two strings.
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 point") << french::count(0, u"point") << u"0 point"_s;
        QTest::newRow("1 point") << french::count(1, u"point") << u"1 point"_s;
        QTest::newRow("2 points") << french::count(2, u"point") << u"2 points"_s;
        // The sign does not count for the plural, only the size: -1 stays singular and -3 takes
        // the s.
        QTest::newRow("-1 point") << french::count(-1, u"point") << u"-1 point"_s;
        QTest::newRow("-3 points") << french::count(-3, u"point") << u"-3 points"_s;
        QTest::newRow("0 erreur") << french::count(0, u"erreur") << u"0 erreur"_s;
        QTest::newRow("12 erreurs") << french::count(12, u"erreur") << u"12 erreurs"_s;
        QTest::newRow("consonant") << french::ofName(u"Léa"_s) << u"de Léa"_s;
        QTest::newRow("vowel") << french::ofName(u"Inès"_s) << u"d'Inès"_s;
        QTest::newRow("accented vowel") << french::ofName(u"Émile"_s) << u"d'Émile"_s;
        QTest::newRow("lower case") << french::ofName(u"anne"_s) << u"d'anne"_s;
        QTest::newRow("mute h") << french::ofName(u"Hugo"_s) << u"d'Hugo"_s;
        // Y is judged by the letter after it: before the consonant of Yves it elides, before the
        // vowel of Yanis it does not.
        QTest::newRow("y as a vowel") << french::ofName(u"Yves"_s) << u"d'Yves"_s;
        QTest::newRow("y as a consonant") << french::ofName(u"Yanis"_s) << u"de Yanis"_s;
        QTest::newRow("ligature") << french::ofName(u"Œlle"_s) << u"d'Œlle"_s;
        // The first character of the argument is an isolating control, not the I, so the vowel
        // must be looked for behind it. The "d'" stays outside the isolated part.
        QTest::newRow("isolated") << french::ofName(bidi::isolated(u"Inès"_s))
                                  << u"d'"_s + bidi::isolated(u"Inès"_s);
        QTest::newRow("digit") << french::ofName(u"8A"_s) << u"de 8A"_s;
        // With no first letter to examine, the form without elision is used and its trailing space
        // remains.
        QTest::newRow("empty") << french::ofName(QString()) << u"de "_s;
        QTest::newRow("school year, autumn")
            << french::schoolYear(QDate(2026, 9, 1)) << u"2026-2027"_s;
        QTest::newRow("school year, spring")
            << french::schoolYear(QDate(2027, 6, 30)) << u"2026-2027"_s;
        // The school year turns on 1 August: 31 July 2027 still belongs to 2026-2027, and the next
        // day opens 2027-2028.
        QTest::newRow("school year, end of July")
            << french::schoolYear(QDate(2027, 7, 31)) << u"2026-2027"_s;
        QTest::newRow("school year, August")
            << french::schoolYear(QDate(2027, 8, 1)) << u"2027-2028"_s;
        // Sets just the four fields that the expected lines show.
        const auto seriesLine = [](int level, int first, int last, int points) {
            SeriesResult series;
            series.level = level;
            series.first = first;
            series.last = last;
            series.points = points;
            return childwords::seriesLine(series);
        };
        QTest::newRow("series of 1 point")
            << seriesLine(1, 1, 17, 1) << u"Niveau 1 - nombres 1 à 17 : 1 point."_s;
        QTest::newRow("series of 0 point")
            << seriesLine(3, 10, 30, 0) << u"Niveau 3 - nombres 10 à 30 : 0 point."_s;
        QTest::newRow("series of 25 points")
            << seriesLine(16, 1, 107, 25) << u"Niveau 16 - nombres 1 à 107 : 25 points."_s;
        // The loading text needs the same elision as ofName(), here before the A of Ambre.
        QTest::newRow("loading") << childwords::loading(u"Ambre"_s) << u"Chargement d'Ambre…"_s;
    }

    void frenchWords()
    {
        QFETCH(QString, words);
        QFETCH(QString, expected);
        QCOMPARE(words, expected);
    }

    // A name that holds "%2" stays as typed.
    void captionKeepsTheName()
    {
        // With chained QString::arg calls, the name would bring a second %2 into the text and the
        // level would replace both, turning "Zoé %2" into "Zoé 3".
        const QString name = u"Zoé %2"_s;
        QCOMPARE(
            childwords::caption(&name, 3),
            u" Identifier un nombre sur une graduation. Tu es Zoé %2 et tu joues au niveau 3."_s);
        // The name is passed by pointer so that null can mean no player: the part that names the
        // child disappears and the sentence starts at "Tu joues".
        QCOMPARE(childwords::caption(nullptr, 1),
                 u" Identifier un nombre sur une graduation. Tu joues au niveau 1."_s);
    }
};

QTEST_GUILESS_MAIN(ChildWordsTest)
#include "test_child_words.moc"
