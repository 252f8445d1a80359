// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/player_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <functional>
#include <optional>

// Settings files as a teacher or an administrator writes them in a text editor: "key=value"
// lines, blank lines and lines starting with '#'. The class's settings and Tikomar's own
// configuration read them the same way.
namespace settinglines {

// The lines of a settings file; a byte order mark that an editor put first is no part of them.
playerfile::Lines linesOf(const QByteArray& bytes);

// What a line holds: nothing to read (blank, a comment), a "key=value" setting, or neither.
struct Line {
    enum class Kind { Nothing, Setting, Unreadable } kind = Kind::Nothing;
    QByteArrayView key;   // trimmed
    QByteArrayView value; // as written after the '='
};
Line lineOf(QByteArrayView text);

// Why a setting's value cannot be taken, in French, or nothing when it is taken (or skipped).
using Taking = std::function<std::optional<QString>(QByteArrayView key, QByteArrayView value)>;

// Hands every setting of `bytes` to `take`, and names the lines that could not be read, each with
// its number, an excerpt and its reason: the first few, then how many more.
QStringList read(const QByteArray& bytes, const Taking& take);

} // namespace settinglines
