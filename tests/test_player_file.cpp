// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/player_file.h"
#include "core/safe_rewrite.h"
#include "tests/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

using namespace playerfile;

namespace {

// Each element of Lines is a view, so toByteArray() makes a copy of its own bytes. The list can
// then be compared with a QByteArrayList after the Lines it came from is gone, as happens when the
// argument is a temporary.
QByteArrayList copiesOf(const Lines& lines)
{
    QByteArrayList copies;
    for (qsizetype i = 0; i < lines.size(); ++i)
        copies.append(lines.at(i).toByteArray());
    return copies;
}

// The message of the E that `action` throws, or nothing when it throws none.
template <typename E, typename Action> std::optional<QString> messageThrown(Action action)
{
    // An exception that is neither E nor derived from it is not caught here: it leaves the helper
    // and the test fails, rather than passing as "nothing thrown".
    try {
        action();
    } catch (const E& error) {
        // what() is read as UTF-8 because the messages hold French accents and « ». Reading stops
        // at the first NUL byte, so a message must carry no raw NUL to arrive whole.
        return QString::fromUtf8(error.what());
    }
    // nullopt is distinct from an empty message, so a test can tell "did not throw" from "threw
    // without text".
    return std::nullopt;
}

// A players' folder holding one player file and one subfolder.
struct Fixture {
    // Must stay the first member: members are initialised in declaration order, and the three
    // paths below call root.filePath(). Its destructor removes the whole folder, so tests leave
    // nothing behind.
    QTemporaryDir root;
    QString players = root.filePath(u"players"_qs);
    QString player = root.filePath(u"players/Léa"_qs);
    QString subfolder = root.filePath(u"players/Max"_qs);
    // The 23 bytes that createdContent(u"1") gives. Failure tests compare the player file with
    // this to show that it was left alone.
    QByteArray oldContent = "*_*\n1\nTes résultats :\n";

    // Builds the tree on disk and reports success as a bool, since a QVERIFY in here would return
    // from this helper alone. Callers must wrap it in QVERIFY before they use the paths.
    bool prepare() const
    {
        // The order matters, and && stops at the first failure. mkpath() creates players on the
        // way to players/Max, so the folder is there when the player file is written into it.
        return root.isValid() && QDir().mkpath(subfolder) && writeFile(player, oldContent) &&
               writeFile(subfolder + u"/note"_qs, "x");
    }
};

} // namespace

// Qt Test calls the private slots in turn; a slot with a matching _data slot runs once per row,
// and QFETCH reads the row's columns by name. Tests that need a disk build their own Fixture, so
// no state passes from one to another. A failing QCOMPARE or QVERIFY returns from the function it
// stands in. Refusals are reported by exceptions, which messageThrown turns into text to compare.
class TestPlayerFile : public QObject {
    Q_OBJECT

private slots:
    void createdContentIsExact();
    void rewrittenContentIsExact();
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
    void playerFileIsRegularFile();
    void readLinesKeepsTheBytes();
    void readLinesFailure_data();
    void readLinesFailure();
    void readLinesRefusesFilesAboveTheLimit_data();
    void readLinesRefusesFilesAboveTheLimit();
    void replaceFileCreatesFile_data();
    void replaceFileCreatesFile();
    void replaceFileReplacesWholeFile();
    void replaceFileReplacesLinkNotTarget();
    void replaceFileWorksInAFolderOnAnotherFileSystem();
    void replaceFileRefusesAReadOnlyFile_data();
    void replaceFileRefusesAReadOnlyFile();
    void replaceFileFailureKeepsOldFile_data();
    void replaceFileFailureKeepsOldFile();
    void listingLeavesOutReservedAndUnreachableNames();
    void staleTemporaryFilesAreRemoved();
};

void TestPlayerFile::createdContentIsExact()
{
    const QByteArray content = createdContent(u"1"_qs);
    QCOMPARE(content, QByteArray("*_*\n1\nTes résultats :\n"));
    QCOMPARE(content.size(), 23);
    // The way back: the level is the second line, index 1, and a level of two digits must come out
    // of splitting, decoding and parsing unchanged.
    QCOMPARE(parseLevel(decodeLine(Lines(createdContent(u"12"_qs)).at(1))), 12);
}

