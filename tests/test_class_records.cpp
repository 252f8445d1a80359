// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class as the teacher sees it, read from the fixture's two classroom machines: one row per
// child in French order, merged by name, dated where the journals agree, with the reason for any
// file that cannot be read; and the exact bytes of the class CSV.

#include "core/class/class_export.h"
#include "core/class/class_records.h"
#include "core/storage/bidi.h"
#include "core/storage/class_settings.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "tests/class_fixture.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#ifdef QT_WIDGETS_LIB
#error "the class records are tested without widgets"
#endif

using namespace classrecords;

namespace {

const QString& fixture = classFixture;
// Variables at namespace scope in one file are initialised from top to bottom, so the fixture's
// reference must be bound before the two paths that are built from it.
const QString postA = fixture + u"/poste-a"_s;
const QString postB = fixture + u"/poste-b"_s;

// Level 1 and the numbers 1 to 17 are the same for each series built here, so two of them can
// differ only by points and date. Without a date text the series gets a default Moment, which
// pointsAndDates shows as points alone.
SeriesResult series(int points, const char* iso = nullptr)
{
    return {1, 1, 17, points, iso ? Moment::fromIso(iso) : Moment()};
}

// A series as "points@date", "points" when undated: enough to compare orders and dates.
QStringList pointsAndDates(const QList<SeriesResult>& list)
{
    // A series of 25 points without a date gives "25"; one of 23 points with a date gives
    // "23@2026-03-02T09:15:00+01:00". A failed comparison then prints texts that can be read at a
    // glance.
    QStringList out;
    for (const SeriesResult& s : list)
        out.append(QString::number(s.points) + (s.playedAt.isValid()
                                                    ? u'@' + QString::fromLatin1(s.playedAt.iso())
                                                    : QString()));
    return out;
}

// What the class table shows for one child, one text per column.
QString rowOf(const ChildRecord& child)
{
    // The lambda is generic because it serves both the whole numbers (level, points) and the mean,
    // which is a double. QString::number writes a mean of 21.0 as "21", so whole means carry no
    // decimals in the expected rows.
    const auto text = [](const auto& value) { return value ? QString::number(*value) : u"-"_s; };
    // The child may have no series, and last() on an empty list is not allowed, hence the test
    // before each use. A last series without a date has to convert to an invalid QDateTime for its
    // column to read "-", as Hugo's row expects.
    const QDateTime lastDate =
        child.series.isEmpty() ? QDateTime() : child.series.last().playedAt.toDateTime();
    // Both branches need a common type: nullopt converts to the optional built from the points. No
    // series thus stays apart from a last series of 0 points.
    const std::optional<int> lastPointsValue =
        child.series.isEmpty() ? std::nullopt : std::optional(child.series.last().points);
    // Keeping just the last part of each folder's path makes the rows independent of where the
    // fixture lies on disk.
    QStringList sources;
    for (const QString& source : child.sources)
        sources.append(QDir(source).dirName());
    // The adaptations shown are those of the first folder in adaptedIn only. The problems come
    // last, so a child without any has a row that ends in a separator and a space, as the expected
    // texts do.
    return QStringList{
        child.name,
        sources.join(u'+'),
        text(child.level),
        QString::number(child.series.size()),
        text(lastPointsValue),
        lastDate.isValid() ? lastDate.toString(Qt::ISODate) : u"-"_s,
        text(bestPoints(child)),
        text(meanOfLast(child, 5)),
        QString::number(interruptedCount(child)),
        child.adaptedIn.isEmpty()
            ? u"-"_s
            : classsettings::adaptationWords(child.adaptedIn.first().second).join(u", "_s),
        child.problems.join(u'|')}
        .join(u" | "_s);
}

} // namespace

// Checks the reading of a class from its smallest step to its largest: one result line, the dating
// of a file by its journal, the merging of several machines, the figures drawn from the series,
// then the re-reading of what changed. Qt Test calls a slot ending in _data first and runs the
// slot of the same name once per row. The tests that write use a temporary folder of their own and
// the shared fixture is only read, so no test relies on one that ran before it.
class TestClassRecords : public QObject {
    Q_OBJECT

private slots:
    void resultLineIsRead_data();
    void resultLineIsRead();
    void journalDatesOnlyTheMatchingLastSeries_data();
    void journalDatesOnlyTheMatchingLastSeries();
    void sourcesInterleaveByDate();
    void fixtureClassTable();
    void fixtureClassCsvBytes();
    void fileThatCannotBeReadIsARowWithItsReason();
    void missingFolderIsToldAndOthersStillRead();
    void trendFigures_data();
    void trendFigures();
    void changesAreReadFileByFile_data();
    void changesAreReadFileByFile();
    void classAnswersAreTalliedAgainWhereTheyChanged();
};

