// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up as a teacher meets it: the built program run with a command line, and a window
// that cannot make its players' folder.

#include "tests/machine_setup.h"
#include "tests/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A run of the built program in a fresh working folder, with a fresh home folder.
class ProgramRun {
public:
    // Prepares the run without starting it, so that a test can still change the arguments and the
    // environment, which QProcess takes into account at start.
    ProgramRun()
    {
        QVERIFY(QDir(workingFolder.path()).mkdir(u"home"_s));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program make its window on a machine without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // A folder made in the home folder then lands inside the temporary folder:
        // playersFolders() sees it, it is removed with the rest, and the real home is left alone.
        environment.insert(u"HOME"_s, homeFolder());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.path());
        process.setProgram(QStringLiteral(TIKOMAR_PROGRAM));
    }

    // A run that opened its window does not end by itself. Waiting after the kill ensures that the
    // program has stopped writing before the temporary folder is removed.
    ~ProgramRun()
    {
        process.kill();
        process.waitForFinished();
    }

    // An empty name gives the working folder itself, which startsInTheFolderAskedFor relies on.
    QString path(const QString& name) const { return workingFolder.filePath(name); }
    QString homeFolder() const { return path(u"home"_s); }

    // Every players' folder the run may have made: in the working folder, a folder it was
    // sent to, or the home folder.
    QStringList playersFolders() const
    {
        // Tests compare this list as a whole, so a players' folder made in a second place fails
        // them as surely as a missing one.
        QStringList found;
        for (const QString& start : {workingFolder.path(), path(u"classe"_s), homeFolder()}) {
            if (QFileInfo::exists(start + u"/Eleves"_s))
                found.append(start + u"/Eleves"_s);
        }
        return found;
    }

    // Declared before the process so that it is destroyed after it: the folder outlives the
    // program that works in it.
    QTemporaryDir workingFolder;
    QProcess process;
};

} // namespace

// The first three tests run the built program as a separate process and judge it by its output,
// its exit code and the folders it makes. The last builds the window inside the test, where its
// dialogs and its player can be read directly.
class StartUp : public QObject {
    Q_OBJECT

private slots:
    void commandLineThatStopsPrintsAndMakesNothing_data();
    void commandLineThatStopsPrintsAndMakesNothing();
    void startsInTheFolderAskedFor_data();
    void startsInTheFolderAskedFor();
    void machineFolderForEveryAccount_data();
    void machineFolderForEveryAccount();
    void playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn_data();
    void playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn();
};

