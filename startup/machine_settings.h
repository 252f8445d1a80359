// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How a school sets Tikomar up for every account of a machine: tikomar/tikomar.conf in the XDG
// configuration folders ($XDG_CONFIG_DIRS, /etc/xdg by default), which the user's own
// ($XDG_CONFIG_HOME, ~/.config by default) may override. Both programs read it as they start.
namespace machinesettings {

inline const QString relativePath = QStringLiteral("tikomar/tikomar.conf");
// A larger file is no configuration file.
constexpr qint64 maxFileBytes = 64 * 1024;

// The files that may hold the settings.
struct Files {
    QStringList machine; // the most important first, as $XDG_CONFIG_DIRS lists them
    QString user;
};
// The files of the XDG folders the environment names; relative folders are no XDG folder.
Files filesOfEnvironment();

struct Settings {
    // The players' folder of every account ("dossier-des-joueurs"), absolute, with its final
    // slash; empty when none is set.
    QString playersFolder;
    // The child cannot leave the exercise ("kiosque"); only the machine's files set it, so that
    // a child's account cannot undo it.
    bool kiosk = false;
    // What could not be read, in French, naming the file; what it concerns keeps its default.
    QStringList remarks;
};
// The settings of `files`: a setting of a more important file wins, the user's over all.
Settings read(const Files& files);

// The players' folders a program opens: those its command line names, else the machine's, else
// the one in the working folder (PlayersFolder::defaultPath).
QStringList playersFolders(const QStringList& given, const Settings& settings);

// The settings of this machine and its user, each remark said on standard error.
Settings readAndTell(QStringView program);

} // namespace machinesettings
