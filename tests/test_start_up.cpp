// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up as a teacher meets it: the built program run with a command line, and a window
// that cannot make its players' folder.

#include "tests/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A run of the built program in a fresh working folder, with a fresh home folder.
class ProgramRun {
public:
    ProgramRun()
    {
        QVERIFY(QDir(workingFolder.path()).mkdir(u"home"_qs));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"HOME"_qs, homeFolder());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.path());
        process.setProgram(QStringLiteral(TIKOMAR_PROGRAM));
    }

    ~ProgramRun()
    {
        process.kill();
        process.waitForFinished();
    }

    QString path(const QString& name) const { return workingFolder.filePath(name); }
    QString homeFolder() const { return path(u"home"_qs); }

    // Every players' folder the run may have made: in the working folder, a folder it was
    // sent to, or the home folder.
    QStringList playersFolders() const
    {
        QStringList found;
        for (const QString& start : {workingFolder.path(), path(u"classe"_qs), homeFolder()}) {
            if (QFileInfo::exists(start + u"/Eleves"_qs))
                found.append(start + u"/Eleves"_qs);
        }
        return found;
    }

    QTemporaryDir workingFolder;
    QProcess process;
};

} // namespace

class StartUp : public QObject {
    Q_OBJECT

private slots:
    void commandLineThatStopsPrintsAndMakesNothing_data();
    void commandLineThatStopsPrintsAndMakesNothing();
    void startsInTheFolderAskedFor_data();
    void startsInTheFolderAskedFor();
    void playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn_data();
    void playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn();
};

void StartUp::commandLineThatStopsPrintsAndMakesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("shown"); // lines of either output
    QTest::addColumn<QString>("error");     // a line of the error output, which alone is written

    const QStringList help = {
        u"Tikomar : lire un nombre sur une graduation."_qs,
        u"Options :"_qs,
        u"  -h, --help          Affiche cette aide."_qs,
        u"  -v, --version       Affiche la version de Tikomar et sa licence."_qs,
        u"  --folder <DOSSIER>  Démarre dans DOSSIER au lieu du dossier courant : les"_qs,
        u"  --home              Démarre dans le dossier personnel, comme depuis le menu."_qs,
        u"  --fullscreen        Démarre en plein écran, comme avec la touche F11, qui en"_qs,
    };
    const QStringList version = {
        u"Tikomar %1"_qs.arg(QStringLiteral(TIKOMAR_VERSION)),
        u"Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>."_qs,
    };
    const QString hint = u"Pour en savoir plus : tikomar --help"_qs;

    QTest::newRow("--help") << QStringList{u"--help"_qs} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{u"-h"_qs} << 0 << help << QString();
    QTest::newRow("help wins over the folder")
        << QStringList{u"--folder=classe"_qs, u"-h"_qs} << 0 << help << QString();
    QTest::newRow("--version") << QStringList{u"--version"_qs} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{u"-v"_qs} << 0 << version << QString();
    QTest::newRow("unknown long option") << QStringList{u"--fenetre"_qs} << 2 << QStringList{hint}
                                         << u"tikomar : Option inconnue « fenetre »."_qs;
    QTest::newRow("unknown short option")
        << QStringList{u"-x"_qs} << 2 << QStringList() << u"tikomar : Option inconnue « x »."_qs;
    QTest::newRow("an argument") << QStringList{u"Anne"_qs} << 2 << QStringList()
                                 << u"tikomar : Argument inattendu « Anne »."_qs;
    QTest::newRow("folder without its value")
        << QStringList{u"--folder"_qs} << 2 << QStringList()
        << u"tikomar : Valeur manquante après « --folder »."_qs;
    QTest::newRow("help with a value") << QStringList{u"--help=oui"_qs} << 2 << QStringList()
                                       << u"tikomar : Valeur inattendue après « --help »."_qs;
    QTest::newRow("folder and home")
        << QStringList{u"--home"_qs, u"--folder"_qs, u"classe"_qs} << 2 << QStringList()
        << u"tikomar : --folder et --home ne vont pas ensemble."_qs;
    QTest::newRow("folder that does not exist")
        << QStringList{u"--folder"_qs, u"absent"_qs} << 2 << QStringList()
        << u"tikomar : Impossible d'entrer dans le dossier « absent » : fichier ou dossier "
           u"introuvable."_qs;
    QTest::newRow("folder that is a file")
        << QStringList{u"--folder"_qs, u"notes.txt"_qs} << 2 << QStringList()
        << u"tikomar : Impossible d'entrer dans le dossier « notes.txt » : un élément du chemin "
           u"n'est pas un dossier."_qs;
}

