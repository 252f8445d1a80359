// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal: the exact line of a series, appends that only ever add one line, failures that
// come back as a reason instead of an exception, and tolerant reading.

#include "core/storage/journal.h"
#include "tests/ends_in_time.h"
#include "tests/file_helpers.h"
#include "tests/player_file_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace Qt::StringLiterals;

#ifdef QT_WIDGETS_LIB
#error "the journal is tested without widgets"
#endif

namespace {

// Tests build moments from ISO text with a written offset, so expected values do not depend on the
// time zone of the machine running them.
Moment at(const char* iso)
{
    return Moment::fromIso(iso);
}

// The braces fill SeriesResult by position, so the order level, first number, last number, points,
// date must follow the struct's own field order. The first four are plain ints, and swapping two
// would still compile.
SeriesResult series(int level, int first, int last, int points, const char* iso)
{
    return {level, first, last, points, at(iso)};
}

journal::Entry entry(int level, int first, int last, int points, const char* iso, int line = 0,
                     SeriesEnd end = SeriesEnd::Unknown, int seconds = 0)
{
    SeriesResult played = series(level, first, last, points, iso);
    played.ending = end;
    played.seconds = qint16(seconds);
    return {played, line};
}

// The four-iterator std::equal also compares lengths, so a missing or extra entry makes the lists
// differ instead of being ignored. The date, end and seconds are compared beside sameResult, so
// losing one of them fails the test whatever sameResult itself covers.
bool sameEntries(const QList<journal::Entry>& a, const QList<journal::Entry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.series.sameResult(y.series) && x.series.playedAt == y.series.playedAt &&
               x.series.ending == y.series.ending && x.series.seconds == y.series.seconds &&
               x.line == y.line;
    });
}

} // namespace

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system, and
// QList<journal::Entry> then works as a column too. The macro specializes a Qt template, so it
// stays outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(journal::Entry)

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added. The two names must keep matching. Tests that touch files build their own
    // temporary folder, so none depends on what an earlier one left.
    void lineIsExact_data();
    void lineIsExact();
    void appendStartsWithHeaderThenAddsOneLineEach();
    void appendThroughLinkedPlayersFolderOnAnotherFileSystem();
    void appendFailureIsReturnedNotThrown_data();
    void appendFailureIsReturnedNotThrown();
    void appendFailingWriteKeepsEarlierLines();
    void appendEndsATornLastLineFirst();
    void parseReadsWhatItCan_data();
    void parseReadsWhatItCan();
    void readOfMissingJournalIsEmpty();
    void oddJournalsNeverHangNorExhaustMemory();
    void hugeJournalIsReadFromItsEnd();
};

void TestJournal::lineIsExact_data()
{
    QTest::addColumn<journal::Entry>("entry");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("winter in Paris, a whole series")
        << entry(1, 1, 17, 25, "2026-01-14T10:23:45+01:00", 4, SeriesEnd::Full, 80)
        << QByteArray("2026-01-14T10:23:45+01:00,1,1,17,25,4,complete,80\n");
    // The trailing Z of the input becomes +00:00 in the line, so a written date ends in a numeric
    // offset even for UTC.
    QTest::newRow("UTC is written as an offset; extra time")
        << entry(16, 1, 107, 30, "2026-06-01T08:00:00Z", 120, SeriesEnd::Full, 107)
        << QByteArray("2026-06-01T08:00:00+00:00,16,1,107,30,120,complete,107\n");
    // Points can be negative, and the minutes of the offset must survive with its sign: -03:30 is
    // neither rounded nor converted to another zone.
    QTest::newRow("half-hour offset west; left for the next level")
        << entry(3, 3, 27, -2, "2026-03-14T23:59:59-03:30", 5, SeriesEnd::NextLevel, 12)
        << QByteArray("2026-03-14T23:59:59-03:30,3,3,27,-2,5,niveau-suivant,12\n");
    QTest::newRow("left for the level below")
        << entry(3, 3, 27, 2, "2026-03-14T23:59:59+01:00", 5, SeriesEnd::PreviousLevel, 4)
        << QByteArray("2026-03-14T23:59:59+01:00,3,3,27,2,5,niveau-precedent,4\n");
    QTest::newRow("another player chosen")
        << entry(3, 3, 27, 2, "2026-03-14T23:59:59+01:00", 5, SeriesEnd::ChangePlayer, 30)
        << QByteArray("2026-03-14T23:59:59+01:00,3,3,27,2,5,changement-de-joueur,30\n");
    QTest::newRow("Tikomar closed")
        << entry(3, 3, 27, 16, "2026-03-14T23:59:59+01:00", 5, SeriesEnd::Leaving, 15)
        << QByteArray("2026-03-14T23:59:59+01:00,3,3,27,16,5,fermeture,15\n");
}

