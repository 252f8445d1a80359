// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"
#include "core/storage/csv.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPageLayout>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <utility>

class ChildChartView;
class ClassListActions;
class ClassSettingsCommand;
class ClassTableModel;
class MistakesView;
class QAction;
class QLabel;
class QPagedPaintDevice;
class QSortFilterProxyModel;
class QTableView;

// The teacher's window: the class table above; below, the chosen child's chart and what the child
// and the class misread. Folders are read
// once, off the GUI thread; the window writes players' files only through its class list
// commands, and reads the folders again after each.
class ClassWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ClassWindow(QWidget* parent = nullptr);
    ~ClassWindow() override;

    // Reads `folders` in the background and shows them merged with those already open, or in
    // their place.
    enum class Opening { Replace, Add };
    void openFolders(const QStringList& folders, Opening opening);

    bool isReading() const;
    QStringList openFolderList() const;

    // The child of the table's row as sorted on screen.
    const classrecords::ChildRecord* childAtRow(int row) const;
    void selectRow(int row);

    // Each returns false, after telling why, when the file could not be written, and says in
    // the status bar where it was written.
    bool exportCsv(const QString& path, csv::Dialect dialect);
    bool exportMistakesCsv(const QString& path, csv::Dialect dialect);
    bool savePdf(const QString& path);
    bool saveChildPdf(const QString& path);
    void printReport(QPagedPaintDevice& device) const;
    // The page of the child chosen in the table; none while no child is chosen.
    void printChildPage(QPagedPaintDevice& device) const;
    const classrecords::ChildRecord* selectedChild() const;

    QTableView* tableView() const { return m_table; }
    ClassListActions* classList() const { return m_classList; }
    ClassSettingsCommand* classSettings() const { return m_settings; }
    // Why the class settings of open folders could not be read, as the status bar shows it;
    // empty when they all could.
    const QString& settingsRemark() const { return m_settingsProblems; }
    ChildChartView* chartView() const { return m_chart; }
    MistakesView* mistakesView() const { return m_mistakes; }
    const QSortFilterProxyModel* sortedTable() const { return m_sorted; }

    // Every warning box goes through here, so tests answer it.
    std::function<void(const QString&)> warn;

signals:
    void folderReadingFinished();

private:
    struct Reading {
        QList<classrecords::FolderReading> folders;
        QList<classrecords::ChildRecord> children;
    };

    void finishReading();
    void showSelectedChild();
    void updateStatus();
    void showSettingsProblems(const QStringList& problems);
    void updateActions();
    QList<classrecords::ChildRecord> childrenInTableOrder() const;
    // Writes a PDF through `paint`, then tells where it went.
    bool savePdfFile(const QString& path, QPageLayout::Orientation orientation,
                     const std::function<void(QPagedPaintDevice&)>& paint, const QString& what);
    void tellWritten(const QString& what, const QString& path);

    void chooseFolder(Opening opening);
    // Asks where, and in which of the two CSV forms; nothing when the teacher cancels.
    std::optional<std::pair<QString, csv::Dialect>> chooseCsvPath(const QString& title,
                                                                  const QString& proposed);
    bool writeCsv(const QString& path, const QByteArray& bytes, const QString& what);
    void choosePdfFile();
    void chooseChildPdfFile();
    void print(QPageLayout::Orientation orientation,
               const std::function<void(QPagedPaintDevice&)>& paint);

    QList<classrecords::FolderReading> m_folders;
    // Not Qt's global pool: that one also helps paint the window, which must stay responsive.
    QThreadPool m_readingThread;
    QFutureWatcher<Reading> m_reading;
    ClassTableModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_table = nullptr;
    ChildChartView* m_chart = nullptr;
    MistakesView* m_mistakes = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_settingsRemark = nullptr;
    QString m_settingsProblems;
    QList<QAction*> m_actionsNeedingChildren;
    QList<QAction*> m_actionsNeedingAChild;
    QList<QAction*> m_openingActions;
    QList<QAction*> m_actionsNeedingAFolder;
    ClassListActions* m_classList = nullptr;
    ClassSettingsCommand* m_settings = nullptr;
};