// The numbers are level, first, last and points, in that order. Refused lines carry an empty list,
// which the test does not look at.
void TestClassRecords::resultLineIsRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QList<int>>("numbers");

    QTest::newRow("as written") << QByteArray("Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.")
                                << true << QList{1, 1, 17, 25};
    QTest::newRow("negative and large")
        << QByteArray("Niveau 16 - nombres 1 \xc3\xa0 107 : -12 points.") << true
        << QList{16, 1, 107, -12};
    // The single byte 0xe0 is à in Latin-1 but is not valid UTF-8 before a space. The line must
    // still give its four numbers.
    QTest::newRow("Latin-1 à") << QByteArray("Niveau 2 - nombres 1 \xe0 22 : 9 points.") << true
                               << QList{2, 1, 22, 9};
    // The bytes ef bf bd are U+FFFD in UTF-8, what a program leaves behind when it decodes the à
    // wrongly and saves the file again.
    QTest::newRow("à recoded as the replacement character")
        << QByteArray("Niveau 2 - nombres 1 \xef\xbf\xbd 22 : 9 points.") << true
        << QList{2, 1, 22, 9};
    QTest::newRow("heading") << QByteArray("Tes r\xc3\xa9sultats :") << false << QList<int>();
    QTest::newRow("level line") << QByteArray("3") << false << QList<int>();
    // The match runs to the last byte: one space after the full stop is enough for the line not to
    // count as a result.
    QTest::newRow("trailing space")
        << QByteArray("Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points. ") << false << QList<int>();
    QTest::newRow("other separator")
        << QByteArray("Niveau 1 - nombres 1 a 17 : 25 points.") << false << QList<int>();
    // 0xc3 opens a two-byte sequence, and a space follows where 0xa0 should stand. The whole à,
    // the Latin-1 one and the replacement character are accepted; this cut one is not.
    QTest::newRow("half of a UTF-8 à")
        << QByteArray("Niveau 1 - nombres 1 \xc3 17 : 25 points.") << false << QList<int>();
    QTest::newRow("missing number")
        << QByteArray("Niveau 1 - nombres  \xc3\xa0 17 : 25 points.") << false << QList<int>();
    // The minus sign is accepted before digits, as in the row with -12 points, but not alone.
    QTest::newRow("lone minus") << QByteArray("Niveau - - nombres 1 \xc3\xa0 17 : 25 points.")
                                << false << QList<int>();
    // 99999999999 is above 2147483647, the largest 32-bit int. The line is refused as a whole, not
    // read with a wrapped or capped number.
    QTest::newRow("beyond int") << QByteArray(
                                       "Niveau 1 - nombres 1 \xc3\xa0 17 : 99999999999 points.")
                                << false << QList<int>();
}

void TestClassRecords::resultLineIsRead()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    QFETCH(QList<int>, numbers);
    const auto parsed = playerfile::parseResultLine(line);
    QCOMPARE(parsed.has_value(), read);
    // The inner parentheses keep the commas of the braced list from being taken as separators
    // between the macro's arguments.
    if (parsed)
        QCOMPARE((QList{parsed->level, parsed->first, parsed->last, parsed->points}), numbers);
}