void TestJournal::lineIsExact()
{
    QFETCH(journal::Entry, entry);
    QFETCH(QByteArray, line);
    // The comparison is on bytes and includes the final line feed: append relies on each line
    // bringing its own end.
    QCOMPARE(journal::line(entry), line);
}

void TestJournal::appendStartsWithHeaderThenAddsOneLineEach()
{
    QTemporaryDir root;
    const QString players = root.filePath(u"TALUG1"_s);
    QVERIFY(QDir().mkpath(players));
    // The comma and the quotes would need escaping inside a CSV field, but the name goes only into
    // the file name, where it stands unchanged before ".csv".
    const QString name = u"Dupont, \"Zaz\""_s;

    const journal::Entry first = entry(1, 1, 17, 25, "2026-03-02T09:15:00+01:00", 4);
    const journal::Entry second = entry(2, 1, 22, 3, "2026-03-02T09:17:10+01:00", 5);
    const journal::Entry third = entry(2, 1, 22, 30, "2026-03-02T09:19:00+01:00", 6);
    // Only the players' folder exists at this point, so the first append has to create .journal
    // and the header itself. The second call passes two entries, to show that the header is not
    // repeated and that a batch keeps its order.
    QCOMPARE(journal::append(players, name, {first}), std::nullopt);
    QCOMPARE(journal::append(players, name, {second, third}), std::nullopt);

    const QString path = players + u"/.journal/Dupont, \"Zaz\".csv"_s;
    QCOMPARE(journal::pathFor(players, name), path);
    QCOMPARE(contentOf(path),
             QByteArray("date,niveau,premier nombre,dernier nombre,points,ligne,fin,secondes\n"
                        "2026-03-02T09:15:00+01:00,1,1,17,25,4,,0\n"
                        "2026-03-02T09:17:10+01:00,2,1,22,3,5,,0\n"
                        "2026-03-02T09:19:00+01:00,2,1,22,30,6,,0\n"));
    // The journal's folder is no player: nothing else appeared beside the player files.
    QCOMPARE(QDir(players).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Reading back shows that the header is neither taken for a series nor reported as a problem.
    const journal::Reading reading = journal::read(players, name);
    QVERIFY(sameEntries(reading.entries, {first, second, third}));
    QCOMPARE(failureMessage(reading.problem), std::nullopt);

    // A journal left empty (a crash right after its creation) still gets its header.
    QVERIFY(writeFile(journal::pathFor(players, u"Léa"_s), {}));
    QCOMPARE(journal::append(players, u"Léa"_s, {first}), std::nullopt);
    QCOMPARE(contentOf(journal::pathFor(players, u"Léa"_s)),
             journal::header + journal::line(first));
}

void TestJournal::appendThroughLinkedPlayersFolderOnAnotherFileSystem()
{
    // Schools link the players' folder to a share; /dev/shm stands for another file system.
    if (!QFileInfo(u"/dev/shm"_s).isWritable())
        QSKIP("no writable /dev/shm on this machine");
    QTemporaryDir elsewhere(u"/dev/shm/tikomar-journal-XXXXXX"_s);
    QTemporaryDir root;
    QVERIFY(elsewhere.isValid() && root.isValid());
    const QString link = root.filePath(u"TALUG1"_s);
    // The players' folder itself is the link here, and append must follow it. A link in place of
    // the journal file is refused instead, as the "journal is a link" row below shows.
    QVERIFY(QFile::link(elsewhere.path(), link));

    const journal::Entry played = entry(4, 8, 32, 21, "2026-03-12T14:05:00+01:00", 4);
    QCOMPARE(journal::append(link, u"Noé"_s, {played}), std::nullopt);
    // The file is looked up through the real folder, not the link, which proves that the line
    // reached the other file system. The link check after it makes sure that append did not
    // replace the link with a folder of its own.
    QCOMPARE(contentOf(elsewhere.filePath(u".journal/Noé.csv"_s)),
             journal::header + journal::line(played));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(sameEntries(journal::read(link, u"Noé"_s).entries, {played}));
}

void TestJournal::appendFailureIsReturnedNotThrown_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("name");
    // Only the beginning of the reason is compared, which leaves the rest of the message free to
    // vary.
    QTest::addColumn<QString>("reasonStart");

    // append creates .journal but not the folder above it: a missing players' folder is a failure.
    QTest::newRow("no players' folder")
        << u"none"_s << u"Léa"_s << u"Impossible de créer le dossier du journal"_s;
    QTest::newRow("journal folder is a file")
        << u"journal-file"_s << u"Léa"_s << u"Impossible de créer le dossier du journal"_s;
    QTest::newRow("journal is a folder")
        << u"entry-folder"_s << u"Léa"_s << u"Impossible d'ouvrir le journal"_s;
    QTest::newRow("journal is a link")
        << u"entry-link"_s << u"Léa"_s << u"Impossible d'ouvrir le journal"_s;
    // Opening a FIFO for writing normally blocks until something reads it, so this row also shows
    // that append comes back instead of waiting.
    QTest::newRow("journal is a FIFO")
        << u"entry-fifo"_s << u"Léa"_s << u"Impossible d'ouvrir le journal"_s;
    // Joined to the folder as it stands, this name would give .journal/../Léa.csv, which is
    // Léa.csv among the player files. The last check of the test looks for exactly that file.
    QTest::newRow("name with a slash")
        << u"folder"_s << u"../Léa"_s << u"Pas de journal pour le nom « ../Léa »"_s;
    QTest::newRow("empty name") << u"folder"_s << QString() << u"Pas de journal pour le nom"_s;
}

