// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_list_actions.h"

#include "classview/class_dialogs.h"
#include "classview/class_list_dialogs.h"
#include "classview/class_window.h"
#include "core/class/name_list.h"
#include "core/storage/bidi.h"
#include "core/storage/child_files.h"
#include "core/storage/players_folder.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Carries out the teacher's changes to the class list: importing, renaming, retiring, restoring
// and undoing an import. The menu slots settle the child and the folder, then hand over to a
// method that checks or previews the change, has roster make it, calls readAgain() and tells the
// result. Reading ends later, with folderReadingFinished, and only then can chooseAfterReading()
// select the child whose name readAgain() left in nameToChoose. The names and folder of the last
// import are kept for the undo command.
QString shownFiles(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown.append(u"  "_s + bidi::isolated(file));
    return shown.join(u'\n');
}

} // namespace

ClassListActions::ClassListActions(ClassWindow* window)
    : QObject(window), window(window),
      importCommand(new QAction(u"&Importer une liste d'élèves…"_s, this)),
      renameCommand(new QAction(u"&Renommer l'élève…"_s, this)),
      retireCommand(new QAction(u"Re&tirer l'élève de la classe…"_s, this)),
      restoreCommand(new QAction(u"R&estaurer un élève…"_s, this)),
      undoImportCommand(new QAction(u"A&nnuler la dernière importation…"_s, this))
{
    // Nothing has been imported yet in this window; importList() enables the command once children
    // were added.
    undoImportCommand->setEnabled(false);
    connect(undoImportCommand, &QAction::triggered, this, &ClassListActions::askUndoImport);
    connect(importCommand, &QAction::triggered, this, &ClassListActions::chooseListFile);
    connect(renameCommand, &QAction::triggered, this, &ClassListActions::askNewName);
    connect(retireCommand, &QAction::triggered, this, &ClassListActions::askRetire);
    connect(restoreCommand, &QAction::triggered, this, &ClassListActions::askRestore);
    // This runs after every reading of the window, including those not started here, so
    // chooseAfterReading() must cope with having no name to choose.
    connect(window, &ClassWindow::folderReadingFinished, this,
            &ClassListActions::chooseAfterReading);
}

// The menu only shows the actions; they belong to this object.
void ClassListActions::addTo(QMenu* menu) const
{
    menu->addAction(importCommand);
    menu->addAction(undoImportCommand);
    menu->addSeparator();
    menu->addAction(renameCommand);
    menu->addAction(retireCommand);
    menu->addSeparator();
    menu->addAction(restoreCommand);
}

void ClassListActions::importList(const QString& listFile, const QString& folder)
{
    const namelist::FileReading reading = namelist::readFile(listFile);
    if (!reading.problem.isEmpty()) {
        window->dialogs().warn(window, reading.problem);
        return;
    }
    const namelist::Table& table = reading.table;
    // A first guess, enough to find the classes. The teacher may correct the columns in the
    // preview.
    const namelist::Columns guessed = namelist::guessColumns(table);
    // The school register's export names every class of the school: one is imported.
    QString className;
    // With one class or none there is nothing to ask, and className stays empty.
    if (const QStringList classes = namelist::namesOf(table, guessed).classes; classes.size() > 1) {
        const std::optional<QString> chosen = window->dialogs().chooseClass(window, classes);
        if (!chosen)
            return;
        className = *chosen;
    }
    // Nothing is written before the teacher has seen what will be.
    ImportReportDialog preview(
        table, guessed,
        [&](const namelist::Columns& columns) {
            // The same call as the real import, but as a trial: what the preview announces comes
            // from the code that will do the writing.
            return roster::importNames(folder, namelist::namesOf(table, columns, className),
                                       roster::Writing::Trial);
        },
        listFile, folder, window);
    if (!window->dialogs().showImport(preview))
        return;
    // Each new file is synced to the disk: a class takes a moment, a school several seconds.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Uses the columns as the preview leaves them, not the guessed ones, so that the import
    // matches what the teacher accepted.
    const roster::Import import =
        roster::importNames(folder, namelist::namesOf(table, preview.columns(), className));
    // Restored before the report opens, or the teacher would face a dialog under a waiting cursor.
    QGuiApplication::restoreOverrideCursor();
    // Undo covers the latest import only. The earlier names go even if this import adds nobody,
    // which disables the command below.
    lastImported.clear();
    lastImportFolder = folder;
    for (const roster::ImportedName& name : import.names) {
        // Of 25 names listed, if 22 have another outcome, only the 3 added are kept: undoing must
        // not retire children whom this import did not add.
        if (name.outcome == roster::ImportedName::Outcome::Added)
            lastImported.append(name.listed.name);
    }
    undoImportCommand->setEnabled(!lastImported.isEmpty());
    readAgain(folder, {});
    // A second dialog, built from the result rather than from a trial. Its answer is ignored,
    // since the import is already done.
    ImportReportDialog report(import, listFile, folder, window);
    window->dialogs().showImport(report);
}