// The rows cover two ways of pairing. Journal lines without a number are paired with the file's
// series from the end backwards, up to the first disagreement; numbered ones go to the series on
// that line, provided the points agree. A series left without a partner must stay undated.
void TestClassRecords::journalDatesOnlyTheMatchingLastSeries_data()
{
    QTest::addColumn<QList<int>>("filePoints");
    QTest::addColumn<QStringList>("journalLines");
    QTest::addColumn<QStringList>("dated");

    // The file's series stand on lines 4, 5, 6... Journal line i is dated 2026-03-0(i+1) at 10:00
    // UTC and reads "points" (an earlier version's line) or "points:line of the file".
    QTest::newRow("journal began later")
        << QList{5, 6, 7, 8} << QStringList{u"7"_s, u"8"_s}
        << QStringList{u"5"_s, u"6"_s, u"7@2026-03-01T10:00:00+00:00"_s,
                       u"8@2026-03-02T10:00:00+00:00"_s};
    // From the end, 8 meets 8 and takes 3 March; then 7 meets 6 and the pairing stops. The 5 and
    // the 6 do appear in the journal, but after a gap nothing shows which series they belong to.
    QTest::newRow("earlier version, one journal line lost: older series stay undated")
        << QList{5, 6, 7, 8} << QStringList{u"5"_s, u"6"_s, u"8"_s}
        << QStringList{u"5"_s, u"6"_s, u"7"_s, u"8@2026-03-03T10:00:00+00:00"_s};
    // The last journal line reads 7 and the last series 6, so the pairing fails at its first step,
    // although 5 and 6 stand in both.
    QTest::newRow("file restored from a backup: no date is guessed")
        << QList{5, 6} << QStringList{u"5"_s, u"6"_s, u"7"_s} << QStringList{u"5"_s, u"6"_s};
    // The file's two series pair with the third and fourth journal lines, hence 3 and 4 March; the
    // two older lines are left over and do no harm.
    QTest::newRow("journal longer at its start")
        << QList{6, 7} << QStringList{u"1"_s, u"2"_s, u"6"_s, u"7"_s}
        << QStringList{u"6@2026-03-03T10:00:00+00:00"_s, u"7@2026-03-04T10:00:00+00:00"_s};
    QTest::newRow("no journal") << QList{5} << QStringList() << QStringList{u"5"_s};

    QTest::newRow("one numbered line lost: only its series is undated")
        << QList{5, 6, 7, 8} << QStringList{u"5:4"_s, u"6:5"_s, u"8:7"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"6@2026-03-02T10:00:00+00:00"_s, u"7"_s,
                       u"8@2026-03-03T10:00:00+00:00"_s};
    QTest::newRow("equal results never take one another's date")
        << QList{5, 5, 5} << QStringList{u"5:4"_s, u"5:6"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"5"_s, u"5@2026-03-02T10:00:00+00:00"_s};
    QTest::newRow("a series that never reached the file gives way to the next on its line")
        << QList{5, 9} << QStringList{u"5:4"_s, u"7:5"_s, u"9:5"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"9@2026-03-03T10:00:00+00:00"_s};
    // A machine that stood still past its lock's bound dated its series before it found the
    // lock taken over: its line comes after the line of the series really there.
    QTest::newRow("a later line for a series that never reached the file dates nothing")
        << QList{5, 9} << QStringList{u"5:4"_s, u"9:5"_s, u"7:5"_s, u"7:6"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"9@2026-03-02T10:00:00+00:00"_s};
    QTest::newRow("the same series written again: the latest line wins")
        << QList{5, 7} << QStringList{u"5:4"_s, u"7:5"_s, u"7:5"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"7@2026-03-03T10:00:00+00:00"_s};
    QTest::newRow("file changed by hand: a line that disagrees dates nothing")
        << QList{5, 6} << QStringList{u"5:4"_s, u"9:5"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"6"_s};
    QTest::newRow("earlier version's lines, then numbered ones")
        << QList{5, 6, 7, 8} << QStringList{u"5"_s, u"6"_s, u"7:6"_s, u"8:7"_s}
        << QStringList{u"5@2026-03-01T10:00:00+00:00"_s, u"6@2026-03-02T10:00:00+00:00"_s,
                       u"7@2026-03-03T10:00:00+00:00"_s, u"8@2026-03-04T10:00:00+00:00"_s};
}

void TestClassRecords::journalDatesOnlyTheMatchingLastSeries()
{
    QFETCH(QList<int>, filePoints);
    QFETCH(QStringList, journalLines);
    QFETCH(QStringList, dated);

    QList<NumberedSeries> file;
    for (int points : filePoints)
        file.append({series(points), int(file.size()) + 4});
    QList<journal::Entry> journal;
    for (qsizetype i = 0; i < journalLines.size(); ++i) {
        const QStringList pointsAndLine = journalLines[i].split(u':');
        journal.append(
            {{1, 1, 17, pointsAndLine[0].toInt(),
              Moment::fromDateTime(QDateTime(QDate(2026, 3, int(i) + 1), QTime(10, 0), Qt::UTC))},
             pointsAndLine.value(1).toInt()});
    }
    // The dates are written into the list passed in, so the series are taken out of it only after
    // this call.
    dateFromJournal(file, journal);
    QList<SeriesResult> result;
    for (const NumberedSeries& numbered : file)
        result.append(numbered.series);
    QCOMPARE(pointsAndDates(result), dated);
}

