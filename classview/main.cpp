// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tikomar-classe: the teacher's view of every child's level and results. It reads the players'
// folders, and writes them only to change the class list: a list imported, a child renamed,
// retired or restored.

#include "classview/class_window.h"
#include "classview/report_painter.h"
#include "core/class/class_export.h"
#include "core/class/name_list.h"
#include "core/class/roster.h"
#include "core/class/xlsx_export.h"
#include "core/storage/players_folder.h"
#include "startup/french.h"
#include "startup/machine_settings.h"
#include "startup/terminal.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString csvOptionName = QStringLiteral("csv");
const QString mistakesCsvOptionName = QStringLiteral("erreurs-csv");
const QString xlsxOptionName = QStringLiteral("xlsx");
const QString mistakesXlsxOptionName = QStringLiteral("erreurs-xlsx");
const QString importOptionName = QStringLiteral("importer");
const QString trialOptionName = QStringLiteral("essai");
const QString classOptionName = QStringLiteral("classe");
// The program's name in its messages, whatever the name it was started under.
constexpr QStringView programName = u"tikomar-classe";

// The options, described once Qt's own texts (help, version, errors) can be in French.
void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        u"Suivi de la classe : le niveau et les résultats de chaque élève qui joue à Tikomar."_s);
    parser.addOption(terminal::helpOption());
    parser.addOption(terminal::versionOption(programName));
    parser.addOption({csvOptionName,
                      u"Écrire toutes les séries de la classe en CSV sur la sortie standard, "
                      u"sans ouvrir de fenêtre."_s});
    parser.addOption({mistakesCsvOptionName,
                      u"Écrire toutes les erreurs de la classe en CSV sur la sortie standard (une "
                      u"ligne par réponse fausse, avec son genre d'erreur), sans ouvrir de "
                      u"fenêtre."_s});
    parser.addOption({xlsxOptionName,
                      u"Écrire toutes les séries de la classe dans le fichier FICHIER pour un "
                      u"tableur (.xlsx : LibreOffice Calc, Excel), sans ouvrir de fenêtre."_s,
                      u"FICHIER"_s});
    parser.addOption({mistakesXlsxOptionName,
                      u"Écrire toutes les erreurs de la classe dans le fichier FICHIER pour un "
                      u"tableur (.xlsx), sans ouvrir de fenêtre."_s,
                      u"FICHIER"_s});
    parser.addOption({importOptionName,
                      u"Inscrire dans le dossier de joueurs les élèves de la liste LISTE (un nom "
                      u"par ligne, un CSV ou l'export de la base élèves), sans ouvrir de fenêtre, "
                      u"et dire ce qui est fait de chaque nom."_s,
                      u"LISTE"_s});
    parser.addOption({trialOptionName,
                      u"Avec --importer : dire ce qui serait fait de chaque nom, sans rien "
                      u"écrire."_s});
    parser.addOption({classOptionName,
                      u"Avec --importer : la classe à prendre dans un export qui en nomme "
                      u"plusieurs (« Libellé classe »)."_s,
                      u"CLASSE"_s});
    parser.addPositionalArgument(
        u"dossiers"_s,
        u"Les dossiers de joueurs à lire, réunis par nom d'élève (par défaut le "
        u"dossier-des-joueurs de tikomar/tikomar.conf, sinon %1)."_s.arg(
            PlayersFolder::defaultPath),
        u"[DOSSIER...]"_s);
}

// The children of the folders, with the names of their classes; nothing when a folder cannot be
// read, which stops an export before anything is written. A child whose file cannot be read, and
// class settings that cannot be, are told. The mistakes need the children's names alone: their
// answers are read one child at a time.
struct ReadClass {
    QList<classrecords::ChildRecord> children;
    QString title; // the classes' names as the pages give them
};
std::optional<ReadClass> readClass(const QStringList& folders, bool mistakes)
{
    const QList<classrecords::FolderReading> readings =
        mistakes ? classrecords::listFolders(folders) : classrecords::readFolders(folders);
    bool foldersRead = true;
    for (const classrecords::FolderReading& folder : readings) {
        if (!folder.problem.isEmpty()) {
            terminal::say(programName, folder.problem);
            foldersRead = false;
        }
        if (!folder.settingsProblem.isEmpty())
            terminal::say(programName, folder.settingsProblem);
    }
    if (!foldersRead)
        return std::nullopt;
    ReadClass read{classrecords::mergeByChild(readings),
                   classrecords::classNames(readings).join(classNamesSeparator)};
    for (const classrecords::ChildRecord& child : read.children) {
        for (const QString& problem : child.problems + child.remarks)
            terminal::say(programName, child.name + u" : "_s + problem);
    }
    return read;
}

void tellUnread(const QString& name, const QString& remark)
{
    terminal::say(programName, name + u" : "_s + remark);
}

