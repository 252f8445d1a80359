// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What leaves the class view for a spreadsheet: names that anyone writing to the share may choose
// are never computed as formulas nor reorder the cells after them, while numbers and dates stay
// numbers and dates, in both dialects; and the journal's own CSV is left as it was.

#include "core/class/class_export.h"
#include "core/storage/bidi.h"
#include "core/storage/csv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#ifdef QT_GUI_LIB
#error "the class export is tested without a display"
#endif

using namespace Qt::StringLiterals;
using classrecords::ChildRecord;

namespace {

// These characters are invisible and would reorder the line they stand in, hence the escapes. An
// isolate opened by U+2068 ends at U+2069, and an override opened by U+202E ends at U+202C, so
// expected texts must close them in the reverse order of opening.
const QString fsi = u"\u2068"_s;
const QString pdi = u"\u2069"_s;
const QString rlo = u"\u202e"_s;
const QString pdf = u"\u202c"_s;

// The range is fixed at 1 to 17. With the defaults a series has no date and an unknown ending,
// which the exports below show as three blank cells: date, ending and duration.
SeriesResult series(int level, int points, const QDateTime& playedAt = {},
                    SeriesEnd ending = SeriesEnd::Unknown, int seconds = 0)
{
    // Braces refuse an int where a qint16 is wanted, so the cast is needed; keep the seconds
    // within 32767.
    return {level, 1, 17, points, Moment::fromDateTime(playedAt), ending, qint16(seconds)};
}

} // namespace

