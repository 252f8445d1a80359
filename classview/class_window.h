// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classview/class_dialogs.h"
#include "core/class/class_records.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QThreadPool>

#include <memory>

class ChildChartView;
class ClassListActions;
class ClassSettingsCommand;
class ClassTableModel;
class CsvExports;
class MistakesView;
class PdfFiles;
class QAction;
class QLabel;
class QSortFilterProxyModel;
class QTableView;
class ReportPrinting;

// The teacher's window: the class table above; below, the chosen child's chart and what the child
// and the class misread. Folders are read once, off the GUI thread; the window writes players'
// files only through its class list commands, and reads the folders again after each.
class ClassWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ClassWindow(QWidget* parent = nullptr);
    ~ClassWindow() override;

    // Every box and file dialog of the class view goes through these, so tests answer them.
    void setDialogs(std::unique_ptr<ClassDialogs> replacement)
    {
        installedDialogs = std::move(replacement);
    }
    ClassDialogs& dialogs() const { return *installedDialogs; }

    // Reads `folders` in the background and shows them merged with those already open, or in
    // their place.
    enum class Opening { Replace, Add };
    void openFolders(const QStringList& folders, Opening opening);
    QStringList openFolderList() const;

    const QList<classrecords::ChildRecord>& children() const;
    // The child of the table's row as sorted on screen.
    const classrecords::ChildRecord* childAtRow(int row) const;
    const classrecords::ChildRecord* selectedChild() const;
    // Chooses the child called `name` in the table, if there is one.
    void selectChild(const QString& name);

    QTableView* tableView() const { return table; }
    ClassListActions& classList() const { return *listActions; }

signals:
    void folderReadingFinished();

private:
    struct Reading {
        QList<classrecords::FolderReading> folders;
        QList<classrecords::ChildRecord> children;
    };

    void buildLayout();
    void buildMenus();
    void chooseFolder(Opening opening);
    void finishReading();
    void showSelectedChild();
    void updateStatus();
    void showSettingsProblems(const QStringList& problems);
    void updateActions();

    std::unique_ptr<ClassDialogs> installedDialogs;
    QList<classrecords::FolderReading> openedFolders;
    // Not Qt's global pool: that one also helps paint the window, which must stay responsive.
    QThreadPool readingThread;
    QFutureWatcher<Reading> folderReading;
    ClassTableModel* model = nullptr;
    QSortFilterProxyModel* sorted = nullptr;
    QTableView* table = nullptr;
    ChildChartView* chart = nullptr;
    MistakesView* mistakesView = nullptr;
    QLabel* status = nullptr;
    QLabel* settingsRemark = nullptr;
    QList<QAction*> actionsNeedingChildren;
    QList<QAction*> actionsNeedingAChild;
    QList<QAction*> openingActions;
    QList<QAction*> actionsNeedingAFolder;
    ClassListActions* listActions = nullptr;
    ClassSettingsCommand* settingsCommand = nullptr;
    CsvExports* csvExports = nullptr;
    PdfFiles* pdfFiles = nullptr;
    ReportPrinting* printing = nullptr;
};
