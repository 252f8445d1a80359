// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The player-file format without a disk: the exact bytes written, how lines are split and
// decoded, the level line, the usable names and the French reasons for system errors.

#include "core/storage/bidi.h"
#include "core/storage/player_file.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"

#include <QTest>

#include <cerrno>
#include <limits>

using namespace Qt::StringLiterals;

using namespace playerfile;

// Failures come back as values here: parseLevel() gives a Result that holds either the level or a
// failure. rewrittenContent() gives a Lines, whose bytes() are what would be stored and whose
// lines must agree with those bytes. The tests share no state, so their order is free.
class TestPlayerFileFormat : public QObject {
    Q_OBJECT

private slots:
    void createdContentIsExact();
    void rewrittenContentIsExact();
    void rewrittenKeepsEveryLine_data();
    void rewrittenKeepsEveryLine();
    void resultLineText_data();
    void resultLineText();
    void linesEnds_data();
    void linesEnds();
    void linesOutliveTheirSource();
    void parseLevelAccepts_data();
    void parseLevelAccepts();
    void parseLevelRefuses_data();
    void parseLevelRefuses();
    void usableNames_data();
    void usableNames();
    void linesAreDecodedAsBestTheyCanBe_data();
    void linesAreDecodedAsBestTheyCanBe();
    void overlongLinesAreShownCut();
    void systemReasonsAreFrench_data();
    void systemReasonsAreFrench();
};

void TestPlayerFileFormat::createdContentIsExact()
{
    const QByteArray content = createdContent(u"1"_s);
    QCOMPARE(content, golden::registeredFile);
    // In bytes, with é counting for two: 4 for the first line and its end, 2 for the level's, 17
    // for the last, 23 in all.
    QCOMPARE(content.size(), 23);
    // A failed parse would become 0, which is not 12, so value_or() cannot hide it.
    QCOMPARE(parseLevel(decodeLine(Lines(createdContent(u"12"_s)).at(1))).value_or(0), 12);
}