void TestJournal::appendFailureIsReturnedNotThrown()
{
    QFETCH(QString, setUp);
    QFETCH(QString, name);
    QFETCH(QString, reasonStart);

    QTemporaryDir root;
    const QString players = root.filePath(u"TALUG1"_s);
    const QString journals = players + u"/.journal"_s;
    const QString target = root.filePath(u"elsewhere.csv"_s);
    if (setUp != u"none")
        QVERIFY(QDir().mkpath(players));
    if (setUp == u"journal-file")
        QVERIFY(writeFile(journals, "not a folder"));
    if (setUp == u"entry-folder")
        QVERIFY(QDir().mkpath(journals + u"/Léa.csv"_s));
    if (setUp == u"entry-link") {
        QVERIFY(QDir().mkpath(journals));
        QVERIFY(writeFile(target, "untouched"));
        QVERIFY(QFile::link(target, journals + u"/Léa.csv"_s));
    }
    if (setUp == u"entry-fifo") {
        QVERIFY(QDir().mkpath(journals));
        // mkfifo takes bytes, so encodeName turns the accented path into the same file name that
        // Qt uses when it opens the file.
        QCOMPARE(::mkfifo(QFile::encodeName(journals + u"/Léa.csv"_s).constData(), 0644), 0);
    }

    const std::optional<QString> reason = failureMessage(
        journal::append(players, name, {entry(1, 1, 17, 25, "2026-03-02T09:15:00+01:00")}));
    QVERIFY(reason.has_value());
    QVERIFY2(reason->startsWith(reasonStart), qPrintable(*reason));
    if (setUp == u"entry-link")
        QCOMPARE(contentOf(target), QByteArray("untouched"));
    QVERIFY(!QFileInfo::exists(players + u"/Léa.csv"_s));
}

