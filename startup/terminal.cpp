// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/terminal.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace terminal {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

void say(QStringView program, const QString& text)
{
    print(stderr, u"%1 : %2\n"_s.arg(program, text));
}

int refuse(QStringView program, const QString& why)
{
    say(program, why);
    return usageError;
}

int refuseCommandLine(QStringView program, const QString& why)
{
    return refuse(program, why + u"\nPour en savoir plus : %1 --help"_s.arg(program));
}

QCommandLineOption helpOption()
{
    return {{u"h"_s, u"help"_s}, u"Affiche cette aide."_s};
}

QCommandLineOption versionOption(QStringView program)
{
    return {{u"v"_s, u"version"_s}, u"Affiche la version de %1 et sa licence."_s.arg(program)};
}

// The copyright line below is printed for the user; reuse is told it is not this file's own.
// REUSE-IgnoreStart
QString versionText(QStringView program)
{
    return u"%1 %2\n"
           u"Copyright © 2026 les développeurs de Tikomar\n"
           u"Licence GPLv3+ : GNU GPL version 3 ou ultérieure "
           u"<https://gnu.org/licenses/gpl.html>.\n"
           u"Tikomar est un logiciel libre : vous pouvez le modifier et le redistribuer.\n"
           u"Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n"_s.arg(
               program, QCoreApplication::applicationVersion());
}
// REUSE-IgnoreEnd

} // namespace terminal
