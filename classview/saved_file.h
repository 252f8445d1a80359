// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class ClassWindow;
class QSaveFile;

// Writes a file the teacher asked for through `write`, all or nothing, so that a failure leaves
// an earlier file whole. Then the status bar says "`what` dans « path ».", or a warning says why
// the file could not be written, and false comes back. `write` gives that reason in its second
// argument where the file itself cannot tell it.
bool saveForTeacher(ClassWindow& window, const QString& path, const QString& what,
                    const std::function<bool(QSaveFile& file, QString& reason)>& write);
