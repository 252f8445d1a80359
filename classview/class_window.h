// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classview/class_dialogs.h"
#include "classview/frozen_column_table.h"
#include "core/class/class_records.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ChildChartView;
class ClassListActions;
class ClassSettingsCommand;
class ClassTableModel;
class ClassExports;
class MistakesView;
class PdfFiles;
class QAction;
class QLabel;
class QSortFilterProxyModel;
class QTimer;
class ReportPrinting;

// The teacher's window: the class table above; below, the chosen child's chart and what the child
// and the class misread. Folders are read off the GUI thread, then followed: every few seconds
// while the window is in sight, the files whose stamp changed are read again. The window writes
// players' files only through its class list commands, and reads the folders again after each.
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
    // What could not be read of the machine's settings (tikomar.conf), kept in sight.
    void showMachineRemarks(const QStringList& remarks);
    // The class's name in each open folder's settings, or the folder's name, each once.
    QStringList classNames() const;

    const QList<classrecords::ChildRecord>& children() const;
    // The child of the table's row as sorted on screen.
    const classrecords::ChildRecord* childAtRow(int row) const;
    const classrecords::ChildRecord* selectedChild() const;
    // Chooses the child called `name` in the table, if there is one.
    void selectChild(const QString& name);

    FrozenColumnTable* tableView() const { return table; }
    ClassListActions& classList() const { return *listActions; }

    // Reads again, off the GUI thread, what changed in the open folders, and shows it keeping
    // the chosen child, the order and the scroll position; then calls `then`, if given.
    void readChanges(const std::function<void()>& then = {});
    // True until the changes asked for are read and shown.
    bool isReadingChanges() const { return looking; }
    // True until everything asked of the folders is read and shown: the table, the changes, the
    // answers.
    bool isReading() const;
    // True while the open folders are looked at every followInterval.
    bool isFollowing() const;
    // How often the open folders are looked at while the window is in sight: a stamp per file.
    static constexpr std::chrono::milliseconds followInterval{3000};

signals:
    void folderReadingFinished();
    // A look at the folders ended, whether it found changes or not.
    void changesRead();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Reading {
        QList<classrecords::FolderReading> folders;
        QList<classrecords::ChildRecord> children;
    };
    // A new opening shows nobody chosen; changes read keep what the teacher was looking at.
    enum class View { Fresh, Kept };

    void buildLayout();
    void buildMenus();
    void chooseFolder(Opening opening);
    void finishReading();
    void finishChanges();
    void showReading(Reading reading, View view);
    // Looks at the folders while the window is in sight, never while it is hidden or minimised.
    void followWhileInSight();
    void showSelectedChild();
    void updateStatus();
    void showSettingsProblems(const QStringList& problems);
    void updateActions();

    std::unique_ptr<ClassDialogs> installedDialogs;
    QList<classrecords::FolderReading> openedFolders;
    // Not Qt's global pool: that one also helps paint the window, which must stay responsive.
    QThreadPool readingThread;
    QFutureWatcher<Reading> folderReading;
    QFutureWatcher<std::optional<Reading>> following;
    QTimer* followTimer = nullptr;
    QList<std::function<void()>> afterChanges;
    bool openingFolders = false; // folders are being read, or their reading not shown yet
    bool looking = false;        // a look at the folders is under way, or its result not shown
    bool readAgain = false;      // changes were asked for while a look was under way
    int openings = 0;            // changes read from folders opened before are never shown
    int openingsAtLook = 0;      // the openings when the look under way began
    ClassTableModel* model = nullptr;
    QSortFilterProxyModel* sorted = nullptr;
    FrozenColumnTable* table = nullptr;
    ChildChartView* chart = nullptr;
    MistakesView* mistakesView = nullptr;
    QLabel* status = nullptr;
    QLabel* readAt = nullptr;
    QLabel* settingsRemark = nullptr;
    QLabel* machineRemark = nullptr;
    QList<QAction*> actionsNeedingChildren;
    QList<QAction*> actionsNeedingAChild;
    QList<QAction*> openingActions;
    QList<QAction*> actionsNeedingAFolder;
    ClassListActions* listActions = nullptr;
    ClassSettingsCommand* settingsCommand = nullptr;
    ClassExports* exports = nullptr;
    PdfFiles* pdfFiles = nullptr;
    ReportPrinting* printing = nullptr;
};