void TestPlayerFile::rewrittenContentIsExact()
{
    // The first two lines of the old file give way to a fixed heading and the new level 2. The
    // third line onwards is carried, and the result line is appended without a line end.
    const QByteArray first =
        rewrittenContent(2, Lines("*_*\n1\nTes résultats :\n"), resultLine(1, 1, 17, 25));
    QCOMPARE(first, QByteArray("Niveau atteint :\n2\nTes résultats :\n"
                               "Niveau 1 - nombres 1 à 17 : 25 points."));

    // The next rewrite carries everything after the level, as the program does.
    const QByteArray second = rewrittenContent(3, Lines(first), resultLine(2, 1, 22, -4));
    // The last line of the first rewrite had no end, so the second one has to add a line feed
    // before it appends. Otherwise the two results would run together on one line.
    QCOMPARE(second, QByteArray("Niveau atteint :\n3\nTes résultats :\n"
                                "Niveau 1 - nombres 1 à 17 : 25 points.\n"
                                "Niveau 2 - nombres 1 à 22 : -4 points."));

    // A file of fewer than three lines carries nothing.
    QCOMPARE(rewrittenContent(1, Lines("*_*\n1"), u"r"_qs), QByteArray("Niveau atteint :\n1\nr"));
    // A default-constructed Lines behaves like an empty file: heading, level and new line are
    // still written.
    QCOMPARE(rewrittenContent(1, Lines(), u"r"_qs), QByteArray("Niveau atteint :\n1\nr"));

    // Carried lines keep their bytes, whatever they are.
    const QByteArray latin1 = rewrittenContent(
        4, Lines(QByteArrayLiteral("x\r\ny\rTes r\xe9sultats :\r\xff\x00\xc3")), u"à"_qs);
    // The lines x and y are dropped, and the CR that ended the third line becomes a line feed. The
    // Latin-1 \xe9, the NUL and the lone \xc3 pass through undecoded, while the new line à is
    // written as UTF-8, \xc3\xa0. QByteArrayLiteral keeps the NUL, where building from a plain
    // char pointer would stop at it.
    QCOMPARE(latin1, QByteArrayLiteral("Niveau atteint :\n4\nTes r\xe9sultats :\n\xff\x00\xc3\n"
                                       "\xc3\xa0"));
}

void TestPlayerFile::resultLineText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("expected");

    QTest::newRow("positive") << 1 << 1 << 17 << 25 << u"Niveau 1 - nombres 1 à 17 : 25 points."_qs;
    QTest::newRow("negative") << 16 << 1 << 107 << -12
                              << u"Niveau 16 - nombres 1 à 107 : -12 points."_qs;
    // The range need not start at 1, and zero takes the plural "points" as other values do.
    QTest::newRow("zero") << 12 << 53 << 127 << 0 << u"Niveau 12 - nombres 53 à 127 : 0 points."_qs;
}

void TestPlayerFile::resultLineText()
{
    QFETCH(int, level);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, points);
    QFETCH(QString, expected);
    QCOMPARE(resultLine(level, first, last, points), expected);
}