void TestJournal::appendFailingWriteKeepsEarlierLines()
{
    QTemporaryDir root;
    const QString players = root.path();
    const journal::Entry first = entry(1, 1, 17, 25, "2026-03-02T09:15:00+01:00", 4);
    QCOMPARE(journal::append(players, u"Léa"_s, {first}), std::nullopt);
    const QByteArray before = contentOf(journal::pathFor(players, u"Léa"_s));

    // A file-size limit at the journal's size makes the next write fail as a full disk would.
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that append can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(before.size());
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is only stored here and checked after the limit and the handler are restored: a
    // failing QVERIFY returns at once and would leave the limit in place for the tests that
    // follow.
    const std::optional<QString> reason = failureMessage(
        journal::append(players, u"Léa"_s, {entry(1, 1, 17, 26, "2026-03-02T09:17:00+01:00", 5)}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    QVERIFY(reason.has_value());
    QVERIFY2(reason->startsWith(u"Impossible d'écrire dans le journal"_s), qPrintable(*reason));
    QCOMPARE(contentOf(journal::pathFor(players, u"Léa"_s)), before);
}

void TestJournal::appendEndsATornLastLineFirst()
{
    // A disk that filled up in the middle of an append left half a line without its end.
    QTemporaryDir root;
    const QString path = journal::pathFor(root.path(), u"Léa"_s);
    const QByteArray whole = journal::header + "2026-12-17T07:20:00+00:00,1,1,17,12,4\n";
    QVERIFY(QDir().mkpath(root.filePath(u".journal"_s)));
    // The torn line has four fields, one short of the five a series needs. Without a line end
    // added first, the next date would be glued to its last "1" and the new series would be lost
    // with it.
    QVERIFY(writeFile(path, whole + "2026-12-17T07:25:00+00:00,1,1,1"));

    const journal::Entry next = entry(1, 1, 17, 22, "2026-12-17T07:27:43+00:00", 6);
    QCOMPARE(journal::append(root.path(), u"Léa"_s, {next}), std::nullopt);

    // The new line stands alone; the torn one is skipped; the older date stays.
    QCOMPARE(contentOf(path), whole + "2026-12-17T07:25:00+00:00,1,1,1\n" + journal::line(next));
    QVERIFY(sameEntries(journal::read(root.path(), u"Léa"_s).entries,
                        {entry(1, 1, 17, 12, "2026-12-17T07:20:00+00:00", 4), next}));
}

void TestJournal::parseReadsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<journal::Entry>>("entries");

    const journal::Entry a = entry(1, 1, 17, 25, "2026-03-02T09:15:00+01:00");
    const journal::Entry b = entry(2, 1, 22, -3, "2026-03-02T09:17:10+01:00");
    // Each line is 35 characters and a line feed, so lines.first(35) is the first line without its
    // end and lines.mid(36) is the whole second line. Rows below cut at these numbers, which must
    // change if this text does.
    const QByteArray lines = "2026-03-02T09:15:00+01:00,1,1,17,25\n"
                             "2026-03-02T09:17:10+01:00,2,1,22,-3\n";
    QTest::newRow("earlier version, as written")
        << "date,niveau,premier nombre,dernier nombre,points\n" + lines << QList{a, b};
    // Columns past the eighth are ignored. An end word that is not known gives Unknown and seconds
    // that are no number give 0, but the series is kept: only the first five columns decide
    // whether a line counts.
    QTest::newRow("lines of each version, and of a later one with more columns")
        << QByteArray("2026-03-02T09:15:00+01:00,1,1,17,25\n"
                      "2026-03-02T09:17:10+01:00,2,1,22,-3,5\n"
                      "2026-03-02T09:19:00+01:00,2,1,22,21,6,niveau-suivant,40\n"
                      "2026-03-02T09:21:00+01:00,2,1,22,9,7,complete,80,plus tard\n"
                      "2026-03-02T09:23:00+01:00,2,1,22,9,8,inconnue,x\n")
        << QList{a, entry(2, 1, 22, -3, "2026-03-02T09:17:10+01:00", 5),
                 entry(2, 1, 22, 21, "2026-03-02T09:19:00+01:00", 6, SeriesEnd::NextLevel, 40),
                 entry(2, 1, 22, 9, "2026-03-02T09:21:00+01:00", 7, SeriesEnd::Full, 80),
                 entry(2, 1, 22, 9, "2026-03-02T09:23:00+01:00", 8)};
    QTest::newRow("earlier lines, then numbered ones")
        << "date,niveau,premier nombre,dernier nombre,points\n" + lines +
               "2026-03-02T09:19:00+01:00,2,1,22,21,7\n"
        << QList{a, b, entry(2, 1, 22, 21, "2026-03-02T09:19:00+01:00", 7)};
    QTest::newRow("no header, CRLF, no last end")
        << QByteArray("2026-03-02T09:15:00+01:00,1,1,17,25\r\n"
                      "2026-03-02T09:17:10+01:00,2,1,22,-3")
        << QList{a, b};
    QTest::newRow("lone CR ends, blank lines")
        << QByteArray("\r\n2026-03-02T09:15:00+01:00,1,1,17,25\r\r\n\n2026-03-02T09:17:10+01:00,2,"
                      "1,22,-3\r")
        << QList{a, b};
    QTest::newRow("quoted fields, blank line")
        << QByteArray("\"2026-03-02T09:15:00+01:00\",\"1\",1,17,25\n\n" + lines.mid(36) +
                      "\"2026-03-02T09:17:11+01:00\",\"2\"\"\",1,22,-3\n")
        << QList{a, b};
    QTest::newRow("broken lines skipped")
        << journal::header + "garbage\n2026-03-02T09:15:00+01:00,1,x,17,25\n1,2\n" + lines
        << QList{a, b};
    // The line begins with five good fields, and extra columns alone are accepted elsewhere, so it
    // is its length that rules it out. The line after it must still be read.
    QTest::newRow("a line far too long is no journal line")
        << lines.first(35) + QByteArray(100'000, ',') + "\n" + lines.mid(36) << QList{b};
    // Unlike a broken number, a broken date does not cost the series: "hier" and 30 February both
    // leave an empty Moment beside the numbers.
    QTest::newRow("unreadable date leaves the series undated")
        << QByteArray("hier,1,1,17,25\n2026-02-30T09:15:00+01:00,2,1,22,-3\n")
        << QList{journal::Entry{{1, 1, 17, 25, {}}, 0}, journal::Entry{{2, 1, 22, -3, {}}, 0}};
    QTest::newRow("other ISO shapes")
        << QByteArray("2026-03-02T08:15:00Z,1,1,17,25\n2026-03-02T09:17:10.250+01:00,2,1,22,-3\n")
        << QList{journal::Entry{{1, 1, 17, 25, at("2026-03-02T08:15:00Z")}, 0},
                 journal::Entry{{2, 1, 22, -3, at("2026-03-02T09:17:10.250+01:00")}, 0}};
}

void TestJournal::parseReadsWhatItCan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<journal::Entry>, entries);
    QVERIFY(sameEntries(journal::parse(bytes), entries));
}

