// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ClassSettingsDialog;
class ImportReportDialog;
class QPrinter;
class QWidget;
class RestoreDialog;

// Every modal box and file dialog of the class view. Tests install their own answers.
class ClassDialogs {
public:
    virtual ~ClassDialogs() = default;

    // A warning with an OK button.
    virtual void warn(QWidget* parent, const QString& text) = 0;
    // What a change did, with an OK button.
    virtual void tell(QWidget* parent, const QString& text) = 0;
    // The question, and the word of the button that goes ahead ("Renommer"): true to go ahead.
    virtual bool confirm(QWidget* parent, const QString& question, const QString& action) = 0;
    // One of `folders`, or nothing when the teacher gives up.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QStringList& folders,
                                                const QString& question) = 0;
    // One of the classes a list names, or nothing when the teacher gives up.
    virtual std::optional<QString> chooseClass(QWidget* parent, const QStringList& classes) = 0;
    // The new name typed for the child `name`, or nothing when the teacher gives up.
    virtual std::optional<QString> newName(QWidget* parent, const QString& name) = 0;

    // A folder, a file to read and a file to write, chosen from the disk: empty when the teacher
    // gives up. `filters` are a file dialog's, separated by ";;"; `filter` is the one shown
    // first, and becomes the one the teacher chose.
    virtual QString existingFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    virtual QString fileToOpen(QWidget* parent, const QString& title, const QString& start,
                               const QString& filters) = 0;
    virtual QString fileToSave(QWidget* parent, const QString& title, const QString& proposed,
                               const QString& filters, QString* filter = nullptr) = 0;

    // A file to read or to write through fileToOpen() and fileToSave(), the dialog opening in
    // the folder of the file last chosen in either (the home folder at first): a teacher who
    // saves to a USB key finds it there the next time. `name` is the file proposed.
    QString openFile(QWidget* parent, const QString& title, const QString& filters);
    QString saveFile(QWidget* parent, const QString& title, const QString& name,
                     const QString& filters, QString* filter = nullptr);

    // The class view's own dialogs, shown until the teacher closes them: true when accepted.
    virtual bool showImport(ImportReportDialog& dialog) = 0;
    virtual bool chooseRetired(RestoreDialog& dialog) = 0;
    virtual bool editSettings(ClassSettingsDialog& dialog) = 0;
    // The printer and its settings: true when the teacher goes ahead.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;

private:
    // Keeps the folder of `path` for the next file dialog when a file was chosen; gives `path`.
    QString remembered(const QString& path);

    QString lastFolder; // empty: the home folder
};

class BoxClassDialogs : public ClassDialogs {
public:
    void warn(QWidget* parent, const QString& text) override;
    void tell(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question, const QString& action) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QStringList& folders,
                                        const QString& question) override;
    std::optional<QString> chooseClass(QWidget* parent, const QStringList& classes) override;
    std::optional<QString> newName(QWidget* parent, const QString& name) override;
    QString existingFolder(QWidget* parent, const QString& title, const QString& start) override;
    QString fileToOpen(QWidget* parent, const QString& title, const QString& start,
                       const QString& filters) override;
    QString fileToSave(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filters, QString* filter = nullptr) override;
    bool showImport(ImportReportDialog& dialog) override;
    bool chooseRetired(RestoreDialog& dialog) override;
    bool editSettings(ClassSettingsDialog& dialog) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
};