void ClassListActions::renameChild(const QString& folder, const QString& name,
                                   const QString& newName)
{
    // A value here is the reason for refusing; no value means the change may go ahead. Asking
    // first spares the teacher a confirmation that would lead nowhere.
    if (const std::optional<QString> refusal = roster::renameRefusal(folder, name, newName)) {
        window->dialogs().warn(window, *refusal);
        return;
    }
    // Listed before the change, so that the box shows the files under their present names.
    const QStringList files = roster::filesOf(folder, name);
    // All the values go through one arg() call, which replaces them in a single pass: a name
    // containing "%3" stays as it is.
    if (!window->dialogs().confirm(
            window,
            u"Renommer « %1 » en « %2 » ?\n\n%3 :\n%4\n\nLes postes où Tikomar est déjà "
            u"ouvert montreront le nouveau nom à leur prochain démarrage."_s.arg(
                bidi::isolated(name), bidi::isolated(newName),
                files.size() > 1 ? u"Son fichier et son journal changeront de nom"_s
                                 : u"Son fichier changera de nom"_s,
                shownFiles(files)),
            u"Renommer"_s))
        return;
    const roster::Change change = roster::rename(folder, name, newName);
    // If the rename was not made, the child still bears the old name, so that is the one to select
    // again.
    readAgain(folder, change.made ? newName : name);
    report(change);
}

void ClassListActions::retireChild(const QString& folder, const QString& name)
{
    if (const std::optional<QString> refusal = roster::retireRefusal(folder, name)) {
        window->dialogs().warn(window, *refusal);
        return;
    }
    // More than one file means that the journal is there too, which decides between the plural and
    // singular sentences.
    const QStringList files = roster::filesOf(folder, name);
    if (!window->dialogs().confirm(
            window,
            u"Retirer « %1 » de la classe ?\n\n%2 dans « %3 » :\n%4\n\n"
            u"« Élèves » > « Restaurer un élève… » l'y remettra."_s.arg(
                bidi::isolated(name),
                files.size() > 1
                    ? u"Son fichier et son journal seront mis de côté, sans être effacés,"_s
                    : u"Son fichier sera mis de côté, sans être effacé,"_s,
                bidi::isolated(childfiles::shown(QDir(folder).filePath(roster::retiredFolderName))),
                shownFiles(files)),
            u"Retirer"_s))
        return;
    const roster::Change change = roster::retire(folder, name);
    // No name to choose: a retired child is no longer in the table.
    readAgain(folder, {});
    report(change);
}

void ClassListActions::restoreChild(const QString& folder, const roster::RetiredChild& child,
                                    const QString& asName)
{
    const roster::Change change = roster::restore(folder, child, asName);
    // There is no confirmation here, as the teacher has already chosen the child and the name in
    // RestoreDialog. A failed restore leaves nobody to select.
    readAgain(folder, change.made ? asName : QString());
    report(change);
}

std::optional<QString> ClassListActions::folderOf(const classrecords::ChildRecord& child) const
{
    // With a single source there is nothing to ask.
    if (child.sources.size() < 2)
        return child.sources.value(0);
    return window->dialogs().chooseFolder(
        window, child.sources,
        u"« %1 » a un fichier dans plusieurs dossiers. Dans lequel faire ce "
        u"changement ?"_s.arg(bidi::isolated(child.name)));
}

std::optional<QString> ClassListActions::openFolderForChange(const QString& question) const
{
    // Several open folders call for a choice, a single one is taken without a question, and none
    // leads to the file dialog.
    const QStringList folders = window->openFolderList();
    if (folders.size() > 1)
        return window->dialogs().chooseFolder(window, folders, question);
    if (folders.size() == 1)
        return folders.first();
    const QString folder = window->dialogs().existingFolder(
        window, u"Choisir le dossier des joueurs"_s, QDir::currentPath());
    // The file dialog says "given up" with an empty path, turned here into the std::nullopt that
    // callers test.
    return folder.isEmpty() ? std::nullopt : std::optional(folder);
}

void ClassListActions::chooseListFile()
{
    // The folder comes first: giving up on it avoids asking for a file that could not be imported
    // anywhere.
    const std::optional<QString> folder =
        openFolderForChange(u"Dans quel dossier de joueurs inscrire la liste ?"_s);
    if (!folder)
        return;
    const QString listFile =
        window->dialogs().openFile(window, u"Importer une liste d'élèves"_s,
                                   u"Listes d'élèves (*.txt *.csv);;Tous les fichiers (*)"_s);
    if (!listFile.isEmpty())
        importList(listFile, *folder);
}