void TestPlayerFileFormat::rewrittenContentIsExact()
{
    const QByteArray first =
        rewrittenContent(2, Lines(golden::registeredFile), {resultLine(1, 1, 17, 25)}).bytes();
    QCOMPARE(first, (golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 25 points."));

    // The next rewrite carries everything after the level, as the program does.
    const QByteArray second = rewrittenContent(3, Lines(first), {resultLine(2, 1, 22, -4)}).bytes();
    // The first rewrite ended without a line feed, so one has to be added after the carried result
    // before the new one.
    QCOMPARE(second, (golden::recordedHead(3) + "Niveau 1 - nombres 1 à 17 : 25 points.\n"
                                                "Niveau 2 - nombres 1 à 22 : -4 points."));

    // A file of fewer than three lines carries nothing.
    QCOMPARE(rewrittenContent(1, Lines("*_*\n1"), {u"r"_s}).bytes(),
             QByteArray("Niveau atteint :\n1\nr"));
    // A default-constructed Lines counts as a file without lines, and the new content is still
    // complete.
    QCOMPARE(rewrittenContent(1, Lines(), {u"r"_s}).bytes(), QByteArray("Niveau atteint :\n1\nr"));

    // Several series at once, as when an earlier one could not be recorded: one line each, in
    // order, the last without a line end.
    QCOMPARE(rewrittenContent(2, Lines(golden::registeredFile), {u"a"_s, u"b"_s}).bytes(),
             QByteArray("Niveau atteint :\n2\nTes résultats :\na\nb"));

    // Carried lines keep their bytes, whatever they are.
    const QByteArray latin1 =
        rewrittenContent(4, Lines(QByteArrayLiteral("x\r\ny\rTes r\xe9sultats :\r\xff\x00\xc3")),
                         {u"à"_s})
            .bytes();
    // Every carried line now ends with a line feed, whatever ended it before, while the bytes
    // within it are untouched. The added à is encoded as UTF-8.
    QCOMPARE(latin1, QByteArrayLiteral("Niveau atteint :\n4\nTes r\xe9sultats :\n\xff\x00\xc3\n"
                                       "\xc3\xa0"));
}

// Each row is an old file that makes the kept lines harder to locate: other line ends, blank
// lines, or too few lines to keep any.
void TestPlayerFileFormat::rewrittenKeepsEveryLine_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("registered") << golden::registeredFile;
    QTest::newRow("as written") << QByteArray("Niveau atteint :\n3\nTes résultats :\nr1\nr2");
    QTest::newRow("a line feed at the end") << QByteArray("Niveau atteint :\n3\nTes\nr1\n");
    QTest::newRow("CRLF") << QByteArray("*_*\r\n1\r\nTes résultats :\r\nr1\r\nr2\r\n");
    QTest::newRow("lone CR") << QByteArray("*_*\r1\rTes résultats :\rr1");
    // The old header is longer than its two texts and two line feeds, because of the CRs and the
    // second digit. Where the kept lines start must come from the split, not from an assumed
    // width.
    QTest::newRow("CRLF in the header only") << QByteArray("*_*\r\n12\r\nTes\nr1");
    QTest::newRow("CRLF then LF in the header") << QByteArray("*_*\r\n1\nTes\nr1");
    QTest::newRow("CRLF in one kept line") << QByteArray("*_*\n1\nTes\nr1\r\nr2");
    QTest::newRow("a CR ends the file") << QByteArray("*_*\n1\nTes\r");
    QTest::newRow("empty lines kept") << QByteArray("*_*\n1\n\nTes\n\n\nr1\n\n");
    QTest::newRow("empty lines among CRs") << QByteArray("*_*\r\n1\r\n\r\nTes\r\n\r\rr1\n");
    // Both header lines are empty, so the first kept line is Tes. A blank line follows it, closed
    // by the CR after the line feed, and then r1.
    QTest::newRow("empty header lines") << QByteArray("\n\nTes\n\rr1");
    // The CR does not belong to the level's end: it closes an empty third line, which has to be
    // carried ahead of Tes.
    QTest::newRow("a CR after the level's line feed") << QByteArray("*_*\n1\n\rTes");
    QTest::newRow("the level without an end") << QByteArray("*_*\n1");
    QTest::newRow("one line") << QByteArray("*_*");
    QTest::newRow("empty") << QByteArray();
}

// Whatever the old file's line ends, the rewritten one carries its lines from the third on, each
// ended by a line feed, and finds each of its lines where a reading of its bytes does.
void TestPlayerFileFormat::rewrittenKeepsEveryLine()
{
    QFETCH(QByteArray, old);
    // The old lines come from Lines itself, whose splitting linesEnds() checks on its own.
    const QByteArrayList oldLines = copiesOf(Lines(old));
    // A level of another width moves every kept line.
    for (const int level : {1, 12345}) {
        // With nothing added, the file ends with the line feed of its last carried line, or of the
        // level when there is none.
        for (const QStringList& added : {QStringList(), QStringList{u"a"_s}, {u"à"_s, u"b"_s}}) {
            QByteArray expected = "Niveau atteint :\n" + QByteArray::number(level) + '\n';
            // Starts at 2 to pass over the old heading and level. With fewer than three old lines
            // the loop does not run, so nothing is carried.
            for (qsizetype i = 2; i < oldLines.size(); ++i)
                expected += oldLines[i] + '\n';
            // join() puts line feeds between the added lines but none after the last. An old
            // "*_*\r\n12\r\nTes\nr1" with level 1 and a, b added gives "Niveau atteint
            // :\n1\nTes\nr1\nà\nb" when the first added line is à.
            expected += added.join(u'\n').toUtf8();
            const Lines rewritten = rewrittenContent(level, Lines(old), added);
            QCOMPARE(rewritten.bytes(), expected);
            // The first check covers the bytes, this one the positions of the lines within them. A
            // Lines with right bytes but wrong positions would pass the first and fail here.
            QCOMPARE(copiesOf(rewritten), copiesOf(Lines(expected)));
        }
    }
}

void TestPlayerFileFormat::resultLineText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("expected");

    QTest::newRow("positive") << 1 << 1 << 17 << 25 << u"Niveau 1 - nombres 1 à 17 : 25 points."_s;
    QTest::newRow("negative") << 16 << 1 << 107 << -12
                              << u"Niveau 16 - nombres 1 à 107 : -12 points."_s;
    // A range that starts above 1, and a score of zero, which is written without a sign and with
    // the plural.
    QTest::newRow("zero") << 12 << 53 << 127 << 0 << u"Niveau 12 - nombres 53 à 127 : 0 points."_s;
}

