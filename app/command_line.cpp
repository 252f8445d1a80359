// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "core/storage/folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The status of a wrong command line, as GNU programs have it.
constexpr int usageError = 2;

// The few words Qt's command-line parser prints itself, in French whatever the system's
// language: Tikomar speaks only French.
class FrenchCommandLine : public QTranslator {
public:
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        struct Words {
            const char* english;
            QStringView french;
        };
        static constexpr Words table[] = {
            {"Usage: %1", u"Utilisation : %1"},
            {"Options:", u"Options :"},
            {"Arguments:", u"Arguments :"},
            {"Unknown option '%1'.", u"Option inconnue « %1 »."},
            {"Unknown options: %1.", u"Options inconnues : %1."},
            {"Missing value after '%1'.", u"Valeur manquante après « %1 »."},
            {"Unexpected value after '%1'.", u"Valeur inattendue après « %1 »."},
        };
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        const auto found =
            std::find_if(std::begin(table), std::end(table), [source](const Words& words) {
                return qstrcmp(words.english, source) == 0;
            });
        return found == std::end(table) ? QString() : found->french.toString();
    }
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

// The program's name in its messages, whatever the name it was started under.
constexpr QStringView programName = u"tikomar";

int refuse(const QString& why)
{
    print(stderr, u"%1 : %2\n"_s.arg(programName, why));
    return usageError;
}

int refuseCommandLine(const QString& why)
{
    return refuse(why + u"\nPour en savoir plus : %1 --help"_s.arg(programName));
}

// The copyright line below is printed for the user; reuse is told it is not this file's own.
// REUSE-IgnoreStart
QString versionText()
{
    return u"Tikomar %1\n"
           u"Copyright © 2026 les développeurs de Tikomar\n"
           u"Licence GPLv3+ : GNU GPL version 3 ou ultérieure "
           u"<https://gnu.org/licenses/gpl.html>.\n"
           u"Tikomar est un logiciel libre : vous pouvez le modifier et le redistribuer.\n"
           u"Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n"_s.arg(
               QCoreApplication::applicationVersion());
}
// REUSE-IgnoreEnd

// The options, with their French help.
struct Options {
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Affiche cette aide."_s};
    QCommandLineOption version{{u"v"_s, u"version"_s},
                               u"Affiche la version de Tikomar et sa licence."_s};
    QCommandLineOption folder{u"folder"_s,
                              u"Démarre dans DOSSIER au lieu du dossier courant : les joueurs "
                              u"sont alors dans DOSSIER/Eleves/TALUG1/."_s,
                              u"DOSSIER"_s};
    QCommandLineOption home{u"home"_s,
                            u"Démarre dans le dossier personnel, comme depuis le menu."_s};
    QCommandLineOption fullScreen{
        u"fullscreen"_s,
        u"Démarre en plein écran, comme avec la touche F11, qui en fait aussi sortir."_s};

    void describe(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(
            u"Tikomar : lire un nombre sur une graduation.\n"
            u"Les joueurs sont gardés dans Eleves/TALUG1/, dans le dossier de départ."_s);
        parser.addOptions({help, version, folder, home, fullScreen});
    }

    // Why the parsed command line cannot be followed, or nothing.
    std::optional<QString> fault(const QCommandLineParser& parser) const
    {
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
    FrenchCommandLine french;
    QCoreApplication::installTranslator(&french);
    QCommandLineParser parser;
    options.describe(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return refuseCommandLine(parser.errorText());
    if (const std::optional<QString> fault = options.fault(parser))
        return refuseCommandLine(*fault);
    print(stdout, parser.isSet(options.help) ? parser.helpText() : versionText());
    return EXIT_SUCCESS;
}

} // namespace

StartUp followCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Options options;
    QCommandLineParser parser;
    options.describe(parser);
    if (!parser.parse(arguments) || options.fault(parser) || parser.isSet(options.help) ||
        parser.isSet(options.version))
        return {answerOnTerminal(argc, argv, options)};

    const StartUp start{std::nullopt, parser.isSet(options.fullScreen)};
    if (!parser.isSet(options.home) && !parser.isSet(options.folder))
        return start;
    const QString startFolder =
        parser.isSet(options.home) ? QDir::homePath() : parser.value(options.folder);
    if (const std::optional<QString> problem = folders::enter(startFolder))
        return {refuse(
            u"Impossible d'entrer dans le dossier « %1 » : %2."_s.arg(startFolder, *problem))};
    return start;
}
