// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/csv.h"

#include <QObject>

#include <functional>

class ClassWindow;
class QIODevice;

// "Exporter en CSV…" and "Exporter les erreurs en CSV…": every series, or every wrong answer, of
// the children the window shows, in the form of CSV the teacher picks in the file dialog.
class CsvExports : public QObject {
    Q_OBJECT

public:
    explicit CsvExports(ClassWindow* window);

    void exportClass();
    void exportMistakes();

private:
    // Asks where, and in which of the two forms; then `write` writes the file in that form.
    // False when no file was written.
    bool exportAs(const QString& title, const QString& proposed,
                  const std::function<bool(csv::Dialect, QIODevice&)>& write, const QString& what);

    ClassWindow* window;
};
