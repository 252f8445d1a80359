// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class ClassWindow;
class QSaveFile;

// "Exporter en CSV…", "Exporter pour un tableur (.xlsx)…" and the same for the errors: every
// series, or every wrong answer, of the children the window shows, as CSV in the form the
// teacher picks in the file dialog, or as a spreadsheet file.
class ClassExports : public QObject {
    Q_OBJECT

public:
    enum class Form { Csv, Xlsx };

    explicit ClassExports(ClassWindow* window);

    void exportClass(Form form);
    void exportMistakes(Form form);

private:
    // Writes the file in the form of the filter chosen among `filters`, by its index; `reason`
    // says why it could not when the file itself does not.
    using Writer = std::function<bool(qsizetype filter, QSaveFile& file, QString& reason)>;

    // Asks where, offering `filters` (the first proposed); then `write` writes the file. False
    // when no file was written.
    bool exportAs(const QString& title, const QString& proposed, const QStringList& filters,
                  const Writer& write, const QString& what);
    // The sheet's name in a spreadsheet file: the classes the pages name.
    QString classTitle() const;

    ClassWindow* window;
};
