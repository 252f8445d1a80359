// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/players_folder.h"

#include <QString>

#include <optional>

// What Tikomar's command line asks of the start.
struct StartUp {
    // Set when Tikomar stops before any window or folder is made: the help, the version or an
    // error was printed.
    std::optional<int> exitStatus;
    bool fullScreen = false;
    // The child cannot leave the exercise: asked for by --kiosque or by the machine's settings.
    bool kiosk = false;
    // The players' folder, relative to the folder Tikomar starts in or the machine's own.
    QString playersFolder = PlayersFolder::defaultPath;
};

// Reads the command line before any application object is made, in French: prints the help,
// the version or an error, or enters the folder asked for. Without --folder, the players' folder
// that the machine's settings give wins over the working folder, --home included, since the menu
// entry starts Tikomar with it. Only the window needs a display.
StartUp followCommandLine(int argc, char* argv[]);