void TestClassRecords::sourcesInterleaveByDate()
{
    const QList<SeriesResult> machineA = {series(1), series(2, "2026-03-02T09:00:00+01:00"),
                                          series(3, "2026-03-09T09:00:00+01:00")};
    const QList<SeriesResult> machineB = {series(10), series(20, "2026-03-01T09:00:00+01:00"),
                                          series(30, "2026-03-05T09:00:00+01:00")};
    // The undated series come first, machine A's 1 before machine B's 10, since nothing places
    // them in time. The dated ones then alternate between the machines: 1, 2, 5 and 9 March.
    QCOMPARE(pointsAndDates(mergeSeries({machineA, machineB})),
             (QStringList{u"1"_s, u"10"_s, u"20@2026-03-01T09:00:00+01:00"_s,
                          u"2@2026-03-02T09:00:00+01:00"_s, u"30@2026-03-05T09:00:00+01:00"_s,
                          u"3@2026-03-09T09:00:00+01:00"_s}));
    // Merging a single machine must change neither the order nor the dates.
    QCOMPARE(pointsAndDates(mergeSeries({machineA})), pointsAndDates(machineA));
}

void TestClassRecords::fixtureClassTable()
{
    // The readings come back in the order of the paths asked for, which the checks by index below
    // rely on.
    const QList<FolderReading> folders = readFolders({postA, postB});
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders[0].problem, QString());
    QCOMPARE(folders[1].problem, QString());

    QStringList rows;
    for (const ChildRecord& child : mergeByChild(folders))
        rows.append(rowOf(child));
    // French order: case and accents come after the letters. The reserved temporary file, the
    // old subfolder and the journal folder are nobody.
    // Émile's second series, stopped after 15 s, counts apart: his best and mean are those of
    // his one full series. His class settings give him extra time and larger print.
    const QStringList expected = {
        u"anne | poste-b | 1 | 0 | - | - | - | - | 0 | - | "_s,
        u"Dupont, \"Zaz\" | poste-a | 1 | 2 | 15 | 2026-03-10T10:05:00+01:00 | 15 | 11 | 0 | - | "_s,
        u"Émile | poste-b | 2 | 2 | 9 | 2026-03-11T10:03:10+01:00 | 22 | 22 | 1 | "
        u"tiers-temps, gros caractères | "_s,
        u"Hugo | poste-a | - | 1 | 8 | - | 8 | 8 | 0 | - | Niveau illisible à la ligne 2 : « %1 »"_s
            .arg(bidi::isolated(u"abc"_s)),
        u"Léa | poste-a+poste-b | 4 | 4 | 12 | 2026-03-09T09:20:30+01:00 | 25 | 21 | 0 | - | "_s,
        u"Noé | poste-a | 20 | 1 | 30 | - | 30 | 30 | 0 | - | "_s,
    };
    // Some rows can be checked by hand. Dupont's mean of 11 with a last series of 15 means the
    // other one scored 7. Léa's 21 is (25 + 23 + 24 + 12) / 4, over both machines. Hugo's level
    // cannot be read, yet his series of 8 points still counts: one bad line does not discard the
    // rest of the file.
    QCOMPARE(rows, expected);
    // The first machine's settings must equal the default ones, with no problem raised; only the
    // second one locks the level commands and adapts anything.
    QCOMPARE(folders[0].settings, classsettings::Settings());
    QCOMPARE(folders[1].settings.levelCommandsLocked, true);
    QCOMPARE(folders[1].settings.adaptations.keys(), QStringList{u"Émile"_s});
    QCOMPARE(folders[1].settingsProblem, QString());

    // Index 2 is Émile's place in the expected rows above; a child added to the fixture before him
    // would shift it.
    const ChildRecord emile = mergeByChild(folders)[2];
    QCOMPARE(emile.series[0].ending, SeriesEnd::Full);
    QCOMPARE(emile.series[0].seconds, 107);
    QCOMPARE(emile.series[1].ending, SeriesEnd::Leaving);
    QCOMPARE(emile.series[1].seconds, 15);
    QVERIFY(emile.series[1].isInterrupted());

    // Léa's series from both machines, in the order she played them.
    const ChildRecord lea = mergeByChild(folders)[4];
    // The undated 25 leads, as in any merge, and the three others follow by date.
    QCOMPARE(pointsAndDates(lea.series),
             (QStringList{u"25"_s, u"23@2026-03-02T09:15:00+01:00"_s,
                          u"24@2026-03-05T14:00:00+01:00"_s, u"12@2026-03-09T09:20:30+01:00"_s}));
    // Each series keeps the level it was played at, here 3, while the child's own level in the
    // table is 4.
    QCOMPARE(lea.series[2].level, 3);
}