class TestClassExport : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a name and the exact cell expected. The apostrophe marks the cell as text;
    // the CSV quotes are a separate matter, added around it when the content needs them.
    void textCellIsHarmless_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");

        QTest::newRow("formula") << u"=1+1"_s << u"'=1+1"_s;
        QTest::newRow("plus") << u"+1"_s << u"'+1"_s;
        QTest::newRow("minus") << u"-2"_s << u"'-2"_s;
        QTest::newRow("at") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        QTest::newRow("tab before the sign") << u"\t=1+1"_s << u"'\t=1+1"_s;
        // The apostrophe goes inside the quotes, so it is the first character once the field is
        // read. A bare carriage return would end the record, whereas the tab above needs no
        // quotes.
        QTest::newRow("carriage return before the sign") << u"\r=1+1"_s << u"\"'\r=1+1\""_s;
        // A leading line feed is enough for the apostrophe, even with no sign after it.
        QTest::newRow("line feed alone") << u"\nZoé"_s << u"\"'\nZoé\""_s;
        QTest::newRow("space before the sign") << u"  =1+1"_s << u"'  =1+1"_s;
        // A zero-width space shows nothing, so the sign would look like the first character; the
        // check has to see past it, as it does past plain spaces.
        QTest::newRow("invisible before the sign") << u"\u200b=1+1"_s << u"'\u200b=1+1"_s;
        QTest::newRow("full-width sign") << u"\uff1d1+1"_s << u"'\uff1d1+1"_s;
        QTest::newRow("link, quoted") << u"=HYPERLINK(\"http://x\",\"clic\")"_s
                                      << u"\"'=HYPERLINK(\"\"http://x\"\",\"\"clic\"\")\""_s;
        // Only the direction is at stake here, so there is no apostrophe: the name is wrapped in
        // an isolate and its open override is closed before the isolate ends.
        QTest::newRow("override: isolated") << rlo + u"Zoé"_s << fsi + rlo + u"Zoé"_s + pdf + pdi;
        // The sign hides behind the override, and the apostrophe must come before the isolate's
        // own opening character to be first in the cell.
        QTest::newRow("override then sign")
            << rlo + u"=1"_s << u"'"_s + fsi + rlo + u"=1"_s + pdf + pdi;
        QTest::newRow("sign inside") << u"Anne-Marie"_s << u"Anne-Marie"_s;
        // An apostrophe already there is not doubled.
        QTest::newRow("apostrophe first") << u"'=1"_s << u"'=1"_s;
        QTest::newRow("plain") << u"Léa"_s << u"Léa"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void textCellIsHarmless()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        // The number after the name must come out bare, with neither apostrophe nor quotes, and
        // the record ends with CR LF.
        const QByteArray ending = ",1\r\n";
        QCOMPARE(csv::exportRecord({name, qint64(1)}, csv::Dialect::Standard),
                 cell.toUtf8() + ending);
    }

    // A class whose names try every trick, with a date and a negative score, series that ended
    // every way, in both dialects.
    void hostileClassBytes()
    {
        // The offset is fixed at one hour rather than taken from the machine, so the expected
        // +01:00 holds in every time zone.
        const QDateTime played(QDate(2026, 3, 10), QTime(10, 5), Qt::OffsetFromUTC, 3600);
        QList<ChildRecord> children(4);
        children[0].name = u"=HYPERLINK(\"http://x\";\"clic\")"_s;
        // The score -3 must stay a number, while the next child's name, -2, gets an apostrophe:
        // the type of the field decides, not its text.
        children[0].series = {series(1, 7), series(2, -3, played, SeriesEnd::NextLevel, 12)};
        children[1].name = u"-2"_s;
        // One series for each known ending. The second lasted 0 seconds and must show 0, not a
        // blank: the duration is blank only where the ending is unknown.
        children[1].series = {series(16, 30, played, SeriesEnd::Full, 80),
                              series(16, 2, {}, SeriesEnd::PreviousLevel, 0),
                              series(15, 4, {}, SeriesEnd::ChangePlayer, 30),
                              series(15, 21, {}, SeriesEnd::Leaving, 106)};
        // The comma in this name forces quotes in the standard dialect, but not in the French one,
        // where the separator is a semicolon.
        children[2].name = rlo + u"Zoé, Léa"_s;
        children[2].series = {series(1, 5)};
        children[3].name = u"Noé; \"Lou\""_s;
        children[3].series = {series(3, 12)};

        const QString isolatedName = fsi + rlo + u"Zoé, Léa"_s + pdf + pdi;
        QCOMPARE(classexport::classCsv(children, csv::Dialect::Standard),
                 (u"élève,série,date,niveau,premier nombre,dernier nombre,points,fin,durée (s)\r\n"
                  "\"'=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\",1,,1,1,17,7,,\r\n"
                  "\"'=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\",2,2026-03-10T10:05:00+01:00,"
                  "2,1,17,-3,niveau suivant,12\r\n"
                  "'-2,1,2026-03-10T10:05:00+01:00,16,1,17,30,complète,80\r\n"
                  "'-2,2,,16,1,17,2,niveau précédent,0\r\n"
                  "'-2,3,,15,1,17,4,changement de joueur,30\r\n"
                  "'-2,4,,15,1,17,21,Tikomar fermé,106\r\n"
                  "\""_s +
                  isolatedName +
                  u"\",1,,1,1,17,5,,\r\n"
                  "\"Noé; \"\"Lou\"\"\",1,,3,1,17,12,,\r\n"_s)
                     .toUtf8());
        // This dialect differs by its byte order mark, its semicolons and its dates, written with
        // a space and without the offset. The bytes of the mark are added outside toUtf8(), which
        // would encode them again.
        QCOMPARE(
            classexport::classCsv(children, csv::Dialect::FrenchSpreadsheet),
            "\xef\xbb\xbf" +
                (u"élève;série;date;niveau;premier nombre;dernier nombre;points;fin;durée (s)\r\n"
                 "\"'=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\";1;;1;1;17;7;;\r\n"
                 "\"'=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\";2;2026-03-10 10:05:00;"
                 "2;1;17;-3;niveau suivant;12\r\n"
                 "'-2;1;2026-03-10 10:05:00;16;1;17;30;complète;80\r\n"
                 "'-2;2;;16;1;17;2;niveau précédent;0\r\n"
                 "'-2;3;;15;1;17;4;changement de joueur;30\r\n"
                 "'-2;4;;15;1;17;21;Tikomar fermé;106\r\n"_s +
                 isolatedName +
                 u";1;;1;1;17;5;;\r\n"
                 "\"Noé; \"\"Lou\"\"\";1;;3;1;17;12;;\r\n"_s)
                    .toUtf8());
    }

    // Every wrong answer of the class, one row each with its kind, names made harmless, each
    // child's answers read from their file in turn; a file that cannot be read is told.
    void mistakesBytes()
    {
        const Moment played = Moment::fromIso("2026-03-10T10:05:00+01:00");
        QTemporaryDir folder;
        // Writes a child's answers where the export will look for them, one series after another;
        // the parent folder of that path may not exist yet.
        const auto keep = [&folder](const QString& name,
                                    const QList<mistakes::SeriesAnswers>& series) {
            const QString path = mistakes::pathFor(folder.path(), name);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (const mistakes::SeriesAnswers& answers : series)
                file.write(mistakes::lines(answers));
        };
        // In each group of four the second number is the one asked and the third the answer given:
        // 43 answered 44, then 34. The second series has no wrong answer and so must add no row.
        keep(u"=1+1"_s,
             {{played, 9, {{38, 43, 44, 12}, {38, 43, 34, 15}}, {41}}, {played, 9, {}, {20}}});
        keep(u"Léa"_s, {{played, 2, {{1, 7, 17, 3}, {93, 100, 10, 70}}, {}}});
        // A folder stands where Noé's file should be, so reading it fails whatever the rights of
        // the user running the test.
        QVERIFY(QDir().mkpath(mistakes::pathFor(folder.path(), u"Noé"_s)));
        QList<ChildRecord> children(3);
        children[0].name = u"=1+1"_s;
        children[1].name = u"Léa"_s;
        children[2].name = u"Noé"_s;
        for (ChildRecord& child : children)
            child.sources = {folder.path()};

        const auto written = [&children](csv::Dialect dialect) {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            QStringList remarks;
            const bool whole = classexport::writeMistakesCsv(
                children, dialect, out, [&remarks](const QString& name, const QString& remark) {
                    remarks.append(name + u" : "_s + remark);
                });
            // The tuple holds copies, so the bytes outlive the local buffer.
            return std::tuple(whole, out.data(), remarks);
        };
        const auto [whole, standard, remarks] = written(csv::Dialect::Standard);
        // A child whose answers cannot be read does not make the export fail: the other rows are
        // written and the remark tells of the gap.
        QVERIFY(whole);
        QCOMPARE(standard,
                 u"élève,date,niveau,nombre demandé,réponse,genre d'erreur\r\n"
                 "'=1+1,2026-03-10T10:05:00+01:00,9,43,44,une graduation d'écart\r\n"
                 "'=1+1,2026-03-10T10:05:00+01:00,9,43,34,dizaines et unités inversées\r\n"
                 "Léa,2026-03-10T10:05:00+01:00,2,7,17,une dizaine d'écart\r\n"
                 "Léa,2026-03-10T10:05:00+01:00,2,100,10,autre erreur\r\n"_s.toUtf8());
        QCOMPARE(remarks.size(), 1);
        QVERIFY2(remarks[0].startsWith(u"Noé : Impossible de lire les réponses"_s),
                 qPrintable(remarks[0]));
        QCOMPARE(std::get<1>(written(csv::Dialect::FrenchSpreadsheet)),
                 "\xef\xbb\xbf" +
                     u"élève;date;niveau;nombre demandé;réponse;genre d'erreur\r\n"
                     "'=1+1;2026-03-10 10:05:00;9;43;44;une graduation d'écart\r\n"
                     "'=1+1;2026-03-10 10:05:00;9;43;34;dizaines et unités inversées\r\n"
                     "Léa;2026-03-10 10:05:00;2;7;17;une dizaine d'écart\r\n"
                     "Léa;2026-03-10 10:05:00;2;100;10;autre erreur\r\n"_s.toUtf8());
    }

    // The journal is read back by Tikomar, not by a spreadsheet: its fields stay as written.
    void journalRecordKeepsItsFields()
    {
        // Quotes still protect the comma, but there is no apostrophe and no isolate, and the
        // record ends with a lone line feed.
        QCOMPARE(csv::record({u"=1+1"_s, rlo + u"a,b"_s, u"-2"_s}),
                 (u"=1+1,\""_s + rlo + u"a,b\",-2\n"_s).toUtf8());
    }

    void isolationClosesWhatTheNameLeavesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        const QString lre = u"\u202a"_s, rli = u"\u2067"_s, lri = u"\u2066"_s;
        QTest::newRow("plain") << u"Léa"_s << fsi + u"Léa"_s + pdi;
        QTest::newRow("override left open") << rlo + u"abc"_s << fsi + rlo + u"abc"_s + pdf + pdi;
        // Kept, the leading U+2069 would close the surrounding isolate at once and leave the
        // override to act on what follows, so it is dropped.
        QTest::newRow("closing first, to end the isolate early")
            << pdi + rlo + u"abc"_s << fsi + rlo + u"abc"_s + pdf + pdi;
        QTest::newRow("stray pop") << u"a"_s + pdf + u"b"_s << fsi + u"ab"_s + pdi;
        QTest::newRow("isolate left open") << rli + u"x"_s << fsi + rli + u"x"_s + pdi + pdi;
        QTest::newRow("balanced stays") << lre + u"a"_s + pdf + lri + u"b"_s + pdi
                                        << fsi + lre + u"a"_s + pdf + lri + u"b"_s + pdi + pdi;
        // Closing the inner isolate also ends the override opened within it, so that one gets no
        // U+202C of its own; the second override, opened afterwards, does.
        QTest::newRow("isolate closes the override inside it")
            << lri + rlo + u"a"_s + pdi + rlo << fsi + lri + rlo + u"a"_s + pdi + rlo + pdf + pdi;
    }

    void isolationClosesWhatTheNameLeavesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(bidi::isolated(name), shown);
        // The inequality acts as an exclusive or: controls must be found in every row except the
        // plain Léa.
        QVERIFY(bidi::hasDirectionalControls(name) != (name == u"Léa"_s));
    }
};

QTEST_GUILESS_MAIN(TestClassExport)
#include "test_class_export.moc"