// A CSV of the folders on standard output: every series, or every wrong answer.
int writeCsv(const QStringList& folders, bool mistakes)
{
    const std::optional<ReadClass> read = readClass(folders, mistakes);
    if (!read)
        return EXIT_FAILURE;
    QFile out;
    bool written = out.open(stdout, QIODevice::WriteOnly);
    if (mistakes) {
        written = written && classexport::writeMistakesCsv(read->children, csv::Dialect::Standard,
                                                           out, tellUnread);
    } else {
        const QByteArray csv = classexport::classCsv(read->children, csv::Dialect::Standard);
        written = written && out.write(csv) == csv.size();
    }
    if (!out.flush() || !written) {
        terminal::say(programName, u"impossible d'écrire sur la sortie standard."_s);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// The same as a spreadsheet file at `path`, written whole or not at all: an earlier file there
// stays as it was when this one cannot be written.
int writeXlsx(const QStringList& folders, const QString& path, bool mistakes)
{
    const std::optional<ReadClass> read = readClass(folders, mistakes);
    if (!read)
        return EXIT_FAILURE;
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        reason = mistakes
                     ? classexport::writeMistakesXlsx(read->children, read->title, file, tellUnread)
                     : classexport::writeClassXlsx(read->children, read->title, file);
        if (reason.isEmpty() && !file.commit())
            reason = file.errorString();
    }
    if (!reason.isEmpty()) {
        terminal::say(programName, u"impossible d'enregistrer « %1 » : %2."_s.arg(
                                       QFileInfo(path).absoluteFilePath(), reason));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// Registers the children of the list file `listFile` into `folder`, or with `trial` says what
// would be done; one line per name on standard output. Fails when the list cannot be read, or
// names several classes and none was chosen.
int importList(const QString& listFile, const QString& folder, const QString& className, bool trial)
{
    const namelist::FileReading reading = namelist::readFile(listFile);
    if (!reading.problem.isEmpty()) {
        terminal::say(programName, reading.problem);
        return EXIT_FAILURE;
    }
    const namelist::NameList list =
        namelist::namesOf(reading.table, namelist::guessColumns(reading.table), className);
    const QStringList& classes = list.classes;
    if (!className.isEmpty() && !classes.contains(className)) {
        terminal::say(programName,
                      u"la liste ne nomme pas la classe « %1 » ; elle nomme : %2."_s.arg(
                          className, classes.join(u", "_s)));
        return EXIT_FAILURE;
    }
    if (className.isEmpty() && classes.size() > 1) {
        terminal::say(programName, u"la liste nomme plusieurs classes (%1) : choisissez-en une "
                                   u"avec --classe."_s.arg(classes.join(u", "_s)));
        return EXIT_FAILURE;
    }
    const roster::Import import =
        roster::importNames(folder, list, trial ? roster::Writing::Trial : roster::Writing::Write);
    using Outcome = roster::ImportedName::Outcome;
    QString lines;
    for (const roster::ImportedName& name : import.names) {
        const QString done = name.outcome == Outcome::AlreadyPlayer ? u"déjà dans la classe"_s
                             : name.outcome == Outcome::Refused     ? u"refus : "_s + name.reason
                             : trial                                ? u"inscription prévue"_s
                                                                    : u"inscription faite"_s;
        lines += u"ligne %1, « %2 » : %3%4\n"_s.arg(name.listed.line)
                     .arg(name.listed.name, done,
                          name.outcome == Outcome::Added && !name.reason.isEmpty()
                              ? u" ("_s + name.reason + u')'
                              : QString());
    }
    terminal::print(stdout, lines);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[])
{
    // A window needs a display; the CSV, the help and a mistyped option must work without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser firstLook;
    describe(firstLook);
    const bool windowed =
        firstLook.parse(arguments) && !firstLook.isSet(csvOptionName) &&
        !firstLook.isSet(mistakesCsvOptionName) && !firstLook.isSet(xlsxOptionName) &&
        !firstLook.isSet(mistakesXlsxOptionName) && !firstLook.isSet(importOptionName) &&
        !firstLook.isSet(terminal::helpOption()) &&
        !firstLook.isSet(terminal::versionOption(programName));
    const std::unique_ptr<QCoreApplication> application =
        windowed ? std::make_unique<QApplication>(argc, argv)
                 : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(programName.toString());
    QCoreApplication::setApplicationVersion(QStringLiteral(TIKOMAR_VERSION));

    QTranslator qtFrench;
    installQtFrench(qtFrench);
    FrenchCommandLine commandLineWords;
    QCoreApplication::installTranslator(&commandLineWords);

    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return terminal::refuseCommandLine(programName, parser.errorText());
    if (parser.isSet(terminal::helpOption())) {
        terminal::print(stdout, parser.helpText());
        return EXIT_SUCCESS;
    }
    if (parser.isSet(terminal::versionOption(programName))) {
        terminal::print(stdout, terminal::versionText(programName));
        return EXIT_SUCCESS;
    }
    const machinesettings::Settings machine = machinesettings::readAndTell(programName);
    const QStringList folders =
        machinesettings::playersFolders(parser.positionalArguments(), machine);

    if (parser.isSet(xlsxOptionName))
        return writeXlsx(folders, parser.value(xlsxOptionName), false);
    if (parser.isSet(mistakesXlsxOptionName))
        return writeXlsx(folders, parser.value(mistakesXlsxOptionName), true);
    if (parser.isSet(csvOptionName) || parser.isSet(mistakesCsvOptionName))
        return writeCsv(folders, parser.isSet(mistakesCsvOptionName));
    if (parser.isSet(importOptionName))
        return importList(parser.value(importOptionName), folders.first(),
                          parser.value(classOptionName), parser.isSet(trialOptionName));

    QApplication::setStyle(u"Fusion"_s);
    QGuiApplication::setDesktopFileName(u"org.tikomar.Tikomar.Classe"_s);
    QApplication::setWindowIcon(QIcon::fromTheme(u"org.tikomar.Tikomar"_s));
    ClassWindow window;
    window.showMachineRemarks(machine.remarks);
    window.show();
    window.openFolders(folders, ClassWindow::Opening::Replace);
    return QCoreApplication::exec();
}