void TestClassRecords::fixtureClassCsvBytes()
{
    const QList<ChildRecord> children = mergeByChild(readFolders({postA, postB}));
    // The same children are written in both dialects and compared whole, so a changed separator,
    // line end or quote fails the test.
    QCOMPARE(classexport::classCsv(children, csv::Dialect::Standard), classFixtureCsv);
    QCOMPARE(classexport::classCsv(children, csv::Dialect::FrenchSpreadsheet),
             classFixtureFrenchCsv);
    // The columns do not depend on the folders: one machine alone gives the same header.
    const QByteArray header = classFixtureCsv.left(classFixtureCsv.indexOf('\n') + 1);
    // The header is cut just after its newline, so the check also proves that Émile's line comes
    // directly next. Anne sorts before him but has no series, and so takes no line here.
    QVERIFY(
        classexport::classCsv(mergeByChild(readFolders({postB})), csv::Dialect::Standard)
            .startsWith(header + "Émile,1,2026-03-11T10:00:00+01:00,1,1,17,22,complète,107\r\n"));
}

void TestClassRecords::fileThatCannotBeReadIsARowWithItsReason()
{
    QTemporaryDir root;
    // The link's target is never created, so the reading fails even for root, whom file
    // permissions would not stop.
    QVERIFY(QFile::link(root.filePath(u"nowhere"_s), root.filePath(u"Paul"_s)));
    // This file opens without trouble but has no second line, so its reason quotes an empty level.
    QFile empty(root.filePath(u"Zoé"_s));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A player's head, then more lines than a player file may have: no series is read from it.
    QFile lineEnds(root.filePath(u"Tom"_s));
    QVERIFY(lineEnds.open(QIODevice::WriteOnly));
    // The newlines alone reach the limit and the head brings the total above it. The valid result
    // at the very end would show up as a series if the file were read in spite of its length.
    lineEnds.write(golden::registeredAt(2) + QByteArray(playerfile::maxLines, '\n') +
                   "Niveau 2 - nombres 1 \xc3\xa0 22 : 9 points.");
    // Closing flushes what QFile still holds in memory, so that the reading below sees the whole
    // file.
    lineEnds.close();
    // A program chosen as a player: its level line is bytes no table can show.
    const QByteArray program = QByteArrayLiteral("\x7f"
                                                 "ELF\x02\x01\x01\x00\x00\n\x03\x00>\x00");
    QVERIFY(writeFile(root.filePath(u"Yann"_s), program + QByteArray(3000, '\x90')));

    const QList<ChildRecord> children = mergeByChild(readFolders({root.path()}));
    QCOMPARE(children.size(), 4);
    QCOMPARE(children[0].name, u"Paul"_s);
    QCOMPARE(children[0].level, std::nullopt);
    QCOMPARE(children[0].problems.size(), 1);
    // Only the start of the message is compared; the cause that follows it is left open.
    QVERIFY2(children[0].problems[0].startsWith(u"Impossible de lire le fichier"_s),
             qPrintable(children[0].problems[0]));
    QCOMPARE(children[1].name, u"Tom"_s);
    QCOMPARE(children[1].level, std::nullopt);
    QVERIFY(children[1].series.isEmpty());
    QCOMPARE(
        children[1].problems,
        QStringList{u"Impossible de lire le fichier « %1 » : il a plus de 500\u202f000 lignes "
                    u"et ne peut pas être le fichier d'un joueur."_s.arg(root.filePath(u"Tom"_s))});
    QCOMPARE(children[2].name, u"Yann"_s);
    // The quoted level is cut to 40 characters: four for the bytes 03, 00, > and 00, with control
    // bytes shown as visible symbols, then 36 replacement characters, and an ellipsis for the
    // rest.
    QCOMPARE(children[2].problems, QStringList{u"Niveau illisible à la ligne 2 : « %1 »"_s.arg(
                                       bidi::isolated(u"␃␀>␀"_s + QString(36, u'�') + u'…'))});
    QCOMPARE(children[3].name, u"Zoé"_s);
    QCOMPARE(children[3].problems,
             QStringList{u"Niveau illisible à la ligne 2 : « %1 »"_s.arg(bidi::isolated(u""))});
}

void TestClassRecords::missingFolderIsToldAndOthersStillRead()
{
    const QString missing = fixture + u"/poste-z"_s;
    const QList<FolderReading> folders = readFolders({missing, postB});
    // The missing folder keeps its place in the list, with a problem and no players, so the second
    // reading still belongs to the second path.
    QCOMPARE(folders[0].problem, u"Le dossier « %1 » n'existe pas."_s.arg(missing));
    QCOMPARE(folders[1].players.size(), 3);
    QCOMPARE(mergeByChild(folders).size(), 3);
}

