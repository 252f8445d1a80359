// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The players' folder and the player file as the window tests look at them.

#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QListView>

inline QStringList entries()
{
    return QDir(playersFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

inline QStringList shownFile(const WindowFixture& fixture)
{
    return itemsOf(fixture.find<QListView>(layout::playerFileView.name));
}

inline bool isEnabled(const WindowFixture& fixture, QAnyStringView button)
{
    return fixture.find<QPushButton>(button)->isEnabled();
}