// A line end is LF, CR LF or a lone CR. It closes a line and does not open a new one, so a file
// has the same lines with or without an end after the last.
void TestPlayerFile::linesEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");

    const QByteArrayList abc = {"a", "b", "c"};
    QTest::newRow("LF, no end on the last line") << QByteArray("a\nb\nc") << abc;
    QTest::newRow("CRLF, trailing end") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << abc;
    // All three ends in one input: CR LF after a, CR after b, LF after c. The kind of end is
    // decided line by line, not once for the file.
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\n") << abc;
    QTest::newRow("trailing LF") << QByteArray("a\n") << QByteArrayList{"a"};
    QTest::newRow("empty input") << QByteArray() << QByteArrayList();
    // One end closes one empty line, whereas empty input has no line at all.
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArrayList{QByteArray()};
    // After "a\n" come the ends \n, \r\n and \r, each closing an empty line: three blanks between
    // a and b. Dropping blanks would shift the lines after them, and the level is found by its
    // position.
    QTest::newRow("blank lines kept")
        << QByteArray("a\n\n\r\n\rb\n") << QByteArrayList{"a", {}, {}, {}, "b"};
    // Only CR followed by LF counts as a single end. Here the LF closes a, and the CR closes an
    // empty line.
    QTest::newRow("LF then CR is two ends") << QByteArray("a\n\rb") << QByteArrayList{"a", {}, "b"};
    QTest::newRow("UTF-8") << QByteArray("Tes résultats :\nà")
                           << QByteArrayList{"Tes résultats :", "à"};
    // Splitting works on bytes, before any decoding, so invalid UTF-8 and NUL stay in their lines
    // and do not end them.
    QTest::newRow("Latin-1 and stray bytes")
        << QByteArrayLiteral("Tes r\xe9sultats :\r\n\xc3\n\x00\xff")
        << QByteArrayList{"Tes r\xe9sultats :", "\xc3", QByteArrayLiteral("\x00\xff")};
}

void TestPlayerFile::linesEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(copiesOf(Lines(bytes)), lines);
}

void TestPlayerFile::linesOutliveTheirSource()
{
    QByteArray bytes = "Niveau atteint :\n2";
    Lines copy;
    {
        const Lines original(bytes);
        // The copy is used after the original is destroyed at the end of this block, so it cannot
        // lean on storage that belongs to the original object.
        copy = original;
    }
    // Writing to the source and then emptying it shows that the lines are independent of it. A
    // QByteArray that shares its buffer detaches on a write, so sharing is fine, but bare pointers
    // into the source would not be.
    bytes[0] = 'X';
    bytes.clear();
    QCOMPARE(copiesOf(copy), (QByteArrayList{"Niveau atteint :", "2"}));
    QCOMPARE(copy.value(1), "2");
    // An index past the last line gives an empty view, so a caller can ask for a line that a short
    // file lacks.
    QCOMPARE(copy.value(2), QByteArrayView());
}

// An optional sign and leading zeros are allowed, and both ends of the int range are included.
// Negative levels parse too: whether a level makes sense in the game is not decided here.
void TestPlayerFile::parseLevelAccepts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("level");

    QTest::newRow("one") << u"1"_qs << 1;
    QTest::newRow("two digits") << u"20"_qs << 20;
    QTest::newRow("minus") << u"-3"_qs << -3;
    QTest::newRow("plus") << u"+4"_qs << 4;
    QTest::newRow("leading zeros") << u"007"_qs << 7;
    QTest::newRow("largest") << u"2147483647"_qs << 2147483647;
    // Taken from numeric_limits because 2147483648 does not fit an int, so its negation would have
    // a wider type than the int that this column requires.
    QTest::newRow("smallest") << u"-2147483648"_qs << std::numeric_limits<int>::min();
}

void TestPlayerFile::parseLevelAccepts()
{
    QFETCH(QString, line);
    QFETCH(int, level);
    QCOMPARE(parseLevel(line), level);
}

