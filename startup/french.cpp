// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

bool installQtFrench(QTranslator& translator)
{
    return translator.load(QLocale(QLocale::French, QLocale::France), u"qtbase"_s, u"_"_s,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

QString FrenchCommandLine::translate(const char* context, const char* source, const char*,
                                     int) const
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
        std::find_if(std::begin(table), std::end(table),
                     [source](const Words& words) { return qstrcmp(words.english, source) == 0; });
    return found == std::end(table) ? QString() : found->french.toString();
}