// Help and version end with status 0, a refused command line with 2. An empty error means that the
// error output is not checked.
void StartUp::commandLineThatStopsPrintsAndMakesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("shown"); // lines of either output
    QTest::addColumn<QString>("error");     // a line of the error output, which alone is written

    // Compared as whole lines, spaces included. Those that stop in the middle of a sentence are
    // the first line of a longer description.
    const QStringList help = {
        u"Tikomar : lire un nombre sur une graduation."_s,
        u"Options :"_s,
        u"  -h, --help          Affiche cette aide."_s,
        u"  -v, --version       Affiche la version de Tikomar et sa licence."_s,
        u"  --folder <DOSSIER>  Démarre dans DOSSIER au lieu du dossier courant : les"_s,
        u"  --home              Démarre dans le dossier personnel, comme depuis le menu ;"_s,
        u"  --fullscreen        Démarre en plein écran, comme avec la touche F11, qui en"_s,
        u"  --kiosque           Démarre en plein écran sans moyen d'en sortir pour"_s,
    };
    // The number comes from the build, so this row follows a change of version.
    const QStringList version = {
        u"Tikomar %1"_s.arg(QStringLiteral(TIKOMAR_VERSION)),
        u"Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>."_s,
    };
    const QString hint = u"Pour en savoir plus : tikomar --help"_s;

    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << help << QString();
    // The folder is valid here and comes first, yet the help is printed and no window opens.
    QTest::newRow("help wins over the folder")
        << QStringList{u"--folder=classe"_s, u"-h"_s} << 0 << help << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << version << QString();
    // The one error row that also looks for the hint; the others check their message alone.
    QTest::newRow("unknown long option") << QStringList{u"--fenetre"_s} << 2 << QStringList{hint}
                                         << u"tikomar : Option inconnue « fenetre »."_s;
    QTest::newRow("unknown short option")
        << QStringList{u"-x"_s} << 2 << QStringList() << u"tikomar : Option inconnue « x »."_s;
    QTest::newRow("an argument") << QStringList{u"Anne"_s} << 2 << QStringList()
                                 << u"tikomar : Argument inattendu « Anne »."_s;
    QTest::newRow("folder without its value")
        << QStringList{u"--folder"_s} << 2 << QStringList()
        << u"tikomar : Valeur manquante après « --folder »."_s;
    QTest::newRow("help with a value") << QStringList{u"--help=oui"_s} << 2 << QStringList()
                                       << u"tikomar : Valeur inattendue après « --help »."_s;
    // The folder "classe" exists, so the refusal can only come from the two options being
    // together.
    QTest::newRow("folder and home")
        << QStringList{u"--home"_s, u"--folder"_s, u"classe"_s} << 2 << QStringList()
        << u"tikomar : --folder et --home ne vont pas ensemble."_s;
    QTest::newRow("folder that does not exist")
        << QStringList{u"--folder"_s, u"absent"_s} << 2 << QStringList()
        << u"tikomar : Impossible d'entrer dans le dossier « absent » : fichier ou dossier "
           u"introuvable."_s;
    // The test makes notes.txt as an empty file, so the path exists and the reason given must
    // differ from that of "absent", which is not made.
    QTest::newRow("folder that is a file")
        << QStringList{u"--folder"_s, u"notes.txt"_s} << 2 << QStringList()
        << u"tikomar : Impossible d'entrer dans le dossier « notes.txt » : un élément du chemin "
           u"n'est pas un dossier."_s;
}

// Runs the program to its end with one command line, then checks its status, its lines and that no
// players' folder was left behind.
void StartUp::commandLineThatStopsPrintsAndMakesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);

    ProgramRun run;
    QVERIFY(QDir(run.workingFolder.path()).mkdir(u"classe"_s));
    QFile file(run.path(u"notes.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // On a console, or in a package's build: no display at all.
    QProcessEnvironment console = run.process.processEnvironment();
    // Taken out of the run's own environment, not the system's, so that HOME still points to the
    // temporary folder.
    for (const QString& display : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
        console.remove(display);
    run.process.setProcessEnvironment(console);
    run.process.setArguments(arguments);
    run.process.start();
    // A window would keep the program running.
    QVERIFY(run.process.waitForFinished(20000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), status);
    const QStringList out = QString::fromUtf8(run.process.readAllStandardOutput()).split(u'\n');
    const QStringList err = QString::fromUtf8(run.process.readAllStandardError()).split(u'\n');
    // Either output will do, as the help and the version are answers while the hint goes with an
    // error.
    for (const QString& line : shown)
        QVERIFY2(out.contains(line) || err.contains(line), qPrintable(line));
    if (!error.isEmpty()) {
        QVERIFY2(err.contains(error), qPrintable(err.join(u'\n')));
        // Splitting an empty output gives a list of one empty string, so the parts are joined
        // before the test instead of asking whether the list is empty.
        QVERIFY2(out.join(QString()).isEmpty(), "an error prints nothing on the standard output");
    }
    // Holds for the rows that name a valid folder too: the program must stop before it makes
    // anything there.
    QCOMPARE(run.playersFolders(), QStringList());
}

void StartUp::startsInTheFolderAskedFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start"); // relative to the working folder

    QTest::newRow("the working folder") << QStringList() << QString();
    QTest::newRow("--folder") << QStringList{u"--folder"_s, u"classe"_s} << u"classe"_s;
    QTest::newRow("--folder=") << QStringList{u"--folder=classe"_s} << u"classe"_s;
    QTest::newRow("--home, as the menu starts it") << QStringList{u"--home"_s} << u"home"_s;
}

// Starts the program with its window and waits for the players' folder to appear in the expected
// place.
void StartUp::startsInTheFolderAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);

    ProgramRun run;
    // Made beforehand, since --folder refuses a folder that does not exist.
    QVERIFY(QDir(run.workingFolder.path()).mkdir(u"classe"_s));
    run.process.setArguments(arguments);
    run.process.start();
    QVERIFY(run.process.waitForStarted());
    // The window makes the players' folder where it starts, and nowhere else.
    const QString players = QDir(run.path(start)).filePath(u"Eleves/TALUG1"_s);
    // The folder appears some time after the process has started, so it is polled for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(players).isDir(), 20000);
    // A program that made the folder and then stopped would pass the line above.
    QCOMPARE(run.process.state(), QProcess::Running);
    QCOMPARE(run.playersFolders(), QStringList{QDir(run.path(start)).filePath(u"Eleves"_s)});
}

