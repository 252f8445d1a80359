// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes of a player file as Tikomar writes it, spelled out once for every test. They stay
// literal, never asked of the code that writes them, so that a change of the format breaks the
// tests instead of passing through them unseen.

#include <QByteArray>

namespace golden {

// A newly registered player's file: the marker line, the level, the results heading; 23 bytes.
inline const QByteArray registeredFile = "*_*\n1\nTes r\xc3\xa9sultats :\n";

// A registered player's file at `level`, as an older version or the teacher may leave it.
inline QByteArray registeredAt(int level)
{
    return "*_*\n" + QByteArray::number(level) + "\nTes r\xc3\xa9sultats :\n";
}

// The head of a file once a series is recorded in it: the level reached, then the results
// heading; the result lines follow.
inline QByteArray recordedHead(int level)
{
    return "Niveau atteint :\n" + QByteArray::number(level) + "\nTes r\xc3\xa9sultats :\n";
}

} // namespace golden
