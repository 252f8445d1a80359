// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <optional>

// What Tikomar's command line asks of the start.
struct StartUp {
    // Set when Tikomar stops before any window or folder is made: the help, the version or an
    // error was printed.
    std::optional<int> exitStatus;
    bool fullScreen = false;
};

// Reads the command line, in French: prints the help, the version or an error, or enters the
// folder asked for.
StartUp followCommandLine(const QStringList& arguments);
