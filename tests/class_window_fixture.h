// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's window open on folders, every box and file dialog answered by the test.

#include "classview/class_dialogs.h"
#include "classview/class_list_dialogs.h"
#include "classview/class_window.h"

#include <QAction>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

// What the teacher answers, as each test sets it, and what the class view said. An answer left
// unset gives up.
struct ClassAnswers {
    QStringList warnings;
    QStringList told;
    QStringList questions;
    QStringList confirmingButtons;
    bool goAhead = true;
    std::function<std::optional<QString>(const QStringList& folders, const QString& question)>
        pickFolder;
    std::optional<QString> newName;
    QStringList classesOffered;
    std::optional<QString> chosenClass;
    QString folderToOpen;
    // The file to read; `openedIn` keeps the folder the dialog opened in.
    QString fileToOpen;
    QString openedIn;
    // The file to write, in the form whose filter starts with `saveFilter` (empty: the one
    // proposed); `proposedFile` keeps the path the dialog proposed.
    QString fileToSave;
    QString saveFilter;
    QString proposedFile;
    std::function<void(ImportReportDialog&)> readPreview;
    bool importGoesAhead = true;
    std::function<void(ImportReportDialog&)> readImport;
    std::function<bool(RestoreDialog&)> restore;
    std::function<bool(ClassSettingsDialog&)> settle;
    std::function<bool(QPrinter&)> print;
};

class AnsweringClassDialogs : public ClassDialogs {
public:
    explicit AnsweringClassDialogs(ClassAnswers& answers) : answers(answers) {}

    void warn(QWidget*, const QString& text) override { answers.warnings.append(text); }
    void tell(QWidget*, const QString& text) override { answers.told.append(text); }
    bool confirm(QWidget*, const QString& question, const QString& action) override
    {
        answers.questions.append(question);
        answers.confirmingButtons.append(action);
        return answers.goAhead;
    }
    std::optional<QString> chooseFolder(QWidget*, const QStringList& folders,
                                        const QString& question) override
    {
        return answers.pickFolder ? answers.pickFolder(folders, question) : std::nullopt;
    }
    std::optional<QString> chooseClass(QWidget*, const QStringList& classes) override
    {
        answers.classesOffered = classes;
        return answers.chosenClass;
    }
    std::optional<QString> newName(QWidget*, const QString&) override { return answers.newName; }
    QString existingFolder(QWidget*, const QString&, const QString&) override
    {
        return answers.folderToOpen;
    }
    QString fileToOpen(QWidget*, const QString&, const QString& start, const QString&) override
    {
        answers.openedIn = start;
        return answers.fileToOpen;
    }
    QString fileToSave(QWidget*, const QString&, const QString& proposed, const QString& filters,
                       QString* filter) override
    {
        answers.proposedFile = proposed;
        for (const QString& offered : filters.split(QStringLiteral(";;"))) {
            if (filter && !answers.saveFilter.isEmpty() && offered.startsWith(answers.saveFilter))
                *filter = offered;
        }
        return answers.fileToSave;
    }
    bool showImport(ImportReportDialog& dialog) override
    {
        const auto& read = dialog.stage() == ImportReportDialog::Stage::Preview
                               ? answers.readPreview
                               : answers.readImport;
        if (read)
            read(dialog);
        return answers.importGoesAhead;
    }
    bool chooseRetired(RestoreDialog& dialog) override
    {
        return answers.restore && answers.restore(dialog);
    }
    bool editSettings(ClassSettingsDialog& dialog) override
    {
        return answers.settle && answers.settle(dialog);
    }
    bool choosePrinter(QWidget*, QPrinter& printer) override
    {
        return answers.print && answers.print(printer);
    }

private:
    ClassAnswers& answers;
};

struct ClassWindowFixture {
    std::unique_ptr<ClassWindow> window;
    ClassAnswers answers;
    QStringList& warnings = answers.warnings;

    // False if the folders were not read in time.
    bool open(const QStringList& folders)
    {
        window = std::make_unique<ClassWindow>();
        answers = {};
        window->setDialogs(std::make_unique<AnsweringClassDialogs>(answers));
        QSignalSpy finished(window.get(), &ClassWindow::folderReadingFinished);
        window->openFolders(folders, ClassWindow::Opening::Replace);
        return finished.wait(10000) && settled();
    }

    // False if what the window asked of the folders (changes, answers) was not shown in time.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !window->isReading(); }, 10000);
    }

    // The window's command called `text` in its menus, or null.
    QAction* command(const QString& text) const
    {
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Triggers the command called `text`, as the teacher does from a menu; false if it is not
    // there or cannot be used now.
    bool trigger(const QString& text) const
    {
        QAction* action = command(text);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return settled();
    }

    void selectRow(int row) const
    {
        window->tableView()->selectRow(row);
        QVERIFY(settled());
    }
};