void ClassListActions::askNewName()
{
    const classrecords::ChildRecord* child = window->selectedChild();
    if (!child)
        return;
    // A copy, because renameChild() still uses the name after it has the folders read again, when
    // the window may have replaced its records.
    const QString name = child->name;
    const std::optional<QString> folder = folderOf(*child);
    if (!folder)
        return;
    // The typed text is normalised before anything else, so that the refusal check, the question
    // and the rename all work on the same name.
    if (const std::optional<QString> newName = window->dialogs().newName(window, name))
        renameChild(*folder, name, PlayersFolder::typedName(*newName));
}

void ClassListActions::askRetire()
{
    const classrecords::ChildRecord* child = window->selectedChild();
    if (!child)
        return;
    const QString name = child->name;
    if (const std::optional<QString> folder = folderOf(*child))
        retireChild(*folder, name);
}

void ClassListActions::askRestore()
{
    const std::optional<QString> folder =
        openFolderForChange(u"Restaurer un élève de quel dossier de joueurs ?"_s);
    if (!folder)
        return;
    const QList<roster::RetiredChild> retired = roster::retiredChildren(*folder);
    // Tells the teacher at once instead of opening a dialog with nothing to pick.
    if (retired.isEmpty()) {
        window->dialogs().tell(window, u"Aucun élève n'a été retiré de « %1 »."_s.arg(
                                           bidi::isolated(childfiles::shown(*folder))));
        return;
    }
    // The dialog gets the check as a function, so it can test a child and a name together while it
    // is open, without knowing the folder.
    RestoreDialog dialog(
        retired,
        [folder = *folder](const roster::RetiredChild& child, const QString& asName) {
            return roster::restoreRefusal(folder, child, asName);
        },
        window);
    // Acceptance alone is not enough: chosen() is dereferenced, so it must hold a child.
    if (window->dialogs().chooseRetired(dialog) && dialog.chosen())
        restoreChild(*folder, *dialog.chosen(), dialog.asName());
}

void ClassListActions::readAgain(const QString& folder, const QString& name)
{
    // Set before the reading starts, so that it is in place whenever the finished signal arrives.
    // An empty name also cancels an earlier choice still waiting.
    nameToChoose = name;
    // The folder is added because it may not be open yet, as when it was just picked in the file
    // dialog.
    window->openFolders(window->openFolderList() + QStringList{folder},
                        ClassWindow::Opening::Replace);
}

void ClassListActions::chooseAfterReading()
{
    // Taken and emptied in one step: a later reading, started for another reason, will not move
    // the teacher's selection back to this child.
    if (const QString name = std::exchange(nameToChoose, QString()); !name.isEmpty())
        window->selectChild(name);
}

void ClassListActions::askUndoImport()
{
    QStringList shown;
    for (const QString& name : std::as_const(lastImported))
        shown.append(bidi::isolated(name));
    // Giving up here leaves lastImported untouched, so the command stays usable.
    if (!window->dialogs().confirm(
            window,
            u"Annuler la dernière importation ?\n\nCes élèves seront retirés de la classe, "
            u"sans que leurs fichiers soient effacés :\n%1\n\n« Élèves » > « Restaurer un "
            u"élève… » les y remettra."_s.arg(shown.join(u", "_s)),
            u"Annuler l'importation"_s))
        return;
    // Retired as "Retirer…" does: a child who played since keeps every series.
    QStringList told;
    bool allRetired = true;
    // The list is emptied as the loop takes it over, so one import is undone once, even if some
    // children could not be retired.
    for (const QString& name : std::exchange(lastImported, {})) {
        const roster::Change change = roster::retire(lastImportFolder, name);
        // retire() has already run by now, so one failure does not stop the rest: if the second of
        // three names fails, the third is still retired and allRetired ends false.
        allRetired = allRetired && change.made;
        told.append(change.message);
    }
    undoImportCommand->setEnabled(false);
    readAgain(lastImportFolder, {});
    // One box for all the messages, successes included; a single failure is enough to make it a
    // warning.
    if (allRetired)
        window->dialogs().tell(window, told.join(u"\n\n"_s));
    else
        window->dialogs().warn(window, told.join(u"\n\n"_s));
}

void ClassListActions::report(const roster::Change& change) const
{
    if (change.made)
        window->dialogs().tell(window, change.message);
    else
        window->dialogs().warn(window, change.message);
}
