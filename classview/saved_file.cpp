// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/saved_file.h"

#include "classview/class_dialogs.h"
#include "classview/class_window.h"
#include "core/storage/bidi.h"

#include <QDir>
#include <QSaveFile>
#include <QStatusBar>

using namespace Qt::StringLiterals;

// Opens, writes and commits in that order through a QSaveFile, which touches the file at `path`
// only in commit(). The first step that fails skips the others and leads to the warning, and the
// uncommitted data is dropped with `file`.
bool saveForTeacher(ClassWindow& window, const QString& path, const QString& what,
                    const std::function<bool(QSaveFile& file, QString& reason)>& write)
{
    QSaveFile file(path);
    QString reason;
    if (file.open(QIODevice::WriteOnly) && write(file, reason) && file.commit()) {
        window.statusBar()->showMessage(
            u"%1 dans « %2 »."_s.arg(what, bidi::isolated(QDir::toNativeSeparators(path))));
        return true;
    }
    // A reason set by `write` goes before the file's own error text, which serves when none was
    // given, as when open() fails.
    window.dialogs().warn(&window, u"Impossible d'enregistrer « %1 » : %2"_s.arg(
                                       path, reason.isEmpty() ? file.errorString() : reason));
    return false;
}