void TestPlayerFileFormat::resultLineText()
{
    QFETCH(int, level);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, points);
    QFETCH(QString, expected);
    QCOMPARE(resultLine(level, first, last, points), expected);
}

// LF, CR LF and a lone CR each end a line. An end at the very end of the input opens no further
// line, and blank lines count.
void TestPlayerFileFormat::linesEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");

    const QByteArrayList abc = {"a", "b", "c"};
    QTest::newRow("LF, no end on the last line") << QByteArray("a\nb\nc") << abc;
    QTest::newRow("CRLF, trailing end") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << abc;
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\n") << abc;
    QTest::newRow("trailing LF") << QByteArray("a\n") << QByteArrayList{"a"};
    QTest::newRow("empty input") << QByteArray() << QByteArrayList();
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArrayList{QByteArray()};
    QTest::newRow("blank lines kept")
        << QByteArray("a\n\n\r\n\rb\n") << QByteArrayList{"a", {}, {}, {}, "b"};
    QTest::newRow("LF then CR is two ends") << QByteArray("a\n\rb") << QByteArrayList{"a", {}, "b"};
    // Empty lines take no room of their own: the lines around them must still be found whole.
    QTest::newRow("runs of every end around lines")
        << QByteArray("\n\r\r\na\r\r\n\rb\n\n") << QByteArrayList{{}, {}, {}, "a", {}, {}, "b", {}};
    QTest::newRow("empty lines first") << QByteArray("\n\n\nz") << QByteArrayList{{}, {}, {}, "z"};
    // Each CR that no LF follows is an end by itself, so three of them close three empty lines.
    QTest::newRow("carriage returns alone") << QByteArray("\r\r\r") << QByteArrayList{{}, {}, {}};
    // The first CR closes ab, the second an empty line, and the third joins the LF to close
    // another. Taking the run of CRs as one end would lose both blanks.
    QTest::newRow("a line's CR before the next line's bytes")
        << QByteArray("ab\r\r\r\ncd\re") << QByteArrayList{"ab", {}, {}, "cd", "e"};
    QTest::newRow("UTF-8") << QByteArray("Tes résultats :\nà")
                           << QByteArrayList{"Tes résultats :", "à"};
    QTest::newRow("Latin-1 and stray bytes")
        << QByteArrayLiteral("Tes r\xe9sultats :\r\n\xc3\n\x00\xff")
        << QByteArrayList{"Tes r\xe9sultats :", "\xc3", QByteArrayLiteral("\x00\xff")};
}

void TestPlayerFileFormat::linesEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(copiesOf(Lines(bytes)), lines);
}

void TestPlayerFileFormat::linesOutliveTheirSource()
{
    QByteArray bytes = "Niveau atteint :\n2";
    Lines copy;
    {
        const Lines original(bytes);
        // Kept beyond this block, so the copy has to hold or share the bytes itself instead of
        // pointing into the original.
        copy = original;
    }
    bytes[0] = 'X';
    bytes.clear();
    QCOMPARE(copiesOf(copy), (QByteArrayList{"Niveau atteint :", "2"}));
    QCOMPARE(copy.value(1), "2");
    QCOMPARE(copy.value(2), QByteArrayView());
    // Below the first index the answer is an empty view too, as it is past the last one.
    QCOMPARE(copy.value(-1), QByteArrayView());
}

void TestPlayerFileFormat::parseLevelAccepts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("level");

    QTest::newRow("one") << u"1"_s << 1;
    QTest::newRow("two digits") << u"20"_s << 20;
    QTest::newRow("minus") << u"-3"_s << -3;
    QTest::newRow("plus") << u"+4"_s << 4;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    QTest::newRow("smallest") << u"-2147483648"_s << std::numeric_limits<int>::min();
}

