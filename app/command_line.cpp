// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "core/folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <iterator>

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

int refuse(const QString& why)
{
    print(stderr, u"%1 : %2\n"_qs.arg(QCoreApplication::applicationName(), why));
    return usageError;
}

int refuseCommandLine(const QString& why)
{
    return refuse(why +
                  u"\nPour en savoir plus : %1 --help"_qs.arg(QCoreApplication::applicationName()));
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
           u"Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n"_qs.arg(
               QCoreApplication::applicationVersion());
}
// REUSE-IgnoreEnd

} // namespace

StartUp followCommandLine(const QStringList& arguments)
{
    // Qt's parser prints a few words itself; they leave with the translator.
    FrenchCommandLine french;
    QCoreApplication::installTranslator(&french);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Tikomar : lire un nombre sur une graduation.\n"
        u"Les joueurs sont gardés dans Eleves/TALUG1/, dans le dossier de départ."_qs);
    const QCommandLineOption help({u"h"_qs, u"help"_qs}, u"Affiche cette aide."_qs);
    const QCommandLineOption version({u"v"_qs, u"version"_qs},
                                     u"Affiche la version de Tikomar et sa licence."_qs);
    const QCommandLineOption folder(
        u"folder"_qs,
        u"Démarre dans DOSSIER au lieu du dossier courant : les joueurs sont alors dans "
        u"DOSSIER/Eleves/TALUG1/."_qs,
        u"DOSSIER"_qs);
    const QCommandLineOption home(u"home"_qs,
                                  u"Démarre dans le dossier personnel, comme depuis le menu."_qs);
    const QCommandLineOption fullScreen(
        u"fullscreen"_qs,
        u"Démarre en plein écran, comme avec la touche F11, qui en fait aussi sortir."_qs);
    parser.addOptions({help, version, folder, home, fullScreen});

    if (!parser.parse(arguments))
        return {refuseCommandLine(parser.errorText())};
    if (!parser.positionalArguments().isEmpty())
        return {refuseCommandLine(
            u"Argument inattendu « %1 »."_qs.arg(parser.positionalArguments().first()))};
    if (parser.isSet(folder) && parser.isSet(home))
        return {refuseCommandLine(u"--folder et --home ne vont pas ensemble."_qs)};
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {EXIT_SUCCESS};
    }
    if (parser.isSet(version)) {
        print(stdout, versionText());
        return {EXIT_SUCCESS};
    }
    const StartUp start{std::nullopt, parser.isSet(fullScreen)};
    if (!parser.isSet(home) && !parser.isSet(folder))
        return start;
    const QString startFolder = parser.isSet(home) ? QDir::homePath() : parser.value(folder);
    if (const std::optional<QString> problem = folders::enter(startFolder))
        return {refuse(
            u"Impossible d'entrer dans le dossier « %1 » : %2."_qs.arg(startFolder, *problem))};
    return start;
}
