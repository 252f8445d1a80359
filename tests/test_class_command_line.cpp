// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built tikomar-classe run as a script would run it: --csv writes the class to standard
// output without a display, tells unreadable files on standard error, and never writes a file
// but the spreadsheet file that --xlsx is given.

#include "tests/class_fixture.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/machine_setup.h"
#include "tests/workbook_reading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts the built program as a separate process and judges it by its exit code, standard output
// and standard error, which run() collects. Expected CSV bytes come from the class fixture, which
// the cases only read, and fingerprint() hashes a folder before and after a run to show that it
// did not change. Cases that need files of their own build them in a temporary folder that is
// removed when the case ends. The cases therefore do not depend on one another's order.
const QString program = QStringLiteral(TIKOMAR_CLASSE);
// A shorter name for the shared object, not a copy of it.
const QString& fixture = classFixture;

// The exit code starts at -1 so that a run that failed to start, hung or crashed matches none of
// the codes 0, 1 and 2 that the cases expect.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program without any display, as from a cron job; on `machine` when given.
Run run(const QStringList& arguments, const QString& workingFolder = QDir::currentPath(),
        const MachineSetup* machine = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    // A platform plugin inherited from the test's own environment, such as offscreen, would let a
    // program that wrongly opens a window pass as one that needs no display.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    // Applied after the removals, on top of the cleaned environment, and before the environment is
    // handed to the process, which takes its own copy.
    if (machine)
        machine->applyTo(environment);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // The arguments go as a list, without a shell, so spaces, quotes and accents in paths reach
    // the program unchanged.
    process.start(program, arguments);
    // The wait also returns false when the program could not be started. After 30 seconds a hung
    // run is given up, and the QProcess destructor then kills it.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read once the process has ended, so they are complete.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Names and bytes of every file under `folder`: proof that nothing was written.
QByteArray fingerprint(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList paths;
    // Hidden entries count too, since a class keeps its settings in a file whose name starts with
    // a dot. Folders are listed as well, so a newly created empty folder changes the hash.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // QDirIterator promises no order, and the hash depends on it: without sorting, an unchanged
    // folder could give two different results.
    paths.sort();
    for (const QString& path : paths) {
        hash.addData(path.toUtf8());
        QFile file(path);
        // A folder cannot be opened for reading as a file, so it contributes its path alone.
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

} // namespace

class TestClassCommandLine : public QObject {
    Q_OBJECT

private slots:
    void csvOfTwoFoldersWithoutDisplay()
    {
        const QByteArray before = fingerprint(fixture);
        // The second folder is given with a trailing slash, which must make no difference to the
        // export.
        const Run result = run({u"--csv"_s, fixture + u"/poste-a"_s, fixture + u"/poste-b/"_s});
        // An unreadable level in one player's file does not fail the run: the export is still
        // written, and the remark goes to standard error so that it cannot mix with the CSV.
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, classFixtureCsv);
        // The value quoted from the file stands between isolating controls, so that right-to-left
        // text in it could not reorder the rest of the message.
        QCOMPARE(result.err, QByteArray("tikomar-classe : Hugo : Niveau illisible à la ligne 2 : "
                                        "« \u2068abc\u2069 »\n"));
        QCOMPARE(fingerprint(fixture), before);
    }

    void mistakesOfTwoFoldersWithoutDisplay()
    {
        const Run result =
            run({u"--erreurs-csv"_s, fixture + u"/poste-a"_s, fixture + u"/poste-b"_s});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, classFixtureMistakesCsv);
    }

    void spreadsheetFileOfTwoFoldersWithoutDisplay_data()
    {
        // The csv column holds the same bytes that the standard output cases expect, so the two
        // formats are held to the same rows.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("told");

        QTest::newRow("series") << u"--xlsx"_s << classFixtureCsv
                                << QByteArray("tikomar-classe : Hugo : Niveau illisible à la "
                                              "ligne 2 : « \u2068abc\u2069 »\n");
        // Hugo's unreadable level matters to the list of series only: the export of mistakes must
        // say nothing about it.
        QTest::newRow("mistakes") << u"--erreurs-xlsx"_s << classFixtureMistakesCsv << QByteArray();
    }

    // The rows of the CSV, in a file named as the working folder has it.
    void spreadsheetFileOfTwoFoldersWithoutDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, told);
        // The workbook is read back with an outside tool. Where that is absent the case is
        // reported as skipped, before the program is run.
        if (!workbookReaderIsInstalled())
            QSKIP("ssconvert (Gnumeric) is not installed");
        QTemporaryDir work;
        const QByteArray before = fingerprint(fixture);
        // The file name is relative, so it must resolve against the working folder given to the
        // process, not against the test's own.
        const Run result =
            run({option, u"classe.xlsx"_s, fixture + u"/poste-a"_s, fixture + u"/poste-b/"_s},
                work.path());
        QCOMPARE(result.exitCode, 0);
        // The rows go to the file, so standard output must stay empty.
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.err, told);
        QCOMPARE(fingerprint(fixture), before);
        // Exactly one entry may remain: a temporary file left beside the workbook would show up
        // here.
        QCOMPARE(entriesOf(work.path()), QStringList{u"classe.xlsx"_s});
        const ReadWorkbook read = readWorkbook(work.filePath(u"classe.xlsx"_s));
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.rows, workbookRowsOf(csv));
        // The sheet is named after the last part of each folder's path, which must also work for
        // "poste-b/" with its trailing slash.
        QCOMPARE(read.sheet, u"poste-a ; poste-b"_s);
    }

    // A folder that cannot be read writes nothing; a file that cannot be written is named with
    // the reason, and an earlier file of that name stays as it was.
    void spreadsheetFileFailures()
    {
        QTemporaryDir work;
        // An earlier file with recognisable content: an export that opened its target before
        // checking the folders would empty or replace it.
        QVERIFY(writeFile(work.filePath(u"classe.xlsx"_s), "earlier"));
        // The second folder is readable, yet the missing first one must stop the whole export
        // rather than produce half a class.
        const Run missing =
            run({u"--xlsx"_s, u"classe.xlsx"_s, u"absent"_s, fixture + u"/poste-b"_s}, work.path());
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(QString::fromUtf8(missing.err),
                 u"tikomar-classe : Le dossier « %1 » n'existe pas.\n"_s.arg(
                     QDir(work.path()).filePath(u"absent"_s)));
        QCOMPARE(entriesOf(work.path()), QStringList{u"classe.xlsx"_s});
        QCOMPARE(contentOf(work.filePath(u"classe.xlsx"_s)), QByteArray("earlier"));

        // The target's parent folder does not exist, so saving fails whatever rights the account
        // running the tests has.
        const Run unwritable = run({u"--erreurs-xlsx"_s, work.filePath(u"absent/erreurs.xlsx"_s),
                                    fixture + u"/poste-b"_s});
        QCOMPARE(unwritable.exitCode, 1);
        QCOMPARE(unwritable.out, QByteArray());
        // Only the beginning is compared; the reason that follows the colon is left open.
        QVERIFY2(unwritable.err.startsWith(u"tikomar-classe : impossible d'enregistrer « %1 » : "_s
                                               .arg(work.filePath(u"absent/erreurs.xlsx"_s))
                                               .toUtf8()),
                 unwritable.err.constData());
        // The failed save must not have created the folder "absent" either.
        QCOMPARE(entriesOf(work.path()), QStringList{u"classe.xlsx"_s});
    }

    void csvReadsThePlayersFolderOfTheWorkingFolder()
    {
        QTemporaryDir work;
        // QFile::copy does not create missing folders, so the path has to exist first.
        QVERIFY(QDir().mkpath(work.filePath(u"Eleves/TALUG1"_s)));
        QVERIFY(QFile::copy(fixture + u"/poste-b/anne"_s, work.filePath(u"Eleves/TALUG1/anne"_s)));
        QVERIFY(
            QFile::copy(fixture + u"/poste-b/Émile"_s, work.filePath(u"Eleves/TALUG1/Émile"_s)));
        // No folder is given, so the program must find Eleves/TALUG1 under its working folder.
        const Run result = run({u"--csv"_s}, work.path());
        QCOMPARE(result.exitCode, 0);
        // The file anne adds no row because it holds no series to list. Émile's series have no
        // date, end or duration: those fields stay empty but keep their commas, so each row still
        // has nine columns.
        QCOMPARE(result.out,
                 QByteArray("élève,série,date,niveau,premier nombre,dernier nombre,points,fin,"
                            "durée (s)\r\n"
                            "Émile,1,,1,1,17,22,,\r\n"
                            "Émile,2,,2,1,22,9,,\r\n"));
        QCOMPARE(result.err, QByteArray());
    }

    // A school's machine names the class's folder once for every account: the class view reads
    // it when no folder is given, as Tikomar plays in it.
    void csvOfTheMachineFolder_data()
    {
        QTest::addColumn<QByteArray>("machine"); // %1 stands for the fixture's folder
        QTest::addColumn<QByteArray>("user");    // null: no file
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("read"); // the folder the CSV must be of, in the fixture
        QTest::addColumn<QString>("remark");

        const QByteArray postA = "# Poste A\ndossier-des-joueurs=%1/poste-a\n";
        QTest::newRow("the machine's folder")
            << postA << QByteArray() << QStringList() << u"poste-a"_s << QString();
        // Both files name a folder, and the user's choice must override the machine's.
        QTest::newRow("the user's folder wins")
            << postA << QByteArray("dossier-des-joueurs=%1/poste-b\n") << QStringList()
            << u"poste-b"_s << QString();
        QTest::newRow("a folder given wins")
            << postA << QByteArray() << QStringList{fixture + u"/poste-b"_s} << u"poste-b"_s
            << QString();
        // A refused setting is not fatal: the program falls back to its default folder and tells
        // why.
        QTest::newRow("relative folder refused")
            << QByteArray("dossier-des-joueurs=poste-a\n") << QByteArray() << QStringList()
            << u"Eleves/TALUG1"_s << u"un chemin absolu attendu"_s;
        // The path leads to a folder that exists, so it is the ".." that gets it refused and not a
        // missing folder.
        QTest::newRow("folder with .. refused")
            << QByteArray("dossier-des-joueurs=%1/poste-b/../poste-a\n") << QByteArray()
            << QStringList() << u"Eleves/TALUG1"_s << u"un chemin sans « .. » attendu"_s;
        // The equals sign is missing, so the line cannot be split into a setting and its value.
        QTest::newRow("malformed file")
            << QByteArray("dossier-des-joueurs %1/poste-a\n") << QByteArray() << QStringList()
            << u"Eleves/TALUG1"_s << u"« réglage=valeur » attendu"_s;
    }

    void csvOfTheMachineFolder()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, user);
        QFETCH(QStringList, given);
        QFETCH(QString, read);
        QFETCH(QString, remark);

        const MachineSetup setup;
        // The settings files are written as bytes, so the path goes in as the file system encodes
        // it.
        const QByteArray folder = QFile::encodeName(fixture);
        setup.write(MachineSetup::first, QByteArray(machine).replace("%1", folder));
        setup.write(MachineSetup::user,
                    user.isNull() ? user : QByteArray(user).replace("%1", folder));
        // The working folder holds a class of its own, which only the defaults read.
        QTemporaryDir work;
        QVERIFY(QDir().mkpath(work.filePath(u"Eleves/TALUG1"_s)));
        QVERIFY(
            QFile::copy(fixture + u"/poste-b/Émile"_s, work.filePath(u"Eleves/TALUG1/Émile"_s)));
        // The default folder lies in the temporary working folder, while the other values name a
        // folder of the fixture.
        const QString expected =
            read == u"Eleves/TALUG1" ? work.filePath(read) : fixture + u'/' + read;

        const Run result = run(QStringList{u"--csv"_s} + given, work.path(), &setup);
        QCOMPARE(result.exitCode, 0);
        // The expected output comes from a second run that is given the folder explicitly. The
        // case thus checks which folder was chosen, whatever that folder's CSV looks like.
        QCOMPARE(result.out, run({u"--csv"_s, expected}).out);
        const QString said = QString::fromUtf8(result.err);
        // The remark must name the machine's settings file, so that whoever reads it knows which
        // file to correct.
        const QString remarkStart =
            u"tikomar-classe : Réglages de Tikomar « %1 » en partie illisibles"_s.arg(
                setup.file(MachineSetup::first));
        // Standard error may also carry remarks about the players' files, so it is searched for
        // this remark instead of being expected empty.
        if (remark.isEmpty()) {
            QVERIFY2(!said.contains(remarkStart), qPrintable(said));
        } else {
            // The remark about the settings must come ahead of any about the players' files.
            QVERIFY2(said.startsWith(remarkStart), qPrintable(said));
            QVERIFY2(said.contains(remark), qPrintable(said));
        }
    }

    // Anyone who can write to the share names a file: what the script hands to a spreadsheet is
    // never computed and never reorders the row.
    void csvOfHostileNamesIsHarmless()
    {
        QTemporaryDir players;
        // One valid series per file, so that each name yields exactly one row and only the name
        // differs.
        const QByteArray file =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 21 points.";
        // The slashes in the HYPERLINK name are look-alike characters, because a file name cannot
        // contain a real one.
        for (const QString& name : {u"=1+1"_s, u"-2"_s, u"@SUM(A1)"_s, u"\t=1+1"_s, u"\r=1+1"_s,
                                    u"=HYPERLINK(\"http:∕∕x\";\"clic\")"_s, u"\u202eZoé"_s})
            QVERIFY(writeFile(players.filePath(name), file));
        const Run result = run({u"--csv"_s, players.path()});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.out,
                 QByteArray("élève,série,date,niveau,premier nombre,dernier nombre,points,fin,"
                            "durée (s)\r\n"
                            "'\t=1+1,1,,1,1,17,21,,\r\n"
                            "\"'\r=1+1\",1,,1,1,17,21,,\r\n"
                            "'-2,1,,1,1,17,21,,\r\n"
                            "'@SUM(A1),1,,1,1,17,21,,\r\n"
                            "'=1+1,1,,1,1,17,21,,\r\n"
                            "\"'=HYPERLINK(\"\"http:∕∕x\"\";\"\"clic\"\")\",1,,1,1,17,21,,\r\n"
                            "\u2068\u202eZoé\u202c\u2069,1,,1,1,17,21,,\r\n"));
    }

    // The export does not depend on the class settings, but the teacher hears that they are wrong.
    void unreadableSettingsAreTold()
    {
        QTemporaryDir players;
        QVERIFY(QFile::copy(fixture + u"/poste-b/anne"_s, players.filePath(u"anne"_s)));
        // 99 lies outside the levels 1 to 16, so the setting keeps its default and the line is
        // quoted in the remark.
        QVERIFY(writeFile(players.filePath(u".tikomar-reglages"_s), "niveau-de-depart=99\n"));
        const Run result = run({u"--csv"_s, players.path()});
        QCOMPARE(result.exitCode, 0);
        // The file anne has no series, so the whole output is the header. Cutting one past the
        // first newline keeps the header's own line ending.
        QCOMPARE(result.out, classFixtureCsv.left(classFixtureCsv.indexOf('\n') + 1));
        QCOMPARE(QString::fromUtf8(result.err),
                 u"tikomar-classe : Réglages de la classe « %1/.tikomar-reglages » en partie "
                 "illisibles, ceux-là gardent leur valeur par défaut : ligne 1 "
                 "« \u2068niveau-de-depart=99\u2069 » : un niveau de 1 à 16 attendu.\n"_s.arg(
                     players.path()));
    }

    void missingFolderFailsBeforeWritingAnything()
    {
        QTemporaryDir work;
        // The missing folder comes first and a readable one follows. Standard output must still be
        // empty, without even a header, so that a script cannot take a partial export for the
        // class.
        const Run result = run({u"--csv"_s, u"absent"_s, fixture + u"/poste-b"_s}, work.path());
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        // Named by its absolute path: "absent" alone would not say where it was looked for.
        QCOMPARE(QString::fromUtf8(result.err),
                 u"tikomar-classe : Le dossier « %1 » n'existe pas.\n"_s.arg(
                     QDir(work.path()).filePath(u"absent"_s)));
    }

    // An administrator imports a class without a window: a trial first, which writes nothing,
    // then the import; one line per name, and a list that cannot be read fails.
    void importWithoutDisplay()
    {
        QTemporaryDir work;
        const QString list = work.filePath(u"liste.csv"_s);
        QVERIFY(writeFile(list, "Nom;Pr\xc3\xa9nom;Classe\nMartin;Ana\xc3\xafs;CP\n"
                                "Dupont;Ana\xc3\xafs;CP\nRoy;Lou;CE1\n"));
        const QString players = work.filePath(u"Eleves"_s);
        // Without --classe the program cannot tell which class is meant, so it fails and lists the
        // choices.
        const Run several = run({u"--importer"_s, list, players});
        QCOMPARE(several.exitCode, 1);
        QCOMPARE(QString::fromUtf8(several.err),
                 u"tikomar-classe : la liste nomme plusieurs classes (CP, CE1) : choisissez-en "
                 "une avec --classe.\n"_s);
        const QByteArray before = fingerprint(work.path());
        const Run trial =
            run({u"--importer"_s, list, u"--classe"_s, u"CP"_s, u"--essai"_s, players});
        QCOMPARE(trial.exitCode, 0);
        QCOMPARE(QString::fromUtf8(trial.out), u"ligne 2, « Anaïs M. » : inscription prévue\n"
                                               "ligne 3, « Anaïs D. » : inscription prévue\n"_s);
        // The fingerprint covers folders too, so the trial must not even have created Eleves.
        QCOMPARE(fingerprint(work.path()), before);
        const Run made = run({u"--importer"_s, list, u"--classe"_s, u"CP"_s, players});
        QCOMPARE(made.exitCode, 0);
        QCOMPARE(QString::fromUtf8(made.out), u"ligne 2, « Anaïs M. » : inscription faite\n"
                                              "ligne 3, « Anaïs D. » : inscription faite\n"_s);
        // The import creates the players' folder itself and adds CP only: Lou from CE1 must not
        // appear.
        QCOMPARE(entriesOf(players), (QStringList{u"Anaïs D."_s, u"Anaïs M."_s}));
        // Importing the same list again must recognise both children instead of adding them under
        // other names.
        const Run again = run({u"--importer"_s, list, u"--classe"_s, u"CP"_s, players});
        QVERIFY(again.out.contains("déjà dans la classe"));

        const Run missing = run({u"--importer"_s, work.filePath(u"absente.csv"_s), players});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains("Impossible de lire la liste"), missing.err.constData());
    }

    void helpAndMistakesNeedNoDisplay()
    {
        const Run help = run({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains("--csv"), help.out.constData());
        QVERIFY(help.out.contains("--xlsx <FICHIER>"));
        QVERIFY(help.out.contains("--erreurs-xlsx <FICHIER>"));
        QVERIFY(help.out.contains("sans ouvrir de fenêtre"));
        QVERIFY(help.out.contains("Affiche cette aide."));

        // Two swapped letters make an unknown option. A mistake in the command line exits with 2,
        // which lets a script tell it from an export that failed with 1.
        const Run mistake = run({u"--cvs"_s});
        QCOMPARE(mistake.exitCode, 2);
        QCOMPARE(QString::fromUtf8(mistake.err),
                 u"tikomar-classe : Option inconnue « cvs ».\n"
                 u"Pour en savoir plus : tikomar-classe --help\n"_s);

        const Run version = run({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        // TIKOMAR_VERSION is a string literal joined to its neighbours at compile time, so the
        // test and the program must be built with the same version.
        QVERIFY2(version.out.startsWith("tikomar-classe " TIKOMAR_VERSION "\nCopyright"),
                 version.out.constData());
        // The usage message belongs on standard error alone, so that a redirected output file
        // stays empty after a mistyped option.
        QCOMPARE(mistake.out, QByteArray());
    }
};

// The test process itself creates no GUI application, so the suite can run on a machine without a
// display.
QTEST_GUILESS_MAIN(TestClassCommandLine)
#include "test_class_command_line.moc"
