// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player file's lines as bytes, and the message of a storage function's failure.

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

// The message of a failure, or nothing when there is none.
inline std::optional<QString> failureMessage(const std::optional<storage::Failure>& failure)
{
    return failure ? std::optional(failure->message) : std::nullopt;
}
template <typename T> std::optional<QString> failureMessage(const storage::Result<T>& result)
{
    return result ? std::nullopt : std::optional(result.failure().message);
}
