// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The class's settings, kept in the players' folder so that they travel with it (a share, a
// key) and every machine of the class reads the same ones. tikomar-classe writes them; Tikomar
// only reads them. Without the file, Tikomar behaves as it always has.
namespace classsettings {

// Reserved, as every name that starts with ".tikomar-": never a player.
inline const QString fileName = QStringLiteral(".tikomar-reglages");

// A file larger than this is no settings file.
constexpr qint64 maxFileBytes = 256 * 1024;

struct Settings {
    // The children may not change their own level from the menu.
    bool levelCommandsLocked = false;
    // New players come from the class list only: the children cannot register themselves.
    bool registrationClosed = false;
    // The level of a newly registered player.
    int startingLevel = 1;
    // Children whose series last one third longer ("tiers-temps").
    QStringList extraTime;

    bool hasExtraTime(const QString& name) const { return extraTime.contains(name); }
    bool operator==(const Settings&) const = default;
};

// What a settings file says, and the lines it holds, kept so that a rewrite leaves alone what a
// later version wrote.
struct Reading {
    Settings settings;
    // Why some or all of the file could not be read; its settings are then the defaults, line
    // by line. Empty when there is no file.
    QString problem;
    QByteArray bytes;
};

// The settings of `bytes`: "key=value" lines; lines starting with '#' and unknown keys are
// skipped (and kept by rewrite()). A line that cannot be read keeps the default of its setting
// and is named in `problem`.
Reading parse(const QByteArray& bytes);

// The settings of the players' folder, or the defaults when it has none. Never throws, never
// waits on a FIFO, never reads more than maxFileBytes.
Reading read(const QString& playersFolder);

// The bytes of the file with `settings`: the lines of `previous` that hold no known setting stay
// as they were, in their order; the known settings follow.
QByteArray rewrite(const Settings& settings, const QByteArray& previous);

// Writes the settings into the players' folder with the safe rewrite of player files, keeping
// what the file held that this version does not know. Nothing on success, otherwise the reason
// in French.
std::optional<QString> save(const QString& playersFolder, const Settings& settings);

// One third more time: 80 seconds become 107.
constexpr int extraTimeNumerator = 4;
constexpr int extraTimeDenominator = 3;

} // namespace classsettings
