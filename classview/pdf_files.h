// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class ClassWindow;
struct ClassDocument;

// "Enregistrer en PDF…" and "Fiche de l'élève…": the class report, or the chosen child's page,
// as an A4 PDF file where the teacher chooses.
class PdfFiles : public QObject {
    Q_OBJECT

public:
    explicit PdfFiles(ClassWindow* window);

    void saveClassReport();
    void saveChildPage();

private:
    void save(const QString& path, const ClassDocument& document, const QString& what);

    ClassWindow* window;
};