// The whole text must be one ASCII decimal integer that fits an int. The message quotes the
// refused text with its spaces, so that a stray blank can be seen.
void TestPlayerFile::parseLevelRefuses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QString() << u"\"\" is an invalid integer"_qs;
    QTest::newRow("letters") << u"abc"_qs << u"\"abc\" is an invalid integer"_qs;
    QTest::newRow("decimal point") << u"1.5"_qs << u"\"1.5\" is an invalid integer"_qs;
    // Spaces are refused on either side, although QString::toInt() alone would skip them.
    QTest::newRow("leading space") << u" 3"_qs << u"\" 3\" is an invalid integer"_qs;
    QTest::newRow("trailing space") << u"3 "_qs << u"\"3 \" is an invalid integer"_qs;
    QTest::newRow("sign alone") << u"-"_qs << u"\"-\" is an invalid integer"_qs;
    QTest::newRow("two signs") << u"+-3"_qs << u"\"+-3\" is an invalid integer"_qs;
    QTest::newRow("hexadecimal") << u"0x10"_qs << u"\"0x10\" is an invalid integer"_qs;
    QTest::newRow("exponent") << u"1e3"_qs << u"\"1e3\" is an invalid integer"_qs;
    // A digit to Unicode, yet not one of 0 to 9: a test for "is a digit" alone would let it
    // through.
    QTest::newRow("non-Latin digit") << u"٣"_qs << u"\"٣\" is an invalid integer"_qs;
    // One above the largest int, 2147483647; the next row is one below the smallest.
    QTest::newRow("above range") << u"2147483648"_qs << u"\"2147483648\" is an invalid integer"_qs;
    QTest::newRow("below range") << u"-2147483649"_qs
                                 << u"\"-2147483649\" is an invalid integer"_qs;
    QTest::newRow("far above range")
        << u"99999999999"_qs << u"\"99999999999\" is an invalid integer"_qs;
    QTest::newRow("NUL inside") << u"1"_qs + QChar::Null + u"2"_qs
                                << u"\"1\u24002\" is an invalid integer"_qs;
}

void TestPlayerFile::parseLevelRefuses()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    // If parseLevel() does not throw, the result is nullopt, which equals no message, so the row
    // fails.
    QCOMPARE(messageThrown<InvalidInteger>([&] { parseLevel(line); }), message);
}

// A usable name must work as a single entry in the players' folder: not empty, no slash, no NUL,
// neither "." nor "..", and at most 239 bytes in UTF-8. Spaces and hidden names pass.
void TestPlayerFile::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");

    QTest::newRow("plain") << u"Léa"_qs << true;
    QTest::newRow("two spaces") << u"  "_qs << true;
    QTest::newRow("null") << u"null"_qs << true;
    QTest::newRow("hidden") << u".hidden"_qs << true;
    QTest::newRow("three dots") << u"..."_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << u"."_qs << false;
    QTest::newRow("dot dot") << u".."_qs << false;
    QTest::newRow("slash inside") << u"a/b"_qs << false;
    QTest::newRow("slash alone") << u"/"_qs << false;
    QTest::newRow("NUL inside") << u"a"_qs + QChar::Null + u"b"_qs << false;
    // 120 characters either way: only the UTF-8 byte count tells them apart.
    QTest::newRow("239 bytes") << QString(119, u'é') + u'a' << true;
    // 120 × 2 = 240 bytes is one too many, whereas the row above has 119 × 2 + 1 = 239.
    QTest::newRow("240 bytes") << QString(120, u'é') << false;
    // The safe rewrite's temporary files are never players.
    QTest::newRow("temporary file") << u".tikomar-tmp-a1B2c3"_qs << false;
    QTest::newRow("temporary prefix alone") << u".tikomar-tmp-"_qs << false;
    // The name is refused from the full prefix ".tikomar-tmp-" on; a shorter beginning of it is an
    // ordinary name.
    QTest::newRow("near the prefix") << u".tikomar-tm"_qs << true;
}

void TestPlayerFile::usableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(isUsableName(name), usable);
}

void TestPlayerFile::linesAreDecodedAsBestTheyCanBe_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("Tes r\xc3\xa9sultats :") << u"Tes résultats :"_qs;
    // \xe9 announces a longer UTF-8 sequence, but an s follows, so the line is not valid UTF-8 and
    // is read as Latin-1 instead.
    QTest::newRow("Latin-1") << QByteArray("Tes r\xe9sultats :") << u"Tes résultats :"_qs;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xc3") << u"a\u00c3"_qs;
    QTest::newRow("ASCII") << QByteArray("12") << u"12"_qs;
    // The literal is split because a hex escape takes all the hex digits that follow: \x002 would
    // be one character, not NUL and then 2.
    QTest::newRow("NUL") << QByteArrayLiteral("1\x00"
                                              "2")
                         << u"1"_qs + QChar::Null + u"2"_qs;
    // Valid UTF-8 for U+FFFD itself. Looking for U+FFFD in the decoded text would therefore be a
    // wrong sign of failure, and would turn these three bytes into Latin-1 letters.
    QTest::newRow("replacement character written as UTF-8")
        << QByteArray("\xef\xbf\xbd") << u"\ufffd"_qs;
}

