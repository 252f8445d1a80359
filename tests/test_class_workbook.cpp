// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class exports as spreadsheet files, read back by a real spreadsheet program: the rows of
// the CSV exports, names as text exactly as the children's files have them (never a formula),
// numbers as numbers, dates as dates in the child's clock time, and a sheet named after the
// class under the names spreadsheets take.

#include "core/class/xlsx_export.h"
#include "tests/class_fixture.h"
#include "tests/file_helpers.h"
#include "tests/workbook_reading.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using classrecords::ChildRecord;

namespace {

// The defaults make a series with no date, an unknown end and 0 seconds. The rows expected of such
// a series stop after the points, at seven cells, while 0 seconds with a known end still gives a
// written N:0.
SeriesResult series(int level, int points, const Moment& playedAt = {},
                    SeriesEnd ending = SeriesEnd::Unknown, int seconds = 0)
{
    // The numbers 1 and 17 are the same whatever the level, so a series at level 16 must also come
    // back with N:1 and N:17: the range is taken from the record and not worked out again from the
    // level. The seconds are narrowed to qint16, so a test value must stay within 32767.
    return {level, 1, 17, points, playedAt, ending, qint16(seconds)};
}

// Both folders are read in one call and then merged, so a child with files in both becomes one
// record. The paths hang on classFixture, the same fixture that the expected CSV texts describe.
QList<ChildRecord> fixtureChildren()
{
    return classrecords::mergeByChild(
        classrecords::readFolders({classFixture + u"/poste-a"_s, classFixture + u"/poste-b"_s}));
}

// Writes through `write` to `path` as the class view does, all or nothing; the reason it gave.
QString save(const QString& path, const std::function<QString(QSaveFile&)>& write)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). Leaving this function
    // without a commit drops the temporary file and keeps whatever was at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The writer's own reason comes first: commit() is reached only when that reason is empty, so
    // a half-written workbook does not replace an earlier file. An empty string returned from here
    // means the file is in place.
    const QString problem = write(file);
    if (problem.isEmpty() && !file.commit())
        return file.errorString();
    return problem;
}

// Cells are compared with their type in front: T: for text, N: for a number, D: for a date. An
// empty string stands for a blank cell. The prefix is what tells the text "+1" from the number 1.
const QStringList seriesHeader = {
    u"T:élève"_s,          u"T:série"_s,  u"T:date"_s, u"T:niveau"_s,   u"T:premier nombre"_s,
    u"T:dernier nombre"_s, u"T:points"_s, u"T:fin"_s,  u"T:durée (s)"_s};

} // namespace