void TestPlayerFileFormat::parseLevelAccepts()
{
    QFETCH(QString, line);
    QFETCH(int, level);
    // No row expects 0, so a refused line, which gives 0 here, cannot pass for an accepted one.
    QCOMPARE(parseLevel(line).value_or(0), level);
}

void TestPlayerFileFormat::parseLevelRefuses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // Builds the expected message: the refused text goes through bidi::isolated(), and the quotes
    // stay outside it. The non-Latin digit is one of the texts that get quoted.
    const auto refused = [](const QString& printable) {
        return u'"' + bidi::isolated(printable) + u"\" is an invalid integer"_s;
    };

    QTest::newRow("empty") << QString() << refused(QString());
    QTest::newRow("letters") << u"abc"_s << refused(u"abc"_s);
    QTest::newRow("decimal point") << u"1.5"_s << refused(u"1.5"_s);
    // QString::toInt() alone would skip this space; the level line has to be a number and nothing
    // else.
    QTest::newRow("leading space") << u" 3"_s << refused(u" 3"_s);
    QTest::newRow("trailing space") << u"3 "_s << refused(u"3 "_s);
    QTest::newRow("sign alone") << u"-"_s << refused(u"-"_s);
    QTest::newRow("two signs") << u"+-3"_s << refused(u"+-3"_s);
    QTest::newRow("hexadecimal") << u"0x10"_s << refused(u"0x10"_s);
    QTest::newRow("exponent") << u"1e3"_s << refused(u"1e3"_s);
    QTest::newRow("non-Latin digit") << u"٣"_s << refused(u"٣"_s);
    // The largest int is 2147483647, so this is the first value that does not fit.
    QTest::newRow("above range") << u"2147483648"_s << refused(u"2147483648"_s);
    QTest::newRow("below range") << u"-2147483649"_s << refused(u"-2147483649"_s);
    QTest::newRow("far above range") << u"99999999999"_s << refused(u"99999999999"_s);
    // The expected text already has the visible sign ␀ in place of the NUL: the message quotes the
    // text as it is shown, not as it was read.
    QTest::newRow("NUL inside") << u"1"_s + QChar::Null + u"2"_s << refused(u"1␀2"_s);
}

void TestPlayerFileFormat::parseLevelRefuses()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    const storage::Result<int> parsed = parseLevel(line);
    QCOMPARE(failureMessage(parsed), message);
    // The kind of error is the same for every row, so a caller can recognise a bad level without
    // reading the message.
    QCOMPARE(parsed.failure().error, storage::invalidLevel);
}

void TestPlayerFileFormat::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");

    QTest::newRow("plain") << u"Léa"_s << true;
    QTest::newRow("two spaces") << u"  "_s << true;
    QTest::newRow("null") << u"null"_s << true;
    QTest::newRow("hidden") << u".hidden"_s << true;
    QTest::newRow("three dots") << u"..."_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << u"."_s << false;
    QTest::newRow("dot dot") << u".."_s << false;
    QTest::newRow("slash inside") << u"a/b"_s << false;
    QTest::newRow("slash alone") << u"/"_s << false;
    QTest::newRow("NUL inside") << u"a"_s + QChar::Null + u"b"_s << false;
    // 120 characters either way: only the UTF-8 byte count tells them apart.
    QTest::newRow("239 bytes") << QString(119, u'é') + u'a' << true;
    // Two bytes for each é make 240, one above what is allowed; the row before has 239.
    QTest::newRow("240 bytes") << QString(120, u'é') << false;
    // Tikomar's own files in the players' folder are never players.
    QTest::newRow("temporary file") << u".tikomar-tmp-a1B2c3"_s << false;
    QTest::newRow("temporary prefix alone") << u".tikomar-tmp-"_s << false;
    QTest::newRow("recording lock") << u".tikomar-lock-Léa"_s << false;
    QTest::newRow("mark of who plays") << u".tikomar-play-Léa"_s << false;
    // Refused as a whole name, not as a prefix: ".journal2" below is usable.
    QTest::newRow("journal folder") << u".journal"_s << false;
    // The names refused above go on with a dash and a word after this beginning, which is not
    // reserved by itself.
    QTest::newRow("near the prefix") << u".tikomar"_s << true;
    QTest::newRow("near the journal") << u".journal2"_s << true;
}

