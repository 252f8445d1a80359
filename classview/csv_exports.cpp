// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/csv_exports.h"

#include "classview/class_dialogs.h"
#include "classview/class_window.h"
#include "classview/saved_file.h"
#include "core/class/class_export.h"
#include "core/storage/bidi.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

// Writes the children the window shows to a CSV file, as series or as wrong answers. Both commands
// pass exportAs() a title, a proposed name and a writing function; it asks for the path and the
// dialect, then saveForTeacher() is given that function to run on a QSaveFile. The children are
// fetched from the window inside the function, so after the dialog is answered.
CsvExports::CsvExports(ClassWindow* window) : QObject(window), window(window)
{
}

void CsvExports::exportClass()
{
    exportAs(
        u"Exporter la classe en CSV"_s, u"classe.csv"_s,
        [this](csv::Dialect dialect, QIODevice& file) {
            const QByteArray csv = classexport::classCsv(window->children(), dialect);
            // A short write, or the -1 of a failed one, differs from the size and counts as
            // failure.
            return file.write(csv) == csv.size();
        },
        u"Classe exportée"_s);
}

void CsvExports::exportMistakes()
{
    QStringList unread;
    const bool saved = exportAs(
        u"Exporter les erreurs de la classe en CSV"_s, u"erreurs.csv"_s,
        [this, &unread](csv::Dialect dialect, QIODevice& file) {
            return classexport::writeMistakesCsv(window->children(), dialect, file,
                                                 [&unread](const QString&, const QString& remark) {
                                                     unread.append(bidi::isolated(remark));
                                                 });
        },
        u"Erreurs de la classe exportées"_s);
    // Without a saved file there is nothing the remarks could qualify, so they are dropped.
    if (saved && !unread.isEmpty())
        window->dialogs().warn(window, u"Erreurs de la classe exportées, sans ce qui n'a pas pu "
                                       u"être lu :\n"_s +
                                           unread.join(u'\n'));
}

bool CsvExports::exportAs(const QString& title, const QString& proposed,
                          const std::function<bool(csv::Dialect, QIODevice&)>& write,
                          const QString& what)
{
    const QString french = u"Tableur en français : points-virgules, UTF-8 avec BOM (*.csv)"_s;
    const QString standard = u"CSV standard : virgules, UTF-8 (*.csv)"_s;
    // Goes in as the filter proposed first and comes back as the one picked.
    QString chosen = french;
    const QString path =
        window->dialogs().saveFile(window, title, proposed, french + u";;"_s + standard, &chosen);
    if (path.isEmpty())
        return false;
    // Filters are compared by their whole text; anything but the standard one gives the French
    // form.
    const csv::Dialect dialect =
        chosen == standard ? csv::Dialect::Standard : csv::Dialect::FrenchSpreadsheet;
    return saveForTeacher(*window, path, what,
                          [&](QSaveFile& file) { return write(dialect, file); });
}
