// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringView>

#include <cstdio>

// What both programs say on a terminal, the same way: their messages, the status of a wrong
// command line, their help and version options.
namespace terminal {

// The status of a wrong command line, as GNU programs have it.
constexpr int usageError = 2;

void print(std::FILE* stream, const QString& text);
// "program : text" on standard error.
void say(QStringView program, const QString& text);
// Says why the program cannot start; the status to exit with.
int refuse(QStringView program, const QString& why);
// The same for a wrong command line, with where to learn more.
int refuseCommandLine(QStringView program, const QString& why);

// "-h, --help" and "-v, --version", described in French: Qt describes its own in English.
QCommandLineOption helpOption();
QCommandLineOption versionOption(QStringView program);
// What --version prints: the program, its version, the copyright and the licence.
QString versionText(QStringView program);

} // namespace terminal
