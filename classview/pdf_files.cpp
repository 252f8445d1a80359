// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/pdf_files.h"

#include "classview/class_dialogs.h"
#include "classview/class_documents.h"
#include "classview/class_window.h"
#include "classview/saved_file.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Asks the teacher for a path, then writes the class report or the selected child's page there as
// an A4 PDF. Both ways meet in save, which sets up the writer and lets the document paint itself;
// an empty path ends the matter without a file.
constexpr int pdfResolution = 300;
const QString pdfFilter = QStringLiteral("Documents PDF (*.pdf)");

} // namespace

PdfFiles::PdfFiles(ClassWindow* window) : QObject(window), window(window)
{
}

void PdfFiles::saveClassReport()
{
    const QString path = window->dialogs().saveFile(
        window, u"Enregistrer le bilan de la classe en PDF"_s, u"classe.pdf"_s, pdfFilter);
    if (!path.isEmpty())
        save(path, classReport(*window), u"Bilan de la classe enregistré"_s);
}

void PdfFiles::saveChildPage()
{
    const classrecords::ChildRecord* child = window->selectedChild();
    const std::optional<ClassDocument> page = childPage(*window);
    if (!child || !page)
        return;
    // A name may hold characters a file name had better not: only visible ones are proposed.
    QString name;
    // The slash is left out as it would part folders: "A/B" proposes "Fiche AB.pdf".
    for (const QChar c : child->name) {
        if (c.isPrint() && c != u'/')
            name += c;
    }
    const QString path =
        window->dialogs().saveFile(window, u"Enregistrer la fiche de l'élève en PDF"_s,
                                   u"Fiche %1.pdf"_s.arg(name), pdfFilter);
    if (!path.isEmpty())
        save(path, *page, u"Fiche de l'élève enregistrée"_s);
}

void PdfFiles::save(const QString& path, const ClassDocument& document, const QString& what)
{
    // The document is held by reference, so the writing has to happen before save returns.
    saveForTeacher(*window, path, what, [this, &document](QSaveFile& file, QString&) {
        {
            // The inner block ends the writer before the file's error is looked at: the end of the
            // PDF is written when the writer goes, and a failure there must count too.
            QPdfWriter writer(&file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(document.orientation);
            writer.setResolution(pdfResolution);
            writer.setTitle(document.title);
            writer.setCreator(u"tikomar-classe"_s);
            document.paint(writer);
        }
        return file.error() == QFileDevice::NoError;
    });
}