// Best, mean and last three leave out the interrupted series; the slope is taken over the points
// exactly as listed. It is the least-squares slope with the series numbered 0, 1, 2 and so on.
void TestClassRecords::trendFigures_data()
{
    QTest::addColumn<QList<int>>("points");
    // The series stopped before their end, counted from 0.
    QTest::addColumn<QList<int>>("interrupted");
    QTest::addColumn<std::optional<int>>("best");
    // Qt Test requires a row's value to have exactly its column's type. The means are therefore
    // written 12.0 and not 12, which would make an optional of int.
    QTest::addColumn<std::optional<double>>("meanOfFive");
    QTest::addColumn<QList<int>>("lastThree");
    QTest::addColumn<double>("slope");

    // With one series the least-squares formula divides zero by zero; the slope expected is 0.
    QTest::newRow("one series") << QList{12} << QList<int>() << std::optional(12)
                                << std::optional(12.0) << QList{12} << 0.0;
    QTest::newRow("rising by two") << QList{10, 12, 14} << QList<int>() << std::optional(14)
                                   << std::optional(12.0) << QList{10, 12, 14} << 2.0;
    QTest::newRow("falling") << QList{9, 6, 3} << QList<int>() << std::optional(9)
                             << std::optional(6.0) << QList{9, 6, 3} << -3.0;
    // The mean covers 1 to 5, which gives 3, while the best still reaches back to the 40. For the
    // slope the deviations give -82.5 / 17.5, which is -33 / 7.
    QTest::newRow("last five only") << QList{40, 1, 2, 3, 4, 5} << QList<int>() << std::optional(40)
                                    << std::optional(3.0) << QList{3, 4, 5} << -33.0 / 7.0;
    // Without the 30 and the 2, the series left are 10, 12 and 14: best 14, mean 12. The slope
    // does include them: -20 / 10 = -2.
    QTest::newRow("an interrupted series counts apart")
        << QList{10, 30, 12, 2, 14} << QList{1, 3} << std::optional(14) << std::optional(12.0)
        << QList{10, 12, 14} << -2.0;
    // The last five played are 7, 8, 9, 1, 1, but the last five full ones are 5 to 9, with a mean
    // of 7. The slope over all seven is -20 / 28, which is -5 / 7.
    QTest::newRow("the mean reaches back over interrupted series")
        << QList{5, 6, 7, 8, 9, 1, 1} << QList{5, 6} << std::optional(9) << std::optional(7.0)
        << QList{7, 8, 9} << -5.0 / 7.0;
    // With no full series there is no best and no mean, rather than a 0 that would read as a
    // score; the slope over 3 and 4 is still 1.
    QTest::newRow("interrupted only") << QList{3, 4} << QList{0, 1} << std::optional<int>()
                                      << std::optional<double>() << QList<int>() << 1.0;
}

void TestClassRecords::trendFigures()
{
    QFETCH(QList<int>, points);
    QFETCH(QList<int>, interrupted);
    QFETCH(std::optional<int>, best);
    QFETCH(std::optional<double>, meanOfFive);
    QFETCH(QList<int>, lastThree);
    QFETCH(double, slope);
    ChildRecord child;
    // Series not listed as interrupted are marked Unknown at even positions and Full at odd ones,
    // so the figures are right only if both kinds are counted alike.
    for (qsizetype i = 0; i < points.size(); ++i) {
        SeriesResult played = series(points[i]);
        // Journals of earlier versions do not say how a series ended: such a series is full.
        played.ending = interrupted.contains(i) ? SeriesEnd::NextLevel
                        : i % 2 == 0            ? SeriesEnd::Unknown
                                                : SeriesEnd::Full;
        child.series.append(played);
    }
    QCOMPARE(bestPoints(child), best);
    QCOMPARE(meanOfLast(child, 5), meanOfFive);
    QCOMPARE(lastPoints(child, 3), lastThree);
    // The local variable slope hides the function of that name, hence the qualified call.
    QCOMPARE(classrecords::slope(points), slope);
    QCOMPARE(interruptedCount(child), interrupted.size());
}

// How a players' folder changes while the class view follows it.
enum class Change {
    Nothing,
    SeriesRecorded,
    JournalDated,
    AnswersKept,
    // Name, size and bytes are the same as before, so comparing contents would find nothing; the
    // file must still be read again.
    FileReplacedAlike,
    ChildRegistered,
    ChildRetired,
    // No player's file changes here, yet the look must report a change, since the settings belong
    // to the folder's reading.
    SettingsSaved,
};

