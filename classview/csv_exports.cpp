// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/csv_exports.h"

#include "classview/class_dialogs.h"
#include "classview/class_window.h"
#include "classview/saved_file.h"
#include "core/class/class_export.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

CsvExports::CsvExports(ClassWindow* window) : QObject(window), window(window)
{
}

void CsvExports::exportClass()
{
    exportAs(
        u"Exporter la classe en CSV"_s, u"classe.csv"_s,
        [this](csv::Dialect dialect) { return classexport::classCsv(window->children(), dialect); },
        u"Classe exportée"_s);
}

void CsvExports::exportMistakes()
{
    exportAs(
        u"Exporter les erreurs de la classe en CSV"_s, u"erreurs.csv"_s,
        [this](csv::Dialect dialect) {
            return classexport::mistakesCsv(window->children(), dialect);
        },
        u"Erreurs de la classe exportées"_s);
}

void CsvExports::exportAs(const QString& title, const QString& proposed,
                          const std::function<QByteArray(csv::Dialect)>& bytes, const QString& what)
{
    const QString french = u"Tableur en français : points-virgules, UTF-8 avec BOM (*.csv)"_s;
    const QString standard = u"CSV standard : virgules, UTF-8 (*.csv)"_s;
    QString chosen = french;
    const QString path = window->dialogs().fileToSave(
        window, title, QDir::home().filePath(proposed), french + u";;"_s + standard, &chosen);
    if (path.isEmpty())
        return;
    const QByteArray csv =
        bytes(chosen == standard ? csv::Dialect::Standard : csv::Dialect::FrenchSpreadsheet);
    saveForTeacher(*window, path, what,
                   [&csv](QSaveFile& file) { return file.write(csv) == csv.size(); });
}
