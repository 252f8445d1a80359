// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class ClassWindow;
struct ClassDocument;

// "Imprimer…" and "Imprimer la fiche de l'élève…": the class report, or the chosen child's page,
// on the printer the teacher chooses.
class ReportPrinting : public QObject {
    Q_OBJECT

public:
    explicit ReportPrinting(ClassWindow* window);

    void printClassReport();
    void printChildPage();

private:
    void print(const ClassDocument& document);

    ClassWindow* window;
};