namespace {

// Append mode creates a file that does not exist yet, but not its folder, which the caller makes
// first. The file is flushed and closed as the function returns, before the caller reads it back.
bool appendTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace

void TestClassRecords::changesAreReadFileByFile_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("names");     // afterwards
    QTest::addColumn<QStringList>("readAgain"); // the players read again
    QTest::addColumn<int>("leasSeries");
    // The names stay empty because the test stops before comparing them when no change is
    // reported.
    QTest::newRow("nothing") << Change::Nothing << QStringList() << QStringList() << 1;
    QTest::newRow("a series recorded")
        << Change::SeriesRecorded << QStringList{u"Hugo"_s, u"Léa"_s} << QStringList{u"Léa"_s} << 2;
    // The player's own file is untouched: a change in the journal alone has Léa read again, with
    // the same number of series.
    QTest::newRow("a journal line")
        << Change::JournalDated << QStringList{u"Hugo"_s, u"Léa"_s} << QStringList{u"Léa"_s} << 1;
    QTest::newRow("answers kept") << Change::AnswersKept << QStringList{u"Hugo"_s, u"Léa"_s}
                                  << QStringList{u"Léa"_s} << 1;
    QTest::newRow("the same bytes renamed into place")
        << Change::FileReplacedAlike << QStringList{u"Hugo"_s, u"Léa"_s} << QStringList{u"Léa"_s}
        << 1;
    QTest::newRow("a child registered")
        << Change::ChildRegistered << QStringList{u"Hugo"_s, u"Léa"_s, u"Noé"_s}
        << QStringList{u"Noé"_s} << 1;
    // A child who is gone leaves the list without causing the others to be read.
    QTest::newRow("a child retired")
        << Change::ChildRetired << QStringList{u"Léa"_s} << QStringList() << 1;
    QTest::newRow("the settings saved")
        << Change::SettingsSaved << QStringList{u"Hugo"_s, u"Léa"_s} << QStringList() << 1;
}

// Each file is judged by its stamp: only what changed is read again, the rest is kept as it was
// read, and a look that finds nothing changed says so.
void TestClassRecords::changesAreReadFileByFile()
{
    QFETCH(Change, change);
    QFETCH(QStringList, names);
    QFETCH(QStringList, readAgain);
    QFETCH(int, leasSeries);
    QTemporaryDir root;
    // The final slash is needed, since names are appended straight to this path.
    const QString folder = root.path() + u'/';
    const QString lea = folder + u"Léa"_s;
    const auto result = [](int points) {
        return playerfile::resultLine(1, 1, 17, points).toUtf8() + '\n';
    };
    const QByteArray leasFile = golden::recordedHead(2) + result(12);
    QVERIFY(writeFile(lea, leasFile));
    QVERIFY(writeFile(folder + u"Hugo"_s, golden::registeredFile));
    const QString answers = mistakes::pathFor(folder, u"Léa"_s);
    QVERIFY(QDir().mkpath(QFileInfo(answers).path()));
    QVERIFY(writeFile(answers, mistakes::lines({Moment::now(), 1, {{1, 7, 17, 3}}, {12}})));
    const QList<FolderReading> before = readFolders({folder});
    QCOMPARE(before.value(0).players.size(), 2);

    switch (change) {
    case Change::Nothing:
        break;
    case Change::SeriesRecorded:
        QVERIFY(appendTo(lea, result(14)));
        break;
    case Change::JournalDated:
        QVERIFY(QDir().mkpath(QFileInfo(journal::pathFor(folder, u"Léa"_s)).path()));
        QVERIFY(writeFile(journal::pathFor(folder, u"Léa"_s),
                          journal::header + journal::line({{1, 1, 17, 12, Moment::now()}, 4})));
        break;
    case Change::AnswersKept:
        QVERIFY(appendTo(answers, mistakes::lines({Moment::now(), 1, {}, {9, 8}})));
        break;
    case Change::FileReplacedAlike:
        // The copy is written while the first file still exists, so the two cannot share an inode.
        // The first is then removed because QFile::rename refuses to replace an existing file.
        QVERIFY(writeFile(folder + u".copie"_s, leasFile));
        QVERIFY(QFile::remove(lea));
        QVERIFY(QFile::rename(folder + u".copie"_s, lea));
        break;
    case Change::ChildRegistered:
        QVERIFY(writeFile(folder + u"Noé"_s, golden::registeredFile));
        break;
    case Change::ChildRetired:
        QVERIFY(QFile::remove(folder + u"Hugo"_s));
        break;
    case Change::SettingsSaved:
        QVERIFY(writeFile(classsettings::pathIn(folder), "tiers-temps=Hugo\n"));
        break;
    }

    const std::optional<QList<FolderReading>> after = readChanges(before);
    // An empty optional means that nothing changed; any other outcome must give a full list of
    // readings.
    QCOMPARE(after.has_value(), change != Change::Nothing);
    if (!after)
        return;
    QCOMPARE(after->value(0).settings.adaptations.contains(u"Hugo"_s),
             change == Change::SettingsSaved);
    QStringList shown;
    QStringList read;
    for (const PlayerReading& player : after->value(0).players) {
        shown.append(player.name);
        // A player kept shares the series list read before; one read again has a list of its own.
        const auto earlier =
            std::ranges::find(before[0].players, player.name, &PlayerReading::name);
        // The end test must come first, as a newly registered child has no earlier reading to look
        // into. Comparing addresses works because the earlier readings are still alive, so their
        // memory cannot have been given to a new list; constData also never makes a shared list
        // copy itself.
        if (earlier == before[0].players.end() ||
            earlier->series.constData() != player.series.constData())
            read.append(player.name);
        if (player.name == u"Léa"_s)
            QCOMPARE(player.series.size(), leasSeries);
    }
    // The names are sorted so that the test does not depend on the order of the reading. The list
    // of players read again needs no sorting, as each row expects one name at most.
    shown.sort();
    QCOMPARE(shown, names);
    QCOMPARE(read, readAgain);
    // What was read again is now what the next look compares with.
    QVERIFY(!readChanges(*after));
}