void StartUp::commandLineThatStopsPrintsAndMakesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);

    ProgramRun run;
    QVERIFY(QDir(run.workingFolder.path()).mkdir(u"classe"_qs));
    QFile file(run.path(u"notes.txt"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // On a console, or in a package's build: no display at all.
    QProcessEnvironment console = run.process.processEnvironment();
    for (const QString& display : {u"QT_QPA_PLATFORM"_qs, u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs})
        console.remove(display);
    run.process.setProcessEnvironment(console);
    run.process.setArguments(arguments);
    run.process.start();
    // A window would keep the program running.
    QVERIFY(run.process.waitForFinished(20000));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), status);
    const QStringList out = QString::fromUtf8(run.process.readAllStandardOutput()).split(u'\n');
    const QStringList err = QString::fromUtf8(run.process.readAllStandardError()).split(u'\n');
    for (const QString& line : shown)
        QVERIFY2(out.contains(line) || err.contains(line), qPrintable(line));
    if (!error.isEmpty()) {
        QVERIFY2(err.contains(error), qPrintable(err.join(u'\n')));
        QVERIFY2(out.join(QString()).isEmpty(), "an error prints nothing on the standard output");
    }
    QCOMPARE(run.playersFolders(), QStringList());
}

void StartUp::startsInTheFolderAskedFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start"); // relative to the working folder

    QTest::newRow("the working folder") << QStringList() << QString();
    QTest::newRow("--folder") << QStringList{u"--folder"_qs, u"classe"_qs} << u"classe"_qs;
    QTest::newRow("--folder=") << QStringList{u"--folder=classe"_qs} << u"classe"_qs;
    QTest::newRow("--home, as the menu starts it") << QStringList{u"--home"_qs} << u"home"_qs;
}

void StartUp::startsInTheFolderAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);

    ProgramRun run;
    QVERIFY(QDir(run.workingFolder.path()).mkdir(u"classe"_qs));
    run.process.setArguments(arguments);
    run.process.start();
    QVERIFY(run.process.waitForStarted());
    // The window makes the players' folder where it starts, and nowhere else.
    const QString players = QDir(run.path(start)).filePath(u"Eleves/TALUG1"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(players).isDir(), 20000);
    QCOMPARE(run.process.state(), QProcess::Running);
    QCOMPARE(run.playersFolders(), QStringList{QDir(run.path(start)).filePath(u"Eleves"_qs)});
}

void StartUp::playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("fileInTheWay");

    QTest::newRow("a file named Eleves") << u"Eleves"_qs;
    QTest::newRow("a file named TALUG1") << u"Eleves/TALUG1"_qs;
}

void StartUp::playersFolderThatCannotBeMadeIsToldOnceAndTheWindowGoesOn()
{
    QFETCH(QString, fileInTheWay);

    // Every folder is open to root: a file in the way is what stops it too.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QFileInfo(fileInTheWay).path()));
    QFile file(folder.filePath(fileInTheWay));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    WindowFixture fixture(folder.path());
    // The message waits for the window to be up.
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(fixture.dialogs->messages,
             QStringList{u"Impossible de créer le dossier « %1 », où Tikomar garde ses joueurs : "
                         u"un fichier porte déjà ce nom. Tikomar continue, mais ne pourra ni "
                         u"inscrire un joueur ni enregistrer un résultat."_qs.arg(
                             folder.filePath(fileInTheWay))});

    // A registration then fails in the error box, and nothing is said about the folder again.
    typeOver(fixture.find<QLineEdit>(layout::newPlayerBox.name), u"Anne"_qs);
    click(fixture, layout::registerButton.name);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->errors.size(), 1);
    QCOMPARE(fixture.find<QComboBox>(layout::playerChooser.name)->count(), 0);
    QVERIFY(!fixture.core().player());
}

QTEST_MAIN(StartUp)
#include "test_start_up.moc"
