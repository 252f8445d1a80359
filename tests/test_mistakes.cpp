// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What each child misreads: the kind of a mistake, the answers a series leaves beside the
// journal, a file kept small for years, and odd files that never hang the reading.

#include "core/session.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "tests/ends_in_time.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the recording of misread graduations from the bottom up: naming the kind of one mistake,
// writing and parsing the lines of a series, appending them to a child's file, summing up a period
// in French, and at last a whole series played through a session. The tests of lines and files
// share one sample series and one field-by-field comparison, so what is written can be held
// against what is read back. Each test that touches files works in a temporary folder of its own,
// so the tests can run in any order.
Q_DECLARE_METATYPE(mistakes::Kind)

namespace {

// The offset is part of the text, so the expected lines are the same in whatever time zone the
// test runs.
const Moment playedAt = Moment::fromIso("2026-12-17T10:05:00+01:00");

// Each wrong answer lists the ruler's start, the number asked, the number typed and the second:
// 38, 43, 44, 12 is 43 read as 44 at second 12 on a ruler starting at 38. The line test spells out
// these same values, so a change here must be made there too.
mistakes::SeriesAnswers sampleSeries()
{
    return {playedAt, 9, {{38, 43, 44, 12}, {38, 43, 34, 15}}, {41, 23, 50}};
}

bool sameAnswers(const mistakes::SeriesAnswers& a, const mistakes::SeriesAnswers& b)
{
    // Compares all four fields of a wrong answer, so that a swap of two columns in writing or
    // parsing shows.
    const auto sameWrong = [](const mistakes::WrongAnswer& x, const mistakes::WrongAnswer& y) {
        return x.rulerStart == y.rulerStart && x.asked == y.asked && x.typed == y.typed &&
               x.second == y.second;
    };
    // Given both ends of both lists, std::equal also compares their lengths: a wrong answer lost
    // or added makes the series differ, and so does another order.
    return a.playedAt == b.playedAt && a.level == b.level && a.rightTenths == b.rightTenths &&
           std::equal(a.wrong.begin(), a.wrong.end(), b.wrong.begin(), b.wrong.end(), sameWrong);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the rows
// for the slot of the same name, which then runs once per row.
class TestMistakes : public QObject {
    Q_OBJECT

private slots:
    void kindOfAMistake_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("typed");
        // The rows below must stream an int, an int and a Kind in this order, and the fetching
        // test must ask for the same names and types.
        QTest::addColumn<mistakes::Kind>("kind");
        using K = mistakes::Kind;
        QTest::newRow("43/44 one tick after") << 43 << 44 << K::OneTickOff;
        QTest::newRow("43/42 one tick before") << 43 << 42 << K::OneTickOff;
        // The distance alone decides: 9 and 10 share no digit, yet they are one apart.
        QTest::newRow("9/10 across a label") << 9 << 10 << K::OneTickOff;
        // Exactly five away, above here and below in the two rows that follow.
        QTest::newRow("43/48 from the next label") << 43 << 48 << K::WrongLabel;
        QTest::newRow("43/38 from the previous label") << 43 << 38 << K::WrongLabel;
        QTest::newRow("6/1") << 6 << 1 << K::WrongLabel;
        // 34 is nine away from 43, so no distance explains it; only the digits read backwards do.
        QTest::newRow("43/34 digits swapped") << 43 << 34 << K::SwappedDigits;
        QTest::newRow("12/21 digits swapped") << 12 << 21 << K::SwappedDigits;
        // The hundred stays and the last two digits change places: 04 becomes 40.
        QTest::newRow("104/140 tens and units of a hundred") << 104 << 140 << K::SwappedDigits;
        QTest::newRow("43/33 a ten missed") << 43 << 33 << K::TenOff;
        QTest::newRow("43/53 a ten too many") << 43 << 53 << K::TenOff;
        // A one-digit number can still be ten off; only the swap of digits needs two.
        QTest::newRow("7/17") << 7 << 17 << K::TenOff;
        // 90 away, and swapping the last two digits of 100 gives 100 again, so no usual kind fits.
        QTest::newRow("100/10 a zero left out") << 100 << 10 << K::Other;
        QTest::newRow("105/15") << 105 << 15 << K::Other;
        // Four away: neither one, five nor ten, and the swap would be 34.
        QTest::newRow("43/47") << 43 << 47 << K::Other;
        // Padded to 07, the number would swap into 70; this row keeps such padding out.
        QTest::newRow("7/70 a one-digit number has no tens to swap") << 7 << 70 << K::Other;
        QTest::newRow("43/0") << 43 << 0 << K::Other;
    }

    void kindOfAMistake()
    {
        QFETCH(int, asked);
        QFETCH(int, typed);
        QFETCH(mistakes::Kind, kind);
        QCOMPARE(mistakes::kindOf(asked, typed), kind);
    }

    void seriesLinesAreExactAndReadBack()
    {
        // The wrong answers come first, one line each in the order given, then a single line with
        // all the right ones, which closes the series. Files already on disk hold this format, so
        // the comparison is byte for byte.
        const QByteArray expected = "erreur,2026-12-17T10:05:00+01:00,9,38,43,44,12\n"
                                    "erreur,2026-12-17T10:05:00+01:00,9,38,43,34,15\n"
                                    "justes,2026-12-17T10:05:00+01:00,9,41 23 50\n";
        QCOMPARE(mistakes::lines(sampleSeries()), expected);
        const QList<mistakes::SeriesAnswers> read = mistakes::parse(expected);
        QCOMPARE(read.size(), 1);
        QVERIFY(sameAnswers(read[0], sampleSeries()));

        // Garbage, torn and foreign lines are skipped; a later series is apart.
        const QByteArray messy = "# a comment\n" + expected +
                                 "erreur,2026-12-17T10:05:00+01:00,9,38\n"
                                 "plus tard,x\n" +
                                 "justes,2026-12-17T10:07:00+01:00,9,12 x 13\n";
        const QList<mistakes::SeriesAnswers> messyRead = mistakes::parse(messy);
        // The cut erreur line carries the date of the first series but comes after its closing
        // line; it must neither join that series nor open a third.
        QCOMPARE(messyRead.size(), 2);
        QVERIFY(sameAnswers(messyRead[0], sampleSeries()));
        // Only the unreadable item of the list is dropped: "12 x 13" still gives 12 and 13.
        QCOMPARE(messyRead[1].rightTenths, (QList{12, 13}));
        // A series without a right answer still ends with its line.
        mistakes::SeriesAnswers none = sampleSeries();
        none.rightTenths.clear();
        // The last comma stays, so the field of right answers is there but empty.
        QVERIFY(mistakes::lines(none).endsWith("justes,2026-12-17T10:05:00+01:00,9,\n"));
    }

    void appendKeepsEveryLineAndEndsATornOne()
    {
        QTemporaryDir root;
        const QString path = mistakes::pathFor(root.path(), u"Léa"_s);
        // The temporary folder starts out empty, so this first append also has to create the file
        // and the folders above it. An empty optional means that nothing went wrong.
        QCOMPARE(mistakes::append(root.path(), u"Léa"_s, sampleSeries()), std::nullopt);
        const QByteArray once = contentOf(path);
        // A new file opens with a comment line, which the parser skips.
        QVERIFY(once.startsWith("# "));
        QVERIFY(once.endsWith(mistakes::lines(sampleSeries())));
        // A disk that filled up left half a line; the next series, of the same second, stays a
        // series of its own.
        QVERIFY(writeFile(path, once + "erreur,2026-12-17T10:06"));
        QCOMPARE(mistakes::append(root.path(), u"Léa"_s, sampleSeries()), std::nullopt);
        // The torn bytes are kept and only get their line end; the comment line is not written a
        // second time.
        QCOMPARE(contentOf(path),
                 once + "erreur,2026-12-17T10:06\n" + mistakes::lines(sampleSeries()));
        const mistakes::Reading reading = mistakes::read(root.path(), u"Léa"_s);
        // The two series are equal in date, level and answers. They stay two because the closing
        // line separates them, not the date.
        QCOMPARE(reading.series.size(), 2);
        QVERIFY(sameAnswers(reading.series[1], sampleSeries()));
        // A last line ended by a carriage return alone (a file saved elsewhere) is ended, as
        // the journal and the players' files count line ends: nothing is added before the next.
        const QByteArray withCarriageReturn = contentOf(path) + "erreur,2026-12-17T10:07\r";
        QVERIFY(writeFile(path, withCarriageReturn));
        QCOMPARE(mistakes::append(root.path(), u"Léa"_s, sampleSeries()), std::nullopt);
        QCOMPARE(contentOf(path), withCarriageReturn + mistakes::lines(sampleSeries()));
        // Nothing of Tikomar's own is left beside the players.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Years of daily play stay under the limit: the oldest series go first.
    void fileStaysSmall()
    {
        QTemporaryDir root;
        const QString path = mistakes::pathFor(root.path(), u"Léa"_s);
        mistakes::SeriesAnswers series = sampleSeries();
        for (int day = 0; day < 3 * 365; ++day) {
            // One series a day, 86400 seconds apart, so the last date tells whether the newest
            // series survived.
            series.playedAt = Moment(playedAt.toSecsSinceEpoch() + day * 86400, 3600);
            series.wrong = QList<mistakes::WrongAnswer>(10, {38, 43, 44, 12});
            // With ten erreur lines of 47 bytes and a justes line of 110, a series takes 580
            // bytes; all 1095 would take about 635 kB.
            series.rightTenths = QList<int>(25, 42);
            QCOMPARE(mistakes::append(root.path(), u"Léa"_s, series), std::nullopt);
        }
        QVERIFY(QFileInfo(path).size() <= mistakes::maxFileBytes);
        const mistakes::Reading reading = mistakes::read(root.path(), u"Léa"_s);
        QCOMPARE(failureMessage(reading.problem), std::nullopt);
        // Without this lower bound, a file emptied at each append would pass the size check too.
        // 300 such series are about 174 kB.
        QVERIFY(reading.series.size() > 300);
        QCOMPARE(reading.series.last().playedAt, series.playedAt);
        // The newest series is there whole, with all ten of its wrong answers.
        QCOMPARE(reading.series.last().wrong.size(), 10);
    }

    void oddFilesNeverHang()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(u".journal/erreurs"_s);
        QVERIFY(QDir().mkpath(folder));
        // Opening a pipe for reading normally blocks until someone opens it for writing, and here
        // nobody does.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/Fifo.csv"_s).constData(), 0644), 0);
        // A link to a device that never reaches its end, so reading until the end would go on
        // forever.
        QVERIFY(QFile::link(u"/dev/zero"_s, folder + u"/Zero.csv"_s));
        // 8 MiB of commas without one line end: a regular file, but a single huge line.
        QVERIFY(writeFile(folder + u"/Huge.csv"_s, QByteArray(8 << 20, ',')));
        for (const QString& name : {u"Fifo"_s, u"Zero"_s, u"Huge"_s}) {
            QVERIFY2(endsInTime([&] {
                         const mistakes::Reading reading = mistakes::read(root.path(), name);
                         return reading.series.isEmpty();
                     }),
                     qPrintable(name));
            QVERIFY2(endsInTime([&] {
                         // Appending must report a problem for the pipe and the device, and none
                         // for the huge file, which is a regular file and can be written.
                         return mistakes::append(root.path(), name, sampleSeries()).has_value() ==
                                (name != u"Huge");
                     }),
                     qPrintable(name));
        }
    }

    void summaryOfAPeriod()
    {
        const auto at = [](int day) { return Moment(1'765'000'000 + day * 86400, 3600); };
        const QList<mistakes::SeriesAnswers> series = {
            {at(0), 3, {{8, 12, 21, 10}, {8, 12, 21, 20}}, {30}}, // outside the period
            {at(1), 3, {{8, 12, 13, 5}, {8, 16, 17, 9}, {8, 12, 17, 30}}, {20, 25}},
            {at(2), 4, {{13, 19, 18, 4}, {13, 22, 32, 8}}, {10}},
        };
        // Both bounds belong to the period: the series of day 1 and day 2 count, that of day 0
        // does not.
        const mistakes::Summary summary = mistakes::summarize(series, at(1), at(2));
        QCOMPARE(summary.wrong, 5);
        QCOMPARE(summary.right, 3);
        using K = mistakes::Kind;
        // 12 read as 13, 16 as 17 and 19 as 18: one graduation either way is the same kind.
        QCOMPARE(summary.byKind[int(K::OneTickOff)], 3);
        QCOMPARE(summary.byKind[int(K::WrongLabel)], 1);
        QCOMPARE(summary.byKind[int(K::TenOff)], 1);
        // Both swaps, 12 read as 21, belong to day 0, so this also shows that the period is
        // applied.
        QCOMPARE(summary.byKind[int(K::SwappedDigits)], 0);
        QCOMPARE(summary.dominant(), K::OneTickOff);
        // Three mistakes of five; the sentence below gives it as 60 %.
        QCOMPARE(summary.share(K::OneTickOff), 0.6);
        // 12 was misread as 13 and as 17. The count goes by the number asked, whatever the kind of
        // mistake.
        QCOMPARE(summary.mostMisread.first(), (std::pair{12, 2}));
        QCOMPARE(summary.example[int(K::OneTickOff)]->asked, 19); // the latest
        // A kind without a mistake has no example, so callers must test before they dereference.
        QVERIFY(!summary.example[int(K::SwappedDigits)]);
        QCOMPARE(mistakes::dominantSentence(summary, u"Léa"_s),
                 u"Le plus souvent (60 % des erreurs), Léa se trompe d'une graduation : il faut "
                 u"compter les traits à partir du bon côté du repère."_s);

        // Every series; no bound.
        QCOMPARE(mistakes::summarize(series).dominant(), K::OneTickOff);
        // Without bounds day 0 comes in with its two swaps, still fewer than the three answers one
        // graduation off.
        QCOMPARE(mistakes::summarize(series).byKind[int(K::SwappedDigits)], 2);
        // Ties go to the more telling kind; nothing to tell without a mistake.
        const mistakes::Summary tie =
            mistakes::summarize({{at(0), 3, {{8, 12, 21, 1}, {8, 12, 13, 2}}, {}}});
        // One mistake of each kind, with the swap first in the list, so that taking the first one
        // met would fail.
        QCOMPARE(tie.dominant(), K::OneTickOff);
        QCOMPARE(mistakes::dominantSentence(mistakes::Summary(), u"Léa"_s),
                 u"Léa n'a pas fait d'erreur sur cette période."_s);
    }

    // Mistakes that fit none of the usual kinds are no kind of their own: when they lead, the
    // sentence says so, in the name's French, and no kind is given as the dominant one.
    void otherMistakesLeadNoKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentence");
        // The two names differ in their first letter, which decides between "de Léa" and "d'Inès".
        QTest::newRow("consonant") << u"Léa"_s
                                   << u"Les erreurs de Léa ne ressemblent pas aux erreurs "
                                      u"habituelles de lecture d'une graduation."_s;
        QTest::newRow("vowel") << u"Inès"_s
                               << u"Les erreurs d'Inès ne ressemblent pas aux erreurs "
                                  u"habituelles de lecture d'une graduation."_s;
    }

    void otherMistakesLeadNoKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, sentence);
        const Moment at(1'765'000'000, 3600);
        // 12 read as 40 and as 3, then once one graduation off.
        const mistakes::Summary summary =
            mistakes::summarize({{at, 3, {{8, 12, 40, 1}, {8, 12, 3, 2}, {8, 12, 13, 3}}, {}}});
        // 40 is 28 away from 12, and 3 is 9 away without being its swap 21: two mistakes of no
        // usual kind against one. dominant() does name Other; usualDominant() is the one that
        // stays empty.
        QCOMPARE(summary.dominant(), mistakes::Kind::Other);
        QCOMPARE(summary.usualDominant(), std::nullopt);
        QCOMPARE(mistakes::dominantSentence(summary, name), sentence);
        const mistakes::Summary usual =
            mistakes::summarize({{at, 3, {{8, 12, 40, 1}, {8, 12, 13, 2}, {8, 16, 17, 3}}, {}}});
        // Now a single odd answer stands against two that are one graduation off, so the usual
        // kind leads.
        QCOMPARE(usual.usualDominant(), mistakes::Kind::OneTickOff);
    }

    // A real series through the session: each wrong answer confirmed, each right one timed, even
    // in a series of no point, which the player file never records.
    void aSeriesLeavesItsAnswers()
    {
        QTemporaryDir root;
        const QString folder = root.path() + u'/';
        QVERIFY(writeFile(folder + u"Léa"_s, golden::registeredAt(5)));
        Session session{PlayersFolder(folder)};
        session.exercise().setTimeCount([] { return 0; });
        session.choosePlayer(u"Léa"_s);
        // The player's file has to be taken in before a series starts: the level 5 expected below
        // comes from it.
        session.waitForFolder();
        for (const int right : {2, 0}) {
            session.prepareSeries();
            session.startSeries();
            // Kept for both wrong answers: a wrong answer leaves the same question standing, so
            // asked + 10 is still ten off the number asked.
            const int asked = session.exercise().question().number();
            session.check(QString::number(asked + 1));
            session.check(QString()); // Enter on an empty box
            session.check(QString::number(asked + 10));
            // The question is read again at each turn, since a right answer brings the next one.
            for (int i = 0; i < right; ++i)
                session.check(QString::number(session.exercise().question().number()));
            // The clock is driven by hand until it stops, so the series ends without waiting in
            // real time.
            while (session.isClockRunning())
                session.tick();
        }
        // The answers must have reached the disk before they are read back.
        session.waitForFolder();
        const mistakes::Reading reading = mistakes::read(folder, u"Léa"_s);
        QCOMPARE(reading.series.size(), 2);
        for (const mistakes::SeriesAnswers& series : reading.series) {
            QCOMPARE(series.level, 5);
            // Three checks were wrong or empty, but the empty one leaves no wrong answer.
            QCOMPARE(series.wrong.size(), 2);
            QCOMPARE(mistakes::kindOf(series.wrong[0].asked, series.wrong[0].typed),
                     mistakes::Kind::OneTickOff);
            QCOMPARE(mistakes::kindOf(series.wrong[1].asked, series.wrong[1].typed),
                     mistakes::Kind::TenOff);
            QVERIFY(series.wrong[0].rulerStart <= series.wrong[0].asked);
        }
        // The series come back in the order played: two right answers, then none.
        QCOMPARE(reading.series[0].rightTenths.size(), 2);
        QCOMPARE(reading.series[1].rightTenths.size(), 0);
        // The series of points carries its journal's date.
        QCOMPARE(journal::read(folder, u"Léa"_s).entries.value(0).series.playedAt,
                 reading.series[0].playedAt);
    }
};

// Runs the tests without a graphical application. The moc file has to be included below the class,
// as Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestMistakes)
#include "test_mistakes.moc"