// The class's answers are tallied per file: a file that changed is read again, the others keep
// their tally, and the summary adds them up.
void TestClassRecords::classAnswersAreTalliedAgainWhereTheyChanged()
{
    QTemporaryDir root;
    const QString folder = root.path() + u'/';
    // Each call adds one series to the end of the child's file, so the second call for Léa below
    // extends her answers instead of replacing them.
    const auto keep = [&folder](const QString& name, const mistakes::SeriesAnswers& series) {
        const QString path = mistakes::pathFor(folder, name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(appendTo(path, mistakes::lines(series)));
    };
    const Moment now = Moment::now();
    keep(u"Léa"_s, {now, 1, {{1, 7, 8, 3}}, {12}});
    keep(u"Hugo"_s, {now, 1, {{1, 7, 17, 3}, {1, 12, 21, 9}}, {}});
    // The records are filled by hand: a name and a source folder are enough to find the answers,
    // and no player file exists here.
    QList<ChildRecord> children(2);
    children[0].name = u"Hugo"_s;
    children[1].name = u"Léa"_s;
    for (ChildRecord& child : children)
        child.sources = {folder};

    // The default Moment sets no start to the period. Léa brings one wrong and one right answer,
    // Hugo two wrong ones: 3 wrong and 1 right in all.
    const ClassAnswers first = tallyAnswers(children, {});
    QCOMPARE(first.summary().wrong, 3);
    QCOMPARE(first.summary().right, 1);
    // The 7 was misread once by each child and the 12 once by Hugo, so the 7 leads with 2.
    QCOMPARE(first.summary().mostMisread.value(0), std::pair(7, 2));

    keep(u"Léa"_s, {now, 1, {{1, 12, 13, 5}}, {10, 11}});
    // The earlier tallies are passed in so that unchanged files need no new reading. Léa's new
    // series adds one wrong and two right answers: 3 + 1 = 4 and 1 + 2 = 3.
    const ClassAnswers second = tallyAnswers(children, {}, first);
    QCOMPARE(second.summary().wrong, 4);
    QCOMPARE(second.summary().right, 3);
    // Hugo's file did not change: its tally is the one kept.
    const QString hugos = mistakes::pathFor(folder, u"Hugo"_s);
    QCOMPARE(second.byPath[hugos].tally.misread.constBegin().key(),
             first.byPath[hugos].tally.misread.constBegin().key());
    // Another period reads every file again.
    const Moment tomorrow{now.toSecsSinceEpoch() + 24 * 3600, now.offsetFromUtc()};
    // All the answers are dated today, before the period begins, so the count falls to 0. Reusing
    // the tallies of the earlier period would give 4.
    QCOMPARE(tallyAnswers(children, tomorrow, second).summary().wrong, 0);
}

// This main starts a QCoreApplication, so the test runs without a display. The moc output is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestClassRecords)
#include "test_class_records.moc"
