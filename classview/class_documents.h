// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class ClassWindow;
class QPagedPaintDevice;

// A document the teacher hands out, as the window shows the class now, for a PDF file or a
// printer alike.
struct ClassDocument {
    // What the document holds, as a PDF reader or a printer queue names it.
    QString title;
    QPageLayout::Orientation orientation;
    std::function<void(QPagedPaintDevice&)> paint;
};

// The class report: the table as sorted on screen, with the columns shown, then each child's
// chart in the same order.
ClassDocument classReport(const ClassWindow& window);
// The page of the child chosen in the table; nothing while no child is chosen.
std::optional<ClassDocument> childPage(const ClassWindow& window);
