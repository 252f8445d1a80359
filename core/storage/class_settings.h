// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/spoken.h"
#include "core/storage/failure.h"

#include <QByteArray>
#include <QMap>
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

// What a child's series are given beside the class's: more time or none, a type face that reads
// more easily, larger print.
struct Adaptations {
    enum class Time : quint8 {
        Usual,
        ThirdMore, // one third more ("tiers-temps"): 80 seconds become 107
        HalfMore,  // half as much again: 80 seconds become 120
        Unlimited, // no time limit: the series ends at 21 points or when the child has finished
    };
    enum class Face : quint8 { Usual, Andika, OpenDyslexic };

    Time time = Time::Usual;
    Face face = Face::Usual;
    // The answer and the instruction in larger print.
    bool largePrint = false;

    bool isUsual() const { return *this == Adaptations(); }
    bool operator==(const Adaptations&) const = default;
};

// The ticks of a series with `time`, rounded up so that the child never has less; none without a
// time limit.
std::optional<int> seriesTicks(Adaptations::Time time, int usualTicks);

// The adaptations in the teacher's words, each once, in the order of the settings dialog:
// "tiers-temps", "temps × 1,5", "sans limite de temps", "Andika", "OpenDyslexic",
// "gros caractères".
QStringList adaptationWords(const Adaptations& adaptations);

struct Settings {
    // The children may not change their own level from the menu.
    bool levelCommandsLocked = false;
    // New players come from the class list only: the children cannot register themselves.
    bool registrationClosed = false;
    // The level of a newly registered player.
    int startingLevel = 1;
    // The children whose series are adapted, by name; none is usual.
    QMap<QString, Adaptations> adaptations;
    // How the pages for the families name the class ("CE1 B, école Jean-Macé"); empty: the
    // folder's name.
    QString className;
    // Tikomar is heard: its sounds and its voice ("son=oui").
    bool sound = true;
    // The words the voice says its numbers in ("nombres=france").
    spoken::Numbers numbers = spoken::Numbers::France;

    Adaptations adaptationsOf(const QString& name) const { return adaptations.value(name); }
    bool operator==(const Settings&) const = default;
};

// What a settings file says, and the bytes it holds, kept so that a rewrite leaves alone what a
// later version wrote.
struct Reading {
    Settings settings;
    // Why some or all of the file could not be read, naming the file; the settings concerned are
    // then the defaults. Empty when there is no file.
    QString problem;
    QByteArray bytes;
    // The file is there but its bytes could not be read at all (not a regular file, too large,
    // no permission): nothing may be written over what nobody could read.
    bool unreadable = false;
};

// The settings of `bytes`, the file at `path`: "key=value" lines; blank lines, lines starting
// with '#' and unknown keys are skipped (and kept by rewrite()). A known setting whose value
// cannot be read keeps its default, and every line that cannot be read is named in `problem`.
Reading parse(const QByteArray& bytes, const QString& path);

// The longest class name kept: one line of a page.
constexpr qsizetype maxClassNameLength = 80;

// The class's name as the pages for the families give it: the one set, or the folder's.
QString classNameOf(const Settings& settings, const QString& playersFolder);

// The path of the settings file of a players' folder.
QString pathIn(const QString& playersFolder);

// The settings of the players' folder, or the defaults when it has none. Never throws, never
// waits on a FIFO, never reads more than maxFileBytes.
Reading read(const QString& playersFolder);

// The bytes of the file with `settings`: the lines of `previous` that hold no known setting stay
// as they were, in their order; the known settings follow.
QByteArray rewrite(const Settings& settings, const QByteArray& previous);

// The settings on disk with the changes that turned `loaded` into `wanted`: a teacher's changes
// never undo those another machine saved in between.
Settings withChanges(const Settings& onDisk, const Settings& loaded, const Settings& wanted);

// Writes into the players' folder the changes that turned `loaded` (as read when the teacher
// began) into `wanted`, through the safe rewrite of player files under the file's recording lock,
// keeping what the file holds that this version does not know. A file that cannot be read is
// never written over.
storage::Result<storage::Written> save(const QString& playersFolder, const Settings& loaded,
                                       const Settings& wanted);

} // namespace classsettings
