// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/roster.h"

#include <QObject>
#include <QStringList>

#include <optional>

class ClassWindow;
class QAction;
class QMenu;

namespace classrecords {
struct ChildRecord;
}

// The class view's only writes: the teacher imports a class list, renames a child, retires one
// and restores one, from the "Élèves" menu. Each change that moves a child's files is confirmed
// first, naming them; what it did is told in French, and the folders are read again so that the
// table shows the class as Tikomar's chooser now lists it.
class ClassListActions : public QObject {
    Q_OBJECT

public:
    explicit ClassListActions(ClassWindow* window);

    void addTo(QMenu* menu) const;
    // Usable whenever no folder is being read, since the list may make the folder.
    QAction* importAction() const { return importCommand; }
    // Usable on a chosen child.
    QList<QAction*> childActions() const { return {renameCommand, retireCommand}; }
    // Usable while a folder is open.
    QAction* restoreAction() const { return restoreCommand; }
    // Usable once an import added children.
    QAction* undoImportAction() const { return undoImportCommand; }

    // The folder of a change to the whole class (a list to import, a child to restore, the
    // settings): the open one, or the teacher's pick, or one chosen in a file dialog when none is
    // open.
    std::optional<QString> openFolderForChange(const QString& question) const;
    // Reads the folders again, with `folder` among them, and chooses `name` once they are read.
    void readAgain(const QString& folder, const QString& name);

private:
    void chooseListFile();
    void askNewName();
    void askRetire();
    void askRestore();
    void askUndoImport();
    void chooseAfterReading();

    // What the menu commands do once the teacher has answered their questions.
    void importList(const QString& listFile, const QString& folder);
    void renameChild(const QString& folder, const QString& name, const QString& newName);
    void retireChild(const QString& folder, const QString& name);
    void restoreChild(const QString& folder, const roster::RetiredChild& child,
                      const QString& asName);
    // The folder of a change on `child`: the one that holds its file, or the one the teacher
    // picks when several do; nothing if the teacher gives up.
    std::optional<QString> folderOf(const classrecords::ChildRecord& child) const;
    // Tells what a change did, or warns why it was not made.
    void report(const roster::Change& change) const;

    ClassWindow* window;
    QAction* importCommand;
    QAction* renameCommand;
    QAction* retireCommand;
    QAction* restoreCommand;
    QAction* undoImportCommand;
    QString nameToChoose;
    // The children the last import of this window added, and their folder.
    QStringList lastImported;
    QString lastImportFolder;
};