void TestPlayerFile::linesAreDecodedAsBestTheyCanBe()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QCOMPARE(decodeLine(line), text);
    QCOMPARE(shownLine(line), text);
}

void TestPlayerFile::overlongLinesAreShownCut()
{
    const QByteArray longest(1000, 'a');
    QCOMPARE(shownLine(longest), QString(1000, u'a'));
    // 1000 characters are shown whole; the 1001st is replaced by an ellipsis, which comes on top
    // of the 1000.
    QCOMPARE(shownLine(longest + 'b'), QString(1000, u'a') + u'…');
    QCOMPARE(shownLine(QByteArray(10'000'000, 'c')), QString(1000, u'c') + u'…');
    // A character beyond the first plane is never cut in half.
    const QByteArray emoji = "\xf0\x9f\x98\x80";
    // In UTF-16 the emoji takes two units, the 1000th and the 1001st. Cutting after 1000 would
    // leave half a pair, so the whole character goes and 999 letters remain.
    QCOMPARE(shownLine(QByteArray(999, 'a') + emoji + 'b'), QString(999, u'a') + u'…');
}

void TestPlayerFile::systemReasonsAreFrench_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no space") << ENOSPC << u"il n'y a plus de place sur le disque"_qs;
    QTest::newRow("permission") << EACCES << u"permission refusée"_qs;
    // EPERM and EACCES are different codes that share one wording.
    QTest::newRow("operation not permitted") << EPERM << u"permission refusée"_qs;
    QTest::newRow("read-only file system")
        << EROFS << u"le système de fichiers est en lecture seule"_qs;
    QTest::newRow("missing") << ENOENT << u"fichier ou dossier introuvable"_qs;
    QTest::newRow("too large") << EFBIG << u"fichier trop volumineux"_qs;
    // A code without a wording of its own falls back to its number and symbolic name. The 8 is the
    // value of ENOEXEC on Linux.
    QTest::newRow("anything else") << ENOEXEC << u"erreur du système n° 8 (ENOEXEC)"_qs;
}

void TestPlayerFile::systemReasonsAreFrench()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(systemReason(error), reason);
}

void TestPlayerFile::playerFileIsRegularFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString link = fixture.root.filePath(u"players/Zoé"_qs);
    const QString danglingLink = fixture.root.filePath(u"players/Noé"_qs);
    QVERIFY(QFile::link(fixture.player, link));
    // The target does not exist and need not: a symbolic link can be made to any path.
    QVERIFY(QFile::link(fixture.root.filePath(u"absent"_qs), danglingLink));

    QVERIFY(isPlayerFile(fixture.player));
    // Links are followed: one that leads to a regular file counts as a player file, while a
    // dangling one does not.
    QVERIFY(isPlayerFile(link));
    QVERIFY(!isPlayerFile(fixture.subfolder));
    QVERIFY(!isPlayerFile(danglingLink));
    QVERIFY(!isPlayerFile(fixture.root.filePath(u"players/Personne"_qs)));
}

void TestPlayerFile::readLinesKeepsTheBytes()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // Replaces the fixture's content with CR LF ends, a Latin-1 é in the third line and a UTF-8 à
    // in the fourth. readLines() must strip the ends and leave both encodings as they are.
    QVERIFY(writeFile(fixture.player, "Niveau atteint :\r\n3\r\nTes r\xe9sultats :\r\n"
                                      "Niveau 2 - nombres 1 à 22 : 31 points."));
    const QByteArrayList expected = {
        "Niveau atteint :", "3", "Tes r\xe9sultats :", "Niveau 2 - nombres 1 à 22 : 31 points."};
    QCOMPARE(copiesOf(readLines(fixture.player)), expected);
}

void TestPlayerFile::readLinesFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << u"players/Personne"_qs << u"fichier ou dossier introuvable"_qs;
    QTest::newRow("folder") << u"players/Max"_qs << u"c'est un dossier"_qs;
}

