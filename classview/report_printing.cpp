// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/report_printing.h"

#include "classview/class_dialogs.h"
#include "classview/class_documents.h"
#include "classview/class_window.h"

#include <QPrinter>

// Prints the class report or the chosen child's page. Both public methods build a ClassDocument
// from the window and hand it to print(), which prepares a printer from it, has the window's
// dialogs choose the device, and only then lets the document paint itself.
ReportPrinting::ReportPrinting(ClassWindow* window) : QObject(window), window(window)
{
}

void ReportPrinting::printClassReport()
{
    print(classReport(*window));
}

void ReportPrinting::printChildPage()
{
    // Without a page to print, the request ends here and no dialog opens.
    if (const std::optional<ClassDocument> page = childPage(*window))
        print(*page);
}

void ReportPrinting::print(const ClassDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(document.orientation);
    printer.setDocName(document.title);
    if (window->dialogs().choosePrinter(window, printer))
        document.paint(printer);
}
