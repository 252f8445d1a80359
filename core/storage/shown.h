// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What a teacher or a child reads of a file in a message: where it is, and what it holds.
namespace shown {

// A path as a person reads it: absolute, clean, with the system's separators. "./Eleves/Lucas"
// says nothing to whoever did not start the program in that folder.
QString path(const QString& path);

// A file's text as it can be shown: control characters as their pictures (␀, ␉) or as �, as
// are characters no font draws and line breaks inside a line; past `maxLength` characters, cut
// with "…", never inside a surrogate pair.
QString printable(QStringView text, qsizetype maxLength);

// A short excerpt of a file's content for a message: printable, and isolated, so that its
// direction controls never reorder the sentence that quotes it.
QString excerpt(QStringView content);

inline constexpr qsizetype maxExcerptLength = 40;

} // namespace shown
