// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/failure.h"

#include <QString>

#include <optional>

// The folders Tikomar starts in and keeps its players in. Failures come back as French text
// for the teacher who started it, since the program goes on without the folder.
namespace folders {

// Makes the folder `path`, whose parent is there, as the umask allows; one already there is
// fine. 0, or the system's error number.
int makeOne(const QString& path);

// Makes `path` and its missing parents. On failure, the message a teacher reads: the first
// folder that could not be made, as an absolute path, and why.
std::optional<storage::Failure> create(const QString& path);

// Makes `path` the working folder. On failure, the reason in French.
std::optional<QString> enter(const QString& path);

} // namespace folders
