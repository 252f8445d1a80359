// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"
#include "core/storage/mistakes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class RulerExample;

// What the chosen child misreads over a period, at a glance: the kinds of mistakes with their
// counts and shares, the numbers misread most, one mistake of the commonest kind on its ruler;
// and below, what the whole class misreads most.
class MistakesView : public QWidget {
    Q_OBJECT

public:
    explicit MistakesView(QWidget* parent = nullptr);

    void setClass(const QList<classrecords::ChildRecord>& children);
    // Nothing: no child chosen.
    void setChild(const classrecords::ChildRecord* child);

    enum class Period { Always, LastMonth, LastWeek };
    void setPeriod(Period period);

    // What the view shows, for the tests and for a screen reader.
    const mistakes::Summary& childSummary() const { return forChild; }
    QString childText() const;
    QString classText() const;
    const RulerExample* example() const { return ruler; }

private:
    void showClass();
    void showChild();
    Moment periodStart() const;

    QComboBox* period = nullptr;
    QLabel* title = nullptr;
    QTableWidget* kinds = nullptr;
    QLabel* misread = nullptr;
    RulerExample* ruler = nullptr;
    QLabel* classLine = nullptr;
    QString childName;
    QList<mistakes::SeriesAnswers> childAnswers;
    QList<mistakes::SeriesAnswers> classAnswers;
    mistakes::Summary forChild;
    mistakes::Summary forClass;
};
