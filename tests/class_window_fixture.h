// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's window open on folders, its warnings collected instead of shown.

#include "classview/class_window.h"

#include <QSignalSpy>
#include <QStringList>

#include <memory>

struct ClassWindowFixture {
    std::unique_ptr<ClassWindow> window;
    QStringList warnings;

    // False if the folders were not read in time.
    bool open(const QStringList& folders)
    {
        window = std::make_unique<ClassWindow>();
        warnings.clear();
        window->warn = [this](const QString& text) { warnings.append(text); };
        QSignalSpy finished(window.get(), &ClassWindow::folderReadingFinished);
        window->openFolders(folders, ClassWindow::Opening::Replace);
        return finished.wait(10000);
    }
};
