// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"
#include "core/storage/mistakes.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class RulerExample;

// What the chosen child misreads over a period, at a glance: the kinds of mistakes with their
// counts and shares, the numbers misread most, one mistake of the commonest kind on its ruler;
// and below, what the whole class misreads most. The answers are read off the window's thread:
// the chosen child's when they are chosen, the class's when the period or the folders change,
// and then only the files that changed.
class MistakesView : public QWidget {
    Q_OBJECT

public:
    explicit MistakesView(QWidget* parent = nullptr);
    ~MistakesView() override;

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
    // True until the answers asked for are read and shown.
    bool isReading() const { return childPending || classPending; }

signals:
    void answersShown();

private:
    void readClass();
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
    QString answersOf; // the child whose answers childAnswers holds
    classrecords::ChildAnswers childAnswers;
    QList<classrecords::ChildRecord> children;
    classrecords::ClassAnswers classAnswers;
    mistakes::Summary forChild;
    mistakes::Summary forClass;
    QThreadPool readingThread;
    QFutureWatcher<classrecords::ChildAnswers> childReading;
    QFutureWatcher<classrecords::ClassAnswers> classReading;
    bool childPending = false;
    bool classPending = false;
};