void TestPlayerFile::readLinesFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(name);

    const std::optional<QString> message = messageThrown<FileError>([&] { readLines(path); });
    // The full message is compared, path included. arg() with two arguments fills both places in
    // one pass, so a % sign in the path is not taken for a place to fill.
    QCOMPARE(message, u"Impossible de lire le fichier « %1 » : %2."_qs.arg(path, reason));
}

void TestPlayerFile::readLinesRefusesFilesAboveTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");

    // The limit itself is still accepted; refusal starts one byte above it.
    QTest::newRow("at the limit") << maxFileBytes << false;
    QTest::newRow("one byte more") << maxFileBytes + 1 << true;
    QTest::newRow("200 MB") << qint64(200'000'000) << true;
}

void TestPlayerFile::readLinesRefusesFilesAboveTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // A sparse file: its size costs no disk.
    QVERIFY(QFile::resize(fixture.player, size));

    // The QCOMPARE inside the lambda returns from the lambda alone, but it still marks the test as
    // failed. When the file is refused, readLines() throws before anything is compared.
    const std::optional<QString> message =
        messageThrown<FileError>([&] { QCOMPARE(readLines(fixture.player).size(), 4); });
    if (refused)
        QCOMPARE(message, u"Impossible de lire le fichier « %1 » : il dépasse 16 Mio et ne peut "
                          u"pas être le fichier d'un joueur."_qs.arg(fixture.player));
    else
        QCOMPARE(message, std::nullopt);
}

void TestPlayerFile::replaceFileCreatesFile_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");

    // A new file gets 0666 without the bits of the umask, as an ordinary creation would: 0666 &
    // ~022 = 0644. The numbers are octal because of their leading zero.
    QTest::newRow("umask 022") << 022 << 0644;
    QTest::newRow("umask 077") << 077 << 0600;
    QTest::newRow("umask 002") << 002 << 0664;
    QTest::newRow("umask 000") << 000 << 0666;
}

void TestPlayerFile::replaceFileCreatesFile()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(u"players/Zoé"_qs);
    const QByteArray content = createdContent(u"1"_qs);

    {
        // The block keeps the mask to this one call, since a umask holds for the whole process and
        // would touch files made later.
        const Umask mask(umask);
        replaceFile(path, content);
    }

    QCOMPARE(contentOf(path), content);
    QCOMPARE(permissionsOf(path), mode_t(mode));
    // The exact list of entries also shows that no temporary file is left beside the new one.
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs, u"Zoé"_qs}));
}

void TestPlayerFile::replaceFileReplacesWholeFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // Longer than the new content, so any old byte left after it would show up as an x.
    QVERIFY(writeFile(fixture.player, QByteArray(1000, 'x')));
    QVERIFY(setPermissions(fixture.player, 0640));
    const QByteArray content =
        rewrittenContent(2, Lines(fixture.oldContent), resultLine(1, 1, 17, 25));

    {
        // The file keeps its own mode, whatever the umask.
        const Umask mask(077);
        replaceFile(fixture.player, content);
    }

    // With the umask 077 a new file would be 0600. The 0640 checked below can therefore only come
    // from the file that was replaced.
    QCOMPARE(contentOf(fixture.player), content);
    QCOMPARE(permissionsOf(fixture.player), mode_t(0640));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
}

void TestPlayerFile::replaceFileReplacesLinkNotTarget()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString elsewhere = fixture.root.filePath(u"elsewhere"_qs);
    const QString link = fixture.root.filePath(u"players/Zoé"_qs);
    QVERIFY(writeFile(elsewhere, "outside"));
    // A world-writable target must not make a world-writable player file.
    QVERIFY(setPermissions(elsewhere, 0666));
    QVERIFY(QFile::link(elsewhere, link));
    const QByteArray content = createdContent(u"1"_qs);

    {
        const Umask mask(022);
        replaceFile(link, content);
    }

    // The name now belongs to a regular file of its own. Its mode is 0666 & ~022 = 0644, not the
    // target's 0666, and the target keeps both its content and its mode.
    QVERIFY(S_ISREG(statusOf(link).st_mode));
    QCOMPARE(permissionsOf(link), mode_t(0644));
    QCOMPARE(contentOf(link), content);
    QCOMPARE(contentOf(elsewhere), QByteArray("outside"));
    QCOMPARE(permissionsOf(elsewhere), mode_t(0666));
}