// Most tests write a workbook into a temporary folder, have it read back and compare typed cells,
// so they check what a spreadsheet program sees and not the bytes of the file.
class TestClassWorkbook : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and data row, so a machine without the reader
    // reports skips and not failures.
    void init()
    {
        if (!workbookReaderIsInstalled())
            QSKIP("ssconvert (Gnumeric) is not installed");
    }

    // The fixture class: every row and column of the CSV, typed.
    void classOfTwoFolders()
    {
        QTemporaryDir out;
        const QString path = out.filePath(u"classe.xlsx"_s);
        QCOMPARE(save(path,
                      [](QSaveFile& file) {
                          return classexport::writeClassXlsx(fixtureChildren(),
                                                             u"CE1/CE2 de Mme Roy"_s, file);
                      }),
                 QString());
        const ReadWorkbook read = readWorkbook(path);
        // The order of the checks matters: a failed check returns from the test, so the rows are
        // not indexed further down when the reading failed or gave other rows than the CSV.
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.rows, workbookRowsOf(classFixtureCsv));
        QCOMPARE(read.rows.first(), seriesHeader);
        // The literal cells pin the types without going through workbookRowsOf: a quoted name with
        // a comma stays one text cell, the series number is a number and the date is a real date.
        QCOMPARE(read.rows[2].mid(0, 3),
                 (QStringList{u"T:Dupont, \"Zaz\""_s, u"N:2"_s, u"D:2026-03-10 10:05:00"_s}));
        // A slash is not allowed in a sheet name, so the class name given above comes back with a
        // hyphen in its place.
        QCOMPARE(read.sheet, u"CE1-CE2 de Mme Roy"_s);
        // A2 as the first cell that scrolls means that the header in row 1 stays in view.
        QCOMPARE(read.firstScrolledCell, u"A2"_s);
        // Nothing is left beside the file.
        QCOMPARE(entriesOf(out.path()), QStringList{u"classe.xlsx"_s});
    }

    // A name that a spreadsheet would compute stays the text the child's file is called, and
    // every way a series ends has its words.
    void namesStayText()
    {
        // The offset is four hours behind UTC, and the cell expected below still says 10:05:00. A
        // conversion to UTC would give 14:05:00, and one to the machine's zone would vary from
        // place to place.
        const Moment played = Moment::fromIso("2026-03-10T10:05:00-04:00");
        // The records go straight to the writer without mergeByChild, so the rows must follow this
        // order, and the series numbers start again at 1 for each child.
        QList<ChildRecord> children(6);
        children[0].name = u"=1+1"_s;
        // Negative points must stay the number -3, while the name beside them, which also begins
        // with a sign a spreadsheet would compute, must stay text.
        children[0].series = {series(1, 7), series(2, -3, played, SeriesEnd::NextLevel, 12)};
        children[1].name = u"@SUM(1)"_s;
        children[1].series = {series(16, 30, played, SeriesEnd::Full, 80),
                              series(16, 2, {}, SeriesEnd::PreviousLevel, 0)};
        children[2].name = u"-2+3"_s;
        children[2].series = {series(15, 4, {}, SeriesEnd::ChangePlayer, 30),
                              series(15, 21, {}, SeriesEnd::Leaving, 106)};
        children[3].name = u"=HYPERLINK(\"http://x\";\"clic\")"_s;
        children[3].series = {series(3, 12)};
        // The name begins with U+202E, which turns the direction of the text after it. It is
        // expected back unchanged, as is the comma inside the name.
        children[4].name = u"\u202eZoé, Léa"_s;
        children[4].series = {series(1, 5)};
        children[5].name = u"+1"_s;
        children[5].series = {series(1, 6)};

        QTemporaryDir out;
        const QString path = out.filePath(u"classe.xlsx"_s);
        QCOMPARE(save(path,
                      [&children](QSaveFile& file) {
                          return classexport::writeClassXlsx(children, u"CP"_s, file);
                      }),
                 QString());
        const ReadWorkbook read = readWorkbook(path);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        // A blank date in the middle of a row keeps its place as an empty string, so the later
        // cells do not shift. Blank cells at the end are left out, hence rows of seven cells
        // beside rows of nine.
        const QList<QStringList> expected = {
            seriesHeader,
            {u"T:=1+1"_s, u"N:1"_s, {}, u"N:1"_s, u"N:1"_s, u"N:17"_s, u"N:7"_s},
            {u"T:=1+1"_s, u"N:2"_s, u"D:2026-03-10 10:05:00"_s, u"N:2"_s, u"N:1"_s, u"N:17"_s,
             u"N:-3"_s, u"T:niveau suivant"_s, u"N:12"_s},
            {u"T:@SUM(1)"_s, u"N:1"_s, u"D:2026-03-10 10:05:00"_s, u"N:16"_s, u"N:1"_s, u"N:17"_s,
             u"N:30"_s, u"T:complète"_s, u"N:80"_s},
            {u"T:@SUM(1)"_s,
             u"N:2"_s,
             {},
             u"N:16"_s,
             u"N:1"_s,
             u"N:17"_s,
             u"N:2"_s,
             u"T:niveau précédent"_s,
             u"N:0"_s},
            {u"T:-2+3"_s,
             u"N:1"_s,
             {},
             u"N:15"_s,
             u"N:1"_s,
             u"N:17"_s,
             u"N:4"_s,
             u"T:changement de joueur"_s,
             u"N:30"_s},
            {u"T:-2+3"_s,
             u"N:2"_s,
             {},
             u"N:15"_s,
             u"N:1"_s,
             u"N:17"_s,
             u"N:21"_s,
             u"T:Tikomar fermé"_s,
             u"N:106"_s},
            {u"T:=HYPERLINK(\"http://x\";\"clic\")"_s,
             u"N:1"_s,
             {},
             u"N:3"_s,
             u"N:1"_s,
             u"N:17"_s,
             u"N:12"_s},
            {u"T:\u202eZoé, Léa"_s, u"N:1"_s, {}, u"N:1"_s, u"N:1"_s, u"N:17"_s, u"N:5"_s},
            {u"T:+1"_s, u"N:1"_s, {}, u"N:1"_s, u"N:1"_s, u"N:17"_s, u"N:6"_s},
        };
        QCOMPARE(read.rows, expected);
    }

    void mistakesOfTwoFolders()
    {
        QTemporaryDir out;
        const QString path = out.filePath(u"erreurs.xlsx"_s);
        QStringList remarks;
        QCOMPARE(save(path,
                      [&remarks](QSaveFile& file) {
                          // The second callback receives a child's name and a remark. It is kept
                          // apart from the returned reason: a remark would not make save() fail,
                          // so the list is checked on its own below.
                          return classexport::writeMistakesXlsx(
                              fixtureChildren(), u"CE1"_s, file,
                              [&remarks](const QString& name, const QString& remark) {
                                  remarks.append(name + u" : "_s + remark);
                              });
                      }),
                 QString());
        QCOMPARE(remarks, QStringList());
        const ReadWorkbook read = readWorkbook(path);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.rows, workbookRowsOf(classFixtureMistakesCsv));
        // The numbers 12 and 21 have the same two digits in opposite order, which is what the text
        // in the last cell says.
        QCOMPARE(read.rows[1],
                 (QStringList{u"T:Émile"_s, u"D:2026-03-11 10:00:00"_s, u"N:1"_s, u"N:12"_s,
                              u"N:21"_s, u"T:dizaines et unités inversées"_s}));
        QCOMPARE(read.sheet, u"CE1"_s);
        QCOMPARE(read.firstScrolledCell, u"A2"_s);
    }

    // A workbook that cannot be made, or a file that does not take it, gives its reason, and
    // nothing is left beside the file: the caller keeps the earlier file whole.
    void failuresAreTold()
    {
        QTemporaryDir out;
        // A file where the workbook's own folder would go: it cannot be made.
        QVERIFY(writeFile(out.filePath(u"dossier"_s), ""));
        // The path goes through a regular file as if it were a folder. The device is not opened
        // here; the failure must come back as a returned reason that names the folder.
        QFile inside(out.filePath(u"dossier/classe.xlsx"_s));
        const QString unmade = classexport::writeClassXlsx(fixtureChildren(), u"CE1"_s, inside);
        QVERIFY2(unmade.startsWith(u"impossible de préparer le classeur dans « %1 » : "_s.arg(
                     out.filePath(u"dossier"_s))),
                 qPrintable(unmade));

        const QString path = out.filePath(u"classe.xlsx"_s);
        QVERIFY(writeFile(path, "earlier"));
        QFile readOnly(path);
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        // The expected warning has to be announced before the call that causes it. Qt Test also
        // fails the test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ReadOnly device"_s));
        // The device is open for reading alone, so the finished workbook cannot be written to it.
        // save() is not used here, which shows that the writer itself reports the failure and
        // leaves no working file behind.
        QVERIFY(!classexport::writeMistakesXlsx(fixtureChildren(), u"CE1"_s, readOnly,
                                                [](const QString&, const QString&) {})
                     .isEmpty());
        QCOMPARE(contentOf(path), QByteArray("earlier"));
        QCOMPARE(entriesOf(out.path()), (QStringList{u"classe.xlsx"_s, u"dossier"_s}));
    }

    void sheetName_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("sheet");

        QTest::newRow("plain") << u"CE1"_s << u"CE1"_s;
        // Seven signs are replaced one for one by hyphens: / [ ] : * ? and the backslash. Blanks
        // stay, so the last four signs give one hyphen, then a blank, then three hyphens.
        QTest::newRow("forbidden signs") << u"CE1/CE2 [Roy]: *?\\"_s << u"CE1-CE2 -Roy-- ---"_s;
        QTest::newRow("classes joined") << u"CP ; CE1"_s << u"CP ; CE1"_s;
        // The expected name is exactly 31 units long, the most a sheet name may have, and ends in
        // the middle of a word.
        QTest::newRow("too long") << u"Classe de Mme Dupont-Martin, école Jules Ferry"_s
                                  << u"Classe de Mme Dupont-Martin, éc"_s;
        // The first 31 units end with the blank after "classe". That blank goes too, which leaves
        // 30.
        QTest::newRow("cut after a blank")
            << u"Les petits lutins de la classe B et C"_s << u"Les petits lutins de la classe"_s;
        // The text before the first dinosaur takes 28 units and each dinosaur takes two. A cut at
        // 31 would split the second pair, so the name stops at 30.
        QTest::newRow("not inside a character")
            << u"Classe des dinosaures du CP \U0001F995\U0001F995"_s
            << u"Classe des dinosaures du CP \U0001F995"_s;
        QTest::newRow("apostrophes at the ends") << u"'Les lutins'"_s << u"Les lutins"_s;
        QTest::newRow("apostrophe inside") << u"L'école"_s << u"L'école"_s;
        QTest::newRow("line end") << u"CE1\nCE2"_s << u"CE1 CE2"_s;
        // Blanks and apostrophes are both taken off the ends. Nothing remains, so the fallback
        // name is used, as for an empty class name.
        QTest::newRow("nothing left") << u" '' "_s << u"Classe"_s;
        QTest::newRow("empty") << QString() << u"Classe"_s;
    }

    void sheetName()
    {
        QFETCH(QString, className);
        QFETCH(QString, sheet);
        const QString made = classexport::sheetName(className);
        QCOMPARE(made, sheet);
        // Excel counts UTF-16 units, libxlsxwriter characters: both take it.
        QVERIFY(made.size() <= 31);
        QTemporaryDir out;
        // The path goes through encodeName for the file system, while the sheet name below is
        // passed as UTF-8, which libxlsxwriter expects.
        lxw_workbook* book =
            workbook_new(QFile::encodeName(out.filePath(u"essai.xlsx"_s)).constData());
        QVERIFY(book);
        // The verdict is kept in a variable and compared after workbook_close(), which frees the
        // book. Comparing first would leave the book open when the check fails, since QCOMPARE
        // returns.
        const lxw_error valid = workbook_validate_sheet_name(book, made.toUtf8().constData());
        workbook_close(book);
        QCOMPARE(valid, LXW_NO_ERROR);
    }
};

QTEST_GUILESS_MAIN(TestClassWorkbook)
#include "test_class_workbook.moc"