void StartUp::machineFolderForEveryAccount_data()
{
    // The temporary folder's path is known only once the run exists, so the rows carry %1 and the
    // test fills it in.
    QTest::addColumn<QByteArray>("machine"); // %1 stands for the machine's own folder
    QTest::addColumn<QByteArray>("user");    // null: no file
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("players"); // relative to the working folder
    QTest::addColumn<QString>("remark");  // words of the error output; %1, the machine's file

    // A null array, not merely an empty one: the test tells them apart with isNull().
    const QByteArray none;
    // The setting names the players' folder itself: files go straight into partage/CM1, with no
    // Eleves/TALUG1 below it.
    const QByteArray classFolder = "dossier-des-joueurs=%1/partage/CM1\n";
    QTest::newRow("no folder given")
        << classFolder << none << QStringList() << u"partage/CM1"_s << QString();
    QTest::newRow("--home, as the menu starts it")
        << classFolder << none << QStringList{u"--home"_s} << u"partage/CM1"_s << QString();
    // The option puts the players back under the usual Eleves/TALUG1 of the folder it names,
    // whatever the machine's file says.
    QTest::newRow("--folder wins") << classFolder << none << QStringList{u"--folder"_s, u"classe"_s}
                                   << u"classe/Eleves/TALUG1"_s << QString();
    QTest::newRow("the user's file wins")
        << classFolder << QByteArray("dossier-des-joueurs=%1/perso\n") << QStringList{u"--home"_s}
        << u"perso"_s << QString();
    // A refused setting leaves the default in force, so --home leads to Eleves/TALUG1 in the home
    // folder. The faulty line is quoted between direction isolates, U+2068 and U+2069.
    QTest::newRow("relative folder refused")
        << QByteArray("dossier-des-joueurs=partage/CM1\n") << none << QStringList{u"--home"_s}
        << u"home/Eleves/TALUG1"_s
        << u"tikomar : Réglages de Tikomar « %1 » en partie illisibles, ceux-là gardent leur "
           u"valeur par défaut : ligne 1 « \u2068dossier-des-joueurs=partage/CM1\u2069 » : un "
           u"chemin absolu attendu, commençant par « / »."_s;
    // The path is absolute and would lead to the existing home folder, so only its ".." can be the
    // reason for the refusal. Without an option, the default is the working folder.
    QTest::newRow("folder with .. refused")
        << QByteArray("dossier-des-joueurs=%1/partage/../home\n") << none << QStringList()
        << u"Eleves/TALUG1"_s << u"un chemin sans « .. » attendu"_s;
    QTest::newRow("malformed file")
        << QByteArray("<?xml version=\"1.0\"?>\n<dossier>/srv</dossier>\n") << none
        << QStringList{u"--home"_s} << u"home/Eleves/TALUG1"_s
        << u"ligne 1 « \u2068<?xml version=\"1.0\"?>\u2069 » : réglage inconnu"_s;
}

