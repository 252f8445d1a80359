// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_exports.h"

#include "classview/class_dialogs.h"
#include "classview/class_window.h"
#include "classview/report_painter.h"
#include "classview/saved_file.h"
#include "core/class/class_export.h"
#include "core/class/xlsx_export.h"
#include "core/storage/bidi.h"

#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The CSV forms, in the order the dialog offers them: the French one first.
const QStringList csvFilters = {
    u"Tableur en français : points-virgules, UTF-8 avec BOM (*.csv)"_s,
    u"CSV standard : virgules, UTF-8 (*.csv)"_s,
};
// With a single form there is nothing to tell apart, so the spreadsheet writers ignore the filter
// index.
const QStringList xlsxFilters = {u"Classeur pour LibreOffice Calc ou Excel (*.xlsx)"_s};

// The index is a position in csvFilters: 1 is the standard form, anything else the French one.
// Reordering that list means changing this test too.
csv::Dialect dialectOf(qsizetype filter)
{
    return filter == 1 ? csv::Dialect::Standard : csv::Dialect::FrenchSpreadsheet;
}

} // namespace

ClassExports::ClassExports(ClassWindow* window) : QObject(window), window(window)
{
}

void ClassExports::exportClass(Form form)
{
    const QList<classrecords::ChildRecord>& children = window->children();
    if (form == Form::Csv) {
        exportAs(
            u"Exporter la classe en CSV"_s, u"classe.csv"_s, csvFilters,
            [&children](qsizetype filter, QSaveFile& file, QString&) {
                // The whole text is built in memory first, so its size is known when the write is
                // checked.
                const QByteArray csv = classexport::classCsv(children, dialectOf(filter));
                // A partial write counts as a failure, as does the -1 QSaveFile gives on error:
                // 4096 bytes written out of 5000 gives false.
                return file.write(csv) == csv.size();
            },
            u"Classe exportée"_s);
        return;
    }
    exportAs(
        u"Exporter la classe pour un tableur"_s, u"classe.xlsx"_s, xlsxFilters,
        [this, &children](qsizetype, QSaveFile& file, QString& reason) {
            // The writer answers with a text: an empty one means success, any other is passed on
            // as the reason for the failure.
            reason = classexport::writeClassXlsx(children, classTitle(), file);
            return reason.isEmpty();
        },
        u"Classe exportée"_s);
}

void ClassExports::exportMistakes(Form form)
{
    const QList<classrecords::ChildRecord>& children = window->children();
    QStringList unread;
    // Called by the writers for what they could not read. It collects the remarks instead of
    // showing them, so that one box can list them all once the file is done.
    const auto remark = [&unread](const QString&, const QString& remark) {
        unread.append(bidi::isolated(remark));
    };
    // Both branches give exportAs()'s answer, which is false when the teacher gives up the file
    // dialog as well as when saving fails.
    const bool saved =
        form == Form::Csv
            ? exportAs(
                  u"Exporter les erreurs de la classe en CSV"_s, u"erreurs.csv"_s, csvFilters,
                  [&](qsizetype filter, QSaveFile& file, QString&) {
                      return classexport::writeMistakesCsv(children, dialectOf(filter), file,
                                                           remark);
                  },
                  u"Erreurs de la classe exportées"_s)
            : exportAs(
                  u"Exporter les erreurs de la classe pour un tableur"_s, u"erreurs.xlsx"_s,
                  xlsxFilters,
                  [&](qsizetype, QSaveFile& file, QString& reason) {
                      reason = classexport::writeMistakesXlsx(children, classTitle(), file, remark);
                      return reason.isEmpty();
                  },
                  u"Erreurs de la classe exportées"_s);
    // The remarks matter only if a file exists: after a failed or abandoned export they are
    // dropped.
    if (saved && !unread.isEmpty())
        window->dialogs().warn(window, u"Erreurs de la classe exportées, sans ce qui n'a pas pu "
                                       u"être lu :\n"_s +
                                           unread.join(u'\n'));
}

bool ClassExports::exportAs(const QString& title, const QString& proposed,
                            const QStringList& filters, const Writer& write, const QString& what)
{
    // Serves both ways: it tells the dialog which form to show first, and holds the teacher's
    // choice afterwards.
    QString chosen = filters.first();
    const QString path =
        window->dialogs().saveFile(window, title, proposed, filters.join(u";;"_s), &chosen);
    if (path.isEmpty())
        return false;
    // A text that matches none of the filters gives -1, raised here to 0, the first form. For CSV,
    // that is the French one.
    const qsizetype filter = std::max(qsizetype(0), filters.indexOf(chosen));
    // Binds the filter index, since saveForTeacher() calls its writer with just the file and the
    // reason.
    return saveForTeacher(*window, path, what, [&](QSaveFile& file, QString& reason) {
        return write(filter, file, reason);
    });
}

QString ClassExports::classTitle() const
{
    return window->classNames().join(classNamesSeparator);
}
