// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Tikomar says aloud: numbers in the words of France, Belgium and Switzerland, every clip
// the program asks for in the voice's table, every file of the table made by the build, and the
// end of a series said as its panel writes it.

#include "core/rules/child_words.h"
#include "core/rules/spoken.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using spoken::Numbers;

// Checks the spoken numbers and sentences in three layers: the words of a number, the table that
// pairs a clip's file with its text, and the sound files in the build's folder. The table links
// the layers: a clip named by the program is looked up there, its text is compared with the
// number's words, and its file is then sought on disk. The end of a series goes through
// childwords::seriesOutcome first, so the choice of outcome is tested along with the clips that
// say it. No sound is played.
Q_DECLARE_METATYPE(spoken::Numbers)

namespace {

// TIKOMAR_SOUNDS_FOLDER must be defined as a string literal at compile time, as QStringLiteral
// accepts nothing else.
const QString builtSounds = QStringLiteral(TIKOMAR_SOUNDS_FOLDER);

// A set hides a file listed twice, so everyNumberAndSentenceHasItsFile looks for duplicates
// itself.
QSet<QString> tableFiles()
{
    QSet<QString> files;
    for (const spoken::Clip& clip : spoken::clips())
        files.insert(clip.file);
    return files;
}

} // namespace

class TestSpoken : public QObject {
    Q_OBJECT

private slots:
    void numbersInWords_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("france");
        QTest::addColumn<QString>("belgium");
        QTest::addColumn<QString>("switzerland");
        // For numbers the three countries say alike: one text fills the three columns, and the
        // number names the row.
        const auto same = [](int number, const QString& words) {
            QTest::addRow("%d", number) << number << words << words << words;
        };
        same(0, u"zéro"_s);
        same(1, u"un"_s);
        same(16, u"seize"_s);
        same(17, u"dix-sept"_s);
        same(21, u"vingt et un"_s);
        same(43, u"quarante-trois"_s);
        same(61, u"soixante et un"_s);
        same(69, u"soixante-neuf"_s);
        // From 70 on, France goes on counting from sixty (77 is 60 + 17), while the two others
        // have a word of their own.
        QTest::addRow("70") << 70 << u"soixante-dix"_s << u"septante"_s << u"septante"_s;
        QTest::addRow("71") << 71 << u"soixante et onze"_s << u"septante et un"_s
                            << u"septante et un"_s;
        QTest::addRow("77") << 77 << u"soixante-dix-sept"_s << u"septante-sept"_s
                            << u"septante-sept"_s;
        // Here Belgium sides with France and Switzerland stands alone, so no two countries can
        // share a column. The final s of "quatre-vingts" is gone at 81.
        QTest::addRow("80") << 80 << u"quatre-vingts"_s << u"quatre-vingts"_s << u"huitante"_s;
        QTest::addRow("81") << 81 << u"quatre-vingt-un"_s << u"quatre-vingt-un"_s
                            << u"huitante et un"_s;
        // Belgium is back with Switzerland. France's 91 is 80 + 11 and takes no "et", unlike its
        // 71.
        QTest::addRow("90") << 90 << u"quatre-vingt-dix"_s << u"nonante"_s << u"nonante"_s;
        QTest::addRow("91") << 91 << u"quatre-vingt-onze"_s << u"nonante et un"_s
                            << u"nonante et un"_s;
        QTest::addRow("99") << 99 << u"quatre-vingt-dix-neuf"_s << u"nonante-neuf"_s
                            << u"nonante-neuf"_s;
        same(100, u"cent"_s);
        same(101, u"cent un"_s);
        same(107, u"cent sept"_s);
    }

    void numbersInWords()
    {
        QFETCH(int, number);
        QFETCH(QString, france);
        QFETCH(QString, belgium);
        QFETCH(QString, switzerland);
        QCOMPARE(spoken::numberInWords(number, Numbers::France), france);
        QCOMPARE(spoken::numberInWords(number, Numbers::Belgium), belgium);
        QCOMPARE(spoken::numberInWords(number, Numbers::Switzerland), switzerland);
    }

    // Every number a ruler shows is said in each country's words, by a file of the table that
    // holds those words; every file the build made is there, and nothing else is asked for.
    void everyNumberAndSentenceHasItsFile_data()
    {
        // A column's type must be known to Qt's meta types, hence the declaration of
        // spoken::Numbers at the top.
        QTest::addColumn<Numbers>("numbers");
        QTest::newRow("France") << Numbers::France;
        QTest::newRow("Belgium") << Numbers::Belgium;
        QTest::newRow("Switzerland") << Numbers::Switzerland;
    }

    void everyNumberAndSentenceHasItsFile()
    {
        QFETCH(Numbers, numbers);
        QHash<QString, QString> words;
        for (const spoken::Clip& clip : spoken::clips()) {
            // Checked before the insertion, because QHash::insert silently replaces the text of a
            // file already there.
            QVERIFY2(!words.contains(clip.file), qPrintable(clip.file));
            words.insert(clip.file, clip.text);
        }
        const QSet<QString> table = tableFiles();
        for (int number = 0; number <= 107; ++number) {
            const QStringList said = spoken::rightAnswer(number, numbers);
            QCOMPARE(said.size(), 2);
            QCOMPARE(said.first(), spoken::sound::right);
            // A file absent from the table gives an empty text here, which differs from the
            // number's words and fails.
            QCOMPARE(words.value(said.last()), spoken::numberInWords(number, numbers));
        }
        QStringList asked = spoken::instruction() + spoken::wrongAnswer();
        // The points lie on both sides of 21, which gains a level, and go past 107, the last
        // number checked above. Levels 15 and 16 lie on both sides of the start of the last level.
        for (int points : {0, 1, 12, 20, 21, 25, 107, 130}) {
            for (int level : {1, 15, 16}) {
                // At level 15, 20 points stay at 15 and 21 reach 16; at level 16, 21 points give
                // 17, one past the last level, which stands for the last level done.
                const int reached = points >= 21 ? level + 1 : level;
                asked +=
                    spoken::seriesEnd(childwords::seriesOutcome(points, level, reached), numbers);
            }
        }
        // The effects are accepted from this list, since they need not be in the table of spoken
        // texts.
        const QStringList sounds{spoken::sound::right, spoken::sound::wrong,
                                 spoken::sound::levelGained, spoken::sound::seriesEnd};
        for (const QString& clip : std::as_const(asked))
            QVERIFY2(table.contains(clip) || sounds.contains(clip), qPrintable(clip));
        // Goes through the whole table, so a clip that none of the calls above returned must have
        // its file too. The size refuses a file that exists but is almost empty.
        for (const QString& file : table.values() + sounds) {
            const QFileInfo made(QDir(builtSounds).filePath(file));
            QVERIFY2(made.isFile() && made.size() > 1000, qPrintable(made.filePath()));
        }
    }

    // The end of a series, said in the panel's order: the points, then the level gained or the
    // points that were missing, each count with its noun.
    void seriesEndIsSaidAsWritten_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("levelPlayed");
        QTest::addColumn<int>("levelReached");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a level gained")
            << 25 << 3 << 4 << QStringList{u"effets/niveau.wav"_s,
                                           u"phrases/tu-as-marque.wav"_s,
                                           u"nombres/fr/25.wav"_s,
                                           u"phrases/points.wav"_s,
                                           u"phrases/tu-passes-au-niveau.wav"_s,
                                           u"nombres/fr/4.wav"_s};
        // 21 - 1 = 20 points are missing for level 8. The noun follows its count: "point" after 1,
        // "points" after 20.
        QTest::newRow("one point, twenty missing")
            << 1 << 7 << 7 << QStringList{u"effets/fin.wav"_s,
                                          u"phrases/tu-as-marque.wav"_s,
                                          u"nombres/fr/1.wav"_s,
                                          u"phrases/point.wav"_s,
                                          u"phrases/il-t-a-manque.wav"_s,
                                          u"nombres/fr/20.wav"_s,
                                          u"phrases/points.wav"_s,
                                          u"phrases/pour-passer-au-niveau.wav"_s,
                                          u"nombres/fr/8.wav"_s};
        // Zero has a sentence of its own instead of a number and a noun. At level 16 there is no
        // next level to name, so the ending changes as well.
        QTest::newRow("no point at the last level")
            << 0 << 16 << 16
            << QStringList{u"effets/fin.wav"_s,
                           u"phrases/aucun-point.wav"_s,
                           u"phrases/il-t-a-manque.wav"_s,
                           u"nombres/fr/21.wav"_s,
                           u"phrases/points.wav"_s,
                           u"phrases/pour-finir-le-dernier-niveau.wav"_s};
        // 130 has no clip, so a sentence without a number takes its place, and level 17 is not
        // named.
        QTest::newRow("the last level done, past the numbers said")
            << 130 << 16 << 17
            << QStringList{u"effets/niveau.wav"_s, u"phrases/beaucoup-de-points.wav"_s,
                           u"phrases/dernier-niveau-fini.wav"_s};
    }

    void seriesEndIsSaidAsWritten()
    {
        QFETCH(int, points);
        QFETCH(int, levelPlayed);
        QFETCH(int, levelReached);
        QFETCH(QStringList, said);
        // Comparing whole lists checks the order and that no clip is added. France's numbers are
        // asked for, hence the nombres/fr paths.
        QCOMPARE(spoken::seriesEnd(childwords::seriesOutcome(points, levelPlayed, levelReached),
                                   Numbers::France),
                 said);
    }

    // Belgium's 71 is its own file; its 43 is France's.
    void countriesShareTheWordsTheyShare()
    {
        QCOMPARE(spoken::rightAnswer(71, Numbers::Belgium).last(), u"nombres/be/71.wav"_s);
        QCOMPARE(spoken::rightAnswer(43, Numbers::Belgium).last(), u"nombres/fr/43.wav"_s);
        // Belgium says 81 as France does, though its 71 differs: the file follows the words, not
        // the country.
        QCOMPARE(spoken::rightAnswer(81, Numbers::Belgium).last(), u"nombres/fr/81.wav"_s);
        QCOMPARE(spoken::rightAnswer(81, Numbers::Switzerland).last(), u"nombres/ch/81.wav"_s);
    }
};

QTEST_GUILESS_MAIN(TestSpoken)
#include "test_spoken.moc"