void TestPlayerFileFormat::usableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(isUsableName(name), usable);
}

void TestPlayerFileFormat::linesAreDecodedAsBestTheyCanBe_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    // Kept apart from text because the two functions differ on control characters: decodeLine()
    // keeps a NUL for the parser, while shownLine() makes it visible.
    QTest::addColumn<QString>("shown");

    QTest::newRow("UTF-8") << QByteArray("Tes r\xc3\xa9sultats :") << u"Tes résultats :"_s
                           << u"Tes résultats :"_s;
    QTest::newRow("Latin-1") << QByteArray("Tes r\xe9sultats :") << u"Tes résultats :"_s
                             << u"Tes résultats :"_s;
    // \xc3 opens a two-byte sequence that never comes, so the whole line falls back to Latin-1,
    // where that byte is Ã.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xc3") << u"a\u00c3"_s << u"a\u00c3"_s;
    QTest::newRow("ASCII") << QByteArray("12") << u"12"_s << u"12"_s;
    // Split in two literals so that the 2 is not read as a further digit of the hex escape.
    QTest::newRow("NUL") << QByteArrayLiteral("1\x00"
                                              "2")
                         << u"1"_s + QChar::Null + u"2"_s << u"1␀2"_s;
    QTest::newRow("replacement character written as UTF-8")
        << QByteArray("\xef\xbf\xbd") << u"\ufffd"_s << u"\ufffd"_s;
}

void TestPlayerFileFormat::linesAreDecodedAsBestTheyCanBe()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(decodeLine(line), text);
    QCOMPARE(shownLine(line), shown);
}

void TestPlayerFileFormat::overlongLinesAreShownCut()
{
    const QByteArray longest(1000, 'a');
    QCOMPARE(shownLine(longest), QString(1000, u'a'));
    QCOMPARE(shownLine(longest + 'b'), QString(1000, u'a') + u'…');
    // The result has the same length for ten million bytes as for 1001.
    QCOMPARE(shownLine(QByteArray(10'000'000, 'c')), QString(1000, u'c') + u'…');
    // A character beyond the first plane counts as one, and is never cut in half.
    const QByteArray emoji = "\xf0\x9f\x98\x80";
    // 999 letters and the emoji make 1000 characters, so the emoji is shown and the b is cut.
    // Counting UTF-16 units would give 1001 at the emoji, since it takes two.
    QCOMPARE(shownLine(QByteArray(999, 'a') + emoji + 'b'), QString(999, u'a') + u"😀"_s + u'…');
}

void TestPlayerFileFormat::systemReasonsAreFrench_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no space") << ENOSPC << u"il n'y a plus de place sur le disque"_s;
    QTest::newRow("permission") << EACCES << u"permission refusée"_s;
    QTest::newRow("operation not permitted") << EPERM << u"permission refusée"_s;
    QTest::newRow("read-only file system")
        << EROFS << u"le système de fichiers est en lecture seule"_s;
    QTest::newRow("missing") << ENOENT << u"fichier ou dossier introuvable"_s;
    QTest::newRow("too large") << EFBIG << u"fichier trop volumineux"_s;
    // The fallback for codes without a French wording gives the number and the symbolic name;
    // ENOEXEC is 8 on Linux.
    QTest::newRow("anything else") << ENOEXEC << u"erreur du système n° 8 (ENOEXEC)"_s;
}

void TestPlayerFileFormat::systemReasonsAreFrench()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(systemReason(error), reason);
}

// The generated main() uses a QCoreApplication, which needs no display. The .moc include after it
// supplies the meta-object code of a Q_OBJECT class that is defined in a source file.
QTEST_GUILESS_MAIN(TestPlayerFileFormat)
#include "test_player_file_format.moc"
