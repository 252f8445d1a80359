// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// Who plays whom, across the machines that share a players' folder: a child chosen on a machine
// leaves a small mark there, so that another machine choosing the same name can say so. Only
// told, never waited on: a mark that cannot be read or written changes nothing else.
namespace presence {

// A mark refreshed this recently, by the folder's own clock, means the child plays there now; it
// is refreshed at each series.
constexpr std::chrono::minutes freshFor{3};

// Another machine (or another Tikomar of this one) that plays the child.
struct Elsewhere {
    QString host;
    QDateTime since;
};

// Who else played `name` lately, if anyone.
std::optional<Elsewhere> playedElsewhere(const QString& folder, const QString& name);

// Marks `name` as played here since `since`, or refreshes the mark.
void claim(const QString& folder, const QString& name, const QDateTime& since);

// Removes the mark of `name` if it is still this process's.
void release(const QString& folder, const QString& name);

} // namespace presence
