// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/name_list.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The teacher's changes to the class: a list of names registered at once, a child renamed,
// retired and restored. A child's player file and journal always move together, by rename(2)
// within the players' folder, under the child's recording lock, so that no machine recording
// into a shared folder ever sees half a move; nothing is ever deleted nor replaced.
namespace roster {

// What became of one name of a class list.
struct ImportedName {
    enum class Outcome { Added, AlreadyPlayer, Refused };
    namelist::ListedName listed;
    Outcome outcome = Outcome::Refused;
    QString reason; // why it was refused, or what went wrong once it was added
};

struct Import {
    QList<ImportedName> names; // in the list's order
    QString header;            // the column title skipped, if any
    bool readAsLatin1 = false;
};

// Registers every name of `list` that is not yet a player of the players' folder `folder`, with
// the registration's rules, and says what became of each. A name met earlier in the list is
// refused as "déjà dans la liste"; one that differs from a player's name only by case, accents or
// spaces as "ressemble à « Léa »", since the list is there to stop several spellings of one child.
// With Writing::Trial, nothing is written: each name is judged as the import would judge it.
enum class Writing { Write, Trial };
Import importNames(const QString& folder, const namelist::NameList& list,
                   Writing writing = Writing::Write);

// What a change did: whether it was made, and in French, the files it moved and where, or why
// nothing moved, or, when a step failed halfway, where each file is.
struct Change {
    bool made = false;
    QString message;
};

// The files that a change moves, for the teacher to confirm: the player file and, when there is
// one, the journal.
QStringList filesOf(const QString& folder, const QString& name);

// Renames the child `name` of `folder` to `newName`, player file then journal. The new name
// follows the registration's rules and must not look like another player's; the child's file
// must be a regular file, and the child must not be playing on some machine at that moment. A
// child given extra time in the class settings keeps it under the new name.
Change rename(const QString& folder, const QString& name, const QString& newName);
// The sentence that tells why that rename would be refused, as the rename itself judges it, so
// that the teacher hears it before being asked to confirm.
std::optional<QString> renameRefusal(const QString& folder, const QString& name,
                                     const QString& newName);

// The folder of the players' folder where retired children wait, each in a folder of its own
// named after the moment it was retired: one name retired twice is kept twice. Its name is
// reserved: never a player.
inline const QString retiredFolderName = QStringLiteral(".tikomar-retires");

// Retires the child `name`: player file and journal go to a new folder inside
// retiredFolderName. The child must not be playing on some machine at that moment.
Change retire(const QString& folder, const QString& name);
std::optional<QString> retireRefusal(const QString& folder, const QString& name);

// A retired child.
struct RetiredChild {
    QString name;
    QString place; // its folder inside retiredFolderName
    QDateTime retiredAt;
    bool hasJournal = false;
};
// Every retired child of `folder`, by name, then the latest first.
QList<RetiredChild> retiredChildren(const QString& folder);

// Brings a retired child back into `folder` under `asName` (its own name, or another when a new
// player took it since), with the registration's rules. Its folder among the retired is removed
// once empty.
Change restore(const QString& folder, const RetiredChild& child, const QString& asName);
std::optional<QString> restoreRefusal(const QString& folder, const RetiredChild& child,
                                      const QString& asName);

} // namespace roster