void TestJournal::readOfMissingJournalIsEmpty()
{
    QTemporaryDir root;
    // Neither a folder without .journal nor a folder that does not exist counts as a problem when
    // reading, whereas append reports the missing folder.
    for (const QString& folder : {root.path(), root.filePath(u"absent"_s)}) {
        const journal::Reading reading = journal::read(folder, u"Léa"_s);
        QVERIFY(reading.entries.isEmpty());
        QCOMPARE(failureMessage(reading.problem), std::nullopt);
    }
}

void TestJournal::oddJournalsNeverHangNorExhaustMemory()
{
    // Anything that can write to a share can leave these where a journal should be.
    QTemporaryDir root;
    const QString journals = root.filePath(u".journal"_s);
    QVERIFY(QDir().mkpath(journals));
    QCOMPARE(::mkfifo(QFile::encodeName(journals + u"/Fifo.csv"_s).constData(), 0644), 0);
    // /dev/zero never reaches an end, so reading it until the end would fill memory.
    QVERIFY(QFile::link(u"/dev/zero"_s, journals + u"/Zero.csv"_s));
    QVERIFY(QDir().mkpath(journals + u"/Folder.csv"_s));

    for (const QString& name : {u"Fifo"_s, u"Zero"_s, u"Folder"_s}) {
        // The first read goes through endsInTime. If it hangs or gives the wrong result, QVERIFY2
        // leaves the test before the direct read below, which has no such guard and is there to
        // get the text of the problem.
        QVERIFY2(endsInTime([&] {
                     const journal::Reading inChild = journal::read(root.path(), name);
                     return inChild.entries.isEmpty() && inChild.problem.has_value();
                 }),
                 qPrintable(name));
        const journal::Reading reading = journal::read(root.path(), name);
        const QString problem = failureMessage(reading.problem).value_or(QString());
        QVERIFY2(problem.startsWith(u"Impossible de lire le journal"_s), qPrintable(problem));
    }
}

void TestJournal::hugeJournalIsReadFromItsEnd()
{
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(u".journal"_s)));
    const journal::Entry last = entry(3, 3, 27, 22, "2026-12-17T08:00:00+01:00", 9);
    QByteArray bytes = journal::header;
    // The commas alone fill the whole read limit, so the file exceeds it by the header and the
    // last line. A read of the last maxReadBytes bytes therefore starts among the commas, and the
    // last line is the only series in it.
    bytes += QByteArray(journal::maxReadBytes, ',');
    bytes += '\n' + journal::line(last);
    QVERIFY(writeFile(journal::pathFor(root.path(), u"Léa"_s), bytes));

    const journal::Reading reading = journal::read(root.path(), u"Léa"_s);
    // Entries and a problem come back together here: a reported problem does not mean that the
    // list is empty, and callers have to look at both.
    QVERIFY(sameEntries(reading.entries, {last}));
    const QString problem = failureMessage(reading.problem).value_or(QString());
    QVERIFY2(problem.contains(u"dépasse 8 Mio"_s), qPrintable(problem));
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