void TestPlayerFile::replaceFileWorksInAFolderOnAnotherFileSystem()
{
    // The players' folder is a link to a folder of another file system, as a share or a key is.
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QTemporaryDir elsewhere(u"/dev/shm/tikomar-test-XXXXXX"_qs);
    // Skipped rather than failed, because this folder is not there on every system.
    if (!elsewhere.isValid())
        QSKIP("No /dev/shm here");
    struct stat here = {};
    struct stat there = {};
    QVERIFY(::stat(QFile::encodeName(fixture.root.path()).constData(), &here) == 0);
    QVERIFY(::stat(QFile::encodeName(elsewhere.path()).constData(), &there) == 0);
    // Two folders with the same device number are on one file system, and then the test would pass
    // without trying the case it is for.
    if (here.st_dev == there.st_dev)
        QSKIP("/dev/shm is on the file system of the temporary folder");
    const QString linked = fixture.root.filePath(u"linked"_qs);
    QVERIFY(QFile::link(elsewhere.path(), linked));
    QVERIFY(writeFile(elsewhere.filePath(u"Léa"_qs), fixture.oldContent));

    // A rename cannot cross file systems, so the temporary file has to be made in the folder that
    // the link leads to. One call creates a file there, the next replaces one.
    replaceFile(linked + u"/Zoé"_qs, "new player");
    replaceFile(linked + u"/Léa"_qs, "recorded");

    QCOMPARE(contentOf(elsewhere.filePath(u"Zoé"_qs)), QByteArray("new player"));
    QCOMPARE(contentOf(elsewhere.filePath(u"Léa"_qs)), QByteArray("recorded"));
    // Both folders are listed, because a leftover temporary file could be in either of them.
    QCOMPARE(entriesOf(elsewhere.path()), (QStringList{u"Léa"_qs, u"Zoé"_qs}));
    QCOMPARE(entriesOf(fixture.root.path()), (QStringList{u"linked"_qs, u"players"_qs}));
}

void TestPlayerFile::replaceFileRefusesAReadOnlyFile_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("r--r--r--") << 0444;
    // The owner may not write although group and others may: it is the owner's bit that counts
    // here, not any write bit.
    QTest::newRow("r--rw-rw-") << 0466;
    QTest::newRow("---------") << 0000;
}

void TestPlayerFile::replaceFileRefusesAReadOnlyFile()
{
    QFETCH(int, mode);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(setPermissions(fixture.player, mode_t(mode)));

    // A rename asks for write permission on the folder, not on the file it replaces. The refusal
    // thus needs a check of the file's own mode, and it must leave content, mode and folder
    // unchanged.
    const std::optional<QString> message =
        messageThrown<FileError>([&] { replaceFile(fixture.player, "new"); });

    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : le fichier est en lecture "
                      u"seule."_qs.arg(fixture.player));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(permissionsOf(fixture.player), mode_t(mode));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
}

void TestPlayerFile::replaceFileFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing target folder")
        << u"absent/Léa"_qs << u"fichier ou dossier introuvable"_qs;
    // The fixture's subfolder holds a note, which lets the test see that the folder and what is in
    // it survive the attempt.
    QTest::newRow("target is a folder") << u"players/Max"_qs << u"c'est un dossier"_qs;
}

void TestPlayerFile::replaceFileFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(target);

    const std::optional<QString> message =
        messageThrown<FileError>([&] { replaceFile(path, "new"); });

    // The checks after the message are about side effects: the player file is intact, no temporary
    // file is left in either folder, and the absent folder has not been created.
    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : %2."_qs.arg(path, reason));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
    QCOMPARE(entriesOf(fixture.subfolder), QStringList{u"note"_qs});
    QVERIFY(!QFile::exists(fixture.root.filePath(u"absent"_qs)));
}

