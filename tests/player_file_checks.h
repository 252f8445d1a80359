// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player file's lines as bytes, and the message of an error a file function throws.

#include "core/storage/player_file.h"

#include <QByteArrayList>
#include <QString>

#include <optional>

inline QByteArrayList copiesOf(const playerfile::Lines& lines)
{
    QByteArrayList copies;
    for (qsizetype i = 0; i < lines.size(); ++i)
        copies.append(lines.at(i).toByteArray());
    return copies;
}

// The message of the E that `action` throws, or nothing when it throws none.
template <typename E, typename Action> std::optional<QString> messageThrown(Action action)
{
    try {
        action();
    } catch (const E& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}