// A school's machine names the class's folder once for every account: the menu entry, which
// starts Tikomar with --home, plays in it.
void StartUp::machineFolderForEveryAccount()
{
    QFETCH(QByteArray, machine);
    QFETCH(QByteArray, user);
    QFETCH(QStringList, arguments);
    QFETCH(QString, players);
    QFETCH(QString, remark);

    ProgramRun run;
    QVERIFY(QDir(run.workingFolder.path()).mkdir(u"classe"_s));
    const MachineSetup setup;
    // The path goes into the settings files as bytes, in the encoding used for file names.
    const QByteArray here = QFile::encodeName(run.workingFolder.path());
    setup.write(MachineSetup::first, QByteArray(machine).replace("%1", here));
    // A null value is handed on as it is, for a user without a settings file.
    setup.write(MachineSetup::user, user.isNull() ? user : QByteArray(user).replace("%1", here));
    // Built on the run's environment, which keeps the temporary home and the offscreen window.
    QProcessEnvironment environment = run.process.processEnvironment();
    setup.applyTo(environment);
    run.process.setProcessEnvironment(environment);
    run.process.setArguments(arguments);
    run.process.start();
    QVERIFY(run.process.waitForStarted());

    const QString folder = run.path(players);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder).isDir(), 20000);
    QCOMPARE(run.process.state(), QProcess::Running);
    // Nowhere else.
    for (const QString& other :
         {u"partage"_s, u"perso"_s, u"Eleves"_s, u"classe/Eleves"_s, u"home/Eleves"_s}) {
        // Skips the place where the players belong: for partage/CM1, "partage" may exist while the
        // four other places must not.
        if (!players.startsWith(other))
            QVERIFY2(!QFileInfo::exists(run.path(other)), qPrintable(other));
    }
    // The program is still running, so this holds what it has written up to now.
    const QString said = QString::fromUtf8(run.process.readAllStandardError());
    // Only the program's own messages, which start with "tikomar :", are ruled out; a warning from
    // a library does not fail the test.
    if (remark.isEmpty())
        QVERIFY2(!said.contains(u"tikomar :"_s), qPrintable(said));
    else
        QVERIFY2(said.contains(QString(remark).replace(u"%1"_s, setup.file(MachineSetup::first))),
                 qPrintable(said));
}

void StartUp::playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("fileInTheWay");

    QTest::newRow("a file named Eleves") << u"Eleves"_s;
    // Eleves is a real folder here and only its last part is blocked, so the message must name the
    // deeper path.
    QTest::newRow("a file named TALUG1") << u"Eleves/TALUG1"_s;
}

void StartUp::playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn()
{
    QFETCH(QString, fileInTheWay);

    // Every folder is open to root: a file in the way is what stops it too.
    QTemporaryDir folder;
    // Makes the parent of the file: "Eleves" for Eleves/TALUG1, and "." for Eleves, which is the
    // temporary folder already there.
    QVERIFY(QDir(folder.path()).mkpath(QFileInfo(fileInTheWay).path()));
    QFile file(folder.filePath(fileInTheWay));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    WindowFixture fixture(folder.path());
    // The message waits for the window to be up.
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCoreApplication::processEvents();
    // Comparing the whole list checks the wording and that it is said once. The path is that of
    // the file in the way, so the first row names Eleves, not Eleves/TALUG1.
    QCOMPARE(fixture.dialogs->messages,
             QStringList{u"Impossible de créer le dossier « %1 », où Tikomar garde ses joueurs : "
                         u"un fichier porte déjà ce nom. Tikomar continue, mais ne pourra ni "
                         u"inscrire un joueur ni enregistrer un résultat."_s.arg(
                             folder.filePath(fileInTheWay))});

    // A registration then fails in the error box, and nothing is said about the folder again.
    typeOver(fixture.find<QLineEdit>(layout::newPlayerBox.name), u"Anne"_s);
    click(fixture, layout::registerButton.name);
    // Lets a message put off until the event loop arrive before the counting, so that a second one
    // would be seen.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->errors.size(), 1);
    // The failed registration leaves nothing behind: Anne is not in the list and no player is
    // chosen.
    QCOMPARE(fixture.find<QComboBox>(layout::playerChooser.name)->count(), 0);
    QVERIFY(!fixture.core().player());
}

// The window of the last test lives in this process, so a full widget application is needed here,
// unlike for the runs of the built program.
QTEST_MAIN(StartUp)
#include "test_start_up.moc"