void TestPlayerFile::listingLeavesOutReservedAndUnreachableNames()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // Paths are built as bytes from here, since a name that is not valid UTF-8 cannot be passed
    // through QString.
    const QByteArray folder = QFile::encodeName(fixture.players) + '/';
    // If open() fails it returns -1, and close(-1) fails in turn, so the one check covers both
    // calls. The last two names are the same word, in Latin-1 and in UTF-8.
    for (const QByteArray& name : {QByteArray(".tikomar-tmp-Ab12Cd"), QByteArray(".cache"),
                                   QByteArray("Ren\xe9"), QByteArray("Ren\xc3\xa9")})
        QVERIFY(::close(::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644)) == 0);
    // The reserved prefix hides folders as well as files: this one is missing from the list of
    // folders below.
    QVERIFY(QDir().mkpath(fixture.players + u"/.tikomar-tmp-folder"_qs));
    QVERIFY(QFile::link(fixture.subfolder, fixture.players + u"/Lien"_qs));

    FolderEntries entries = listFolder(fixture.players);
    // Sorted so that the comparison does not hang on the order in which the folder is read.
    entries.players.sort();
    entries.folders.sort();
    // Qt reads "Ren\xe9" as "Ren\ufffd", a path that names no file: that name is left out.
    QCOMPARE(entries.players, (QStringList{u".cache"_qs, u"Léa"_qs, u"René"_qs}));
    // The folder itself and its parent are listed among the folders, and a link to a folder counts
    // as one.
    QCOMPARE(entries.folders, (QStringList{u"."_qs, u".."_qs, u"Lien"_qs, u"Max"_qs}));
    // A folder that does not exist gives an empty list and no exception.
    QCOMPARE(listFolder(fixture.root.filePath(u"absent"_qs)).players, QStringList());
    // Nor can QTemporaryDir remove it.
    QCOMPARE(::unlink((folder + "Ren\xe9").constData()), 0);
}

void TestPlayerFile::staleTemporaryFilesAreRemoved()
{
    using namespace std::chrono_literals;
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const auto inPlayers = [&](const QString& name) { return fixture.players + u'/' + name; };
    const QString outside = fixture.root.filePath(u"outside"_qs);
    QVERIFY(writeFile(outside, "kept"));
    // The names alone do not decide: stale1 is a file, stale2 a link and stale3 a folder, and they
    // are treated differently below.
    for (const QString& name : {u".tikomar-tmp-fresh1"_qs, u".tikomar-tmp-stale1"_qs})
        QVERIFY(writeFile(inPlayers(name), "partial"));
    QVERIFY(QFile::link(outside, inPlayers(u".tikomar-tmp-stale2"_qs)));
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-tmp-stale3"_qs)));
    // 9 and 11 minutes lie on either side of the age limit. The times are set after the files are
    // written, because writing would set them to now.
    QVERIFY(setModificationTime(inPlayers(u".tikomar-tmp-fresh1"_qs), 9min));
    for (const QString& name : {u".tikomar-tmp-stale1"_qs, u".tikomar-tmp-stale2"_qs,
                                u".tikomar-tmp-stale3"_qs, u"Léa"_qs})
        QVERIFY(setModificationTime(inPlayers(name), 11min));

    removeStaleTemporaryFiles(fixture.players);

    // A younger one may still be being written; a folder was not made by Tikomar.
    QCOMPARE(
        entriesOf(fixture.players),
        (QStringList{u".tikomar-tmp-fresh1"_qs, u".tikomar-tmp-stale3"_qs, u"Léa"_qs, u"Max"_qs}));
    // Removing the stale link took away the link alone and not the file it pointed to. The player
    // file is as old as the stale ones and stays, because its name lacks the prefix.
    QCOMPARE(contentOf(outside), QByteArray("kept"));
}

// Makes a main() with a QCoreApplication, so no display is needed. The .moc include below must
// stay: the class with Q_OBJECT is defined in this source file, and its meta-object code has to be
// compiled along with it.
QTEST_GUILESS_MAIN(TestPlayerFile)
#include "test_player_file.moc"
