// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "core/storage/folders.h"
#include "startup/french.h"
#include "startup/machine_settings.h"
#include "startup/terminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The program's name in its messages, whatever the name it was started under.
constexpr QStringView programName = u"tikomar";

// The options, with their French help.
struct Options {
    QCommandLineOption help = terminal::helpOption();
    QCommandLineOption version = terminal::versionOption(u"Tikomar");
    // The third string names a value, which makes the parser require one after --folder; the
    // options below have none and are plain flags.
    QCommandLineOption folder{u"folder"_s,
                              u"Démarre dans DOSSIER au lieu du dossier courant : les joueurs "
                              u"sont alors dans DOSSIER/Eleves/TALUG1/."_s,
                              u"DOSSIER"_s};
    QCommandLineOption home{u"home"_s,
                            u"Démarre dans le dossier personnel, comme depuis le menu ; le "
                            u"dossier-des-joueurs de tikomar.conf passe avant."_s};
    QCommandLineOption fullScreen{
        u"fullscreen"_s,
        u"Démarre en plein écran, comme avec la touche F11, qui en fait aussi sortir."_s};
    QCommandLineOption kiosk{
        u"kiosque"_s,
        u"Démarre en plein écran sans moyen d'en sortir pour l'enfant (ni « Quitter », ni Ctrl+Q, "
        u"ni Alt+F4, ni F11) ; l'enseignant en sort avec Ctrl+Alt+Maj+Q. Comme kiosque=oui dans "
        u"tikomar.conf."_s};

    // Both parsers, the one that decides and the one that answers on the terminal, are filled
    // here, so they accept the same options. It must run before parse().
    void describe(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(
            u"Tikomar : lire un nombre sur une graduation.\n"
            u"Les joueurs sont gardés dans Eleves/TALUG1/, dans le dossier de départ, ou dans le "
            u"dossier-des-joueurs de tikomar/tikomar.conf ($XDG_CONFIG_DIRS, /etc/xdg par "
            u"défaut ; $XDG_CONFIG_HOME, ~/.config par défaut, le remplace), sauf avec --folder."_s);
        parser.addOptions({help, version, folder, home, fullScreen, kiosk});
    }

    // Why the parsed command line cannot be followed, or nothing.
    std::optional<QString> fault(const QCommandLineParser& parser) const
    {
        // To the parser a stray word is no error: "tikomar Eleves" parses well, and is refused
        // only here. Only the first such word is named.
        if (!parser.positionalArguments().isEmpty())
            return u"Argument inattendu « %1 »."_s.arg(parser.positionalArguments().first());
        if (parser.isSet(folder) && parser.isSet(home))
            return u"--folder et --home ne vont pas ensemble."_s;
        return std::nullopt;
    }
};

// Prints the help, the version or what is wrong with the command line, in French.
int answerOnTerminal(int argc, char* argv[], const Options& options)
{
    // Qt's parser names the program and prints a few words itself, which the translator gives in
    // French: both need an application object, but not a display.
    QCoreApplication application(argc, argv);
    // Installed before the parsing, so that the parser's own error and help texts come out in
    // French.
    FrenchCommandLine french;
    QCoreApplication::installTranslator(&french);
    QCommandLineParser parser;
    options.describe(parser);
    // parse() leaves the printing and the exit status to this function, where process() would
    // print and exit by itself. Errors come before the help: --help with both --folder and --home
    // is refused.
    if (!parser.parse(QCoreApplication::arguments()))
        return terminal::refuseCommandLine(programName, parser.errorText());
    if (const std::optional<QString> fault = options.fault(parser))
        return terminal::refuseCommandLine(programName, *fault);
    // With both --help and --version, the help wins.
    terminal::print(stdout, parser.isSet(options.help) ? parser.helpText()
                                                       : terminal::versionText(u"Tikomar"));
    return EXIT_SUCCESS;
}

} // namespace

StartUp followCommandLine(int argc, char* argv[])
{
    // QCoreApplication::arguments() needs an application object, and none exists yet. The
    // program's name stays first in the list, where parse() expects it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Options options;
    QCommandLineParser parser;
    options.describe(parser);
    // The application object made to answer is gone once this returns, and the exit status set
    // here makes main() stop before it builds its own.
    if (!parser.parse(arguments) || options.fault(parser) || parser.isSet(options.help) ||
        parser.isSet(options.version))
        return {.exitStatus = answerOnTerminal(argc, argv, options)};

    const machinesettings::Settings machine = machinesettings::readAndTell(programName);
    const bool folderGiven = parser.isSet(options.folder);
    // Either source can turn the kiosk on, and no option turns off the one from the settings.
    // --folder passes the default path to playersFolders(); otherwise the list is empty, even with
    // --home. constFirst() needs at least one folder in the result.
    const StartUp start{
        .exitStatus = std::nullopt,
        .fullScreen = parser.isSet(options.fullScreen),
        .kiosk = parser.isSet(options.kiosk) || machine.kiosk,
        .playersFolder =
            machinesettings::playersFolders(
                folderGiven ? QStringList{PlayersFolder::defaultPath} : QStringList(), machine)
                .constFirst()};
    if (!parser.isSet(options.home) && !folderGiven)
        return start;
    // fault() has ruled out both options together, so without --folder this is --home.
    const QString startFolder = folderGiven ? parser.value(options.folder) : QDir::homePath();
    // Entered before main() makes the PlayersFolder, since a relative players' folder depends on
    // the working folder. On failure only the exit status is returned, and the choices in start
    // are dropped.
    if (const std::optional<QString> problem = folders::enter(startFolder))
        return {.exitStatus = terminal::refuse(
                    programName, u"Impossible d'entrer dans le dossier « %1 » : %2."_s.arg(
                                     startFolder, *problem))};
    return start;
}
