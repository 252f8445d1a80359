// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_list_actions.h"

#include "classview/class_list_dialogs.h"
#include "classview/class_window.h"
#include "core/class/name_list.h"
#include "core/storage/bidi.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int nameDialogWidth = 420;

QString shownFiles(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown.append(u"  "_s + bidi::isolated(file));
    return shown.join(u'\n');
}

} // namespace

ClassListActions::ClassListActions(ClassWindow* window)
    : QObject(window), m_window(window),
      m_import(new QAction(u"&Importer une liste d'élèves…"_s, this)),
      m_rename(new QAction(u"&Renommer l'élève…"_s, this)),
      m_retire(new QAction(u"Re&tirer l'élève de la classe…"_s, this)),
      m_restore(new QAction(u"R&estaurer un élève…"_s, this))
{
    confirm = [window](const QString& question, const QString& action) {
        QMessageBox box(QMessageBox::Question, window->windowTitle(), question,
                        QMessageBox::Ok | QMessageBox::Cancel, window);
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText(action);
        box.button(QMessageBox::Cancel)->setText(u"Annuler"_s);
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    };
    tell = [window](const QString& text) {
        QMessageBox box(QMessageBox::Information, window->windowTitle(), text, QMessageBox::Ok,
                        window);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    chooseFolder = [window](const QStringList& folders,
                            const QString& question) -> std::optional<QString> {
        QStringList shown;
        for (const QString& folder : folders)
            shown.append(QDir::toNativeSeparators(folder));
        bool chosen = false;
        const QString folder = QInputDialog::getItem(window, window->windowTitle(), question, shown,
                                                     0, false, &chosen);
        if (!chosen)
            return std::nullopt;
        return folders.value(shown.indexOf(folder));
    };
    showImport = [window](const roster::Import& import, const QString& listFile,
                          const QString& folder) {
        ImportReportDialog(import, listFile, folder, window).exec();
    };

    connect(m_import, &QAction::triggered, this, &ClassListActions::chooseListFile);
    connect(m_rename, &QAction::triggered, this, &ClassListActions::askNewName);
    connect(m_retire, &QAction::triggered, this, &ClassListActions::askRetire);
    connect(m_restore, &QAction::triggered, this, &ClassListActions::askRestore);
    connect(window, &ClassWindow::folderReadingFinished, this,
            &ClassListActions::chooseAfterReading);
}

void ClassListActions::addTo(QMenu* menu) const
{
    menu->addAction(m_import);
    menu->addSeparator();
    menu->addAction(m_rename);
    menu->addAction(m_retire);
    menu->addSeparator();
    menu->addAction(m_restore);
}

bool ClassListActions::importList(const QString& listFile, const QString& folder)
{
    const namelist::FileReading reading = namelist::readFile(listFile);
    if (!reading.problem.isEmpty()) {
        m_window->warn(reading.problem);
        return false;
    }
    // Each new file is synced to the disk: a class takes a moment, a school several seconds.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const roster::Import import = roster::importNames(folder, reading.list);
    QGuiApplication::restoreOverrideCursor();
    readAgain(folder, {});
    showImport(import, listFile, folder);
    return std::ranges::any_of(import.names, [](const roster::ImportedName& name) {
        return name.outcome == roster::ImportedName::Outcome::Added;
    });
}

bool ClassListActions::renameChild(const QString& folder, const QString& name,
                                   const QString& newName)
{
    if (const std::optional<QString> refusal = roster::renameRefusal(folder, name, newName)) {
        m_window->warn(*refusal);
        return false;
    }
    const QStringList files = roster::filesOf(folder, name);
    if (!confirm(u"Renommer « %1 » en « %2 » ?\n\n%3 :\n%4\n\nLes postes où Tikomar est déjà "
                 u"ouvert montreront le nouveau nom à leur prochain démarrage."_s.arg(
                     bidi::isolated(name), bidi::isolated(newName),
                     files.size() > 1 ? u"Son fichier et son journal changeront de nom"_s
                                      : u"Son fichier changera de nom"_s,
                     shownFiles(files)),
                 u"Renommer"_s))
        return false;
    const roster::Change change = roster::rename(folder, name, newName);
    readAgain(folder, change.made ? newName : name);
    (change.made ? tell : m_window->warn)(change.message);
    return change.made;
}

bool ClassListActions::retireChild(const QString& folder, const QString& name)
{
    if (const std::optional<QString> refusal = roster::retireRefusal(folder, name)) {
        m_window->warn(*refusal);
        return false;
    }
    const QStringList files = roster::filesOf(folder, name);
    if (!confirm(
            u"Retirer « %1 » de la classe ?\n\n%2, sans être effacés, dans « %3 » :\n%4\n\n"
            u"« Élèves » > « Restaurer un élève… » l'y remettra."_s.arg(
                bidi::isolated(name),
                files.size() > 1 ? u"Son fichier et son journal seront mis de côté"_s
                                 : u"Son fichier sera mis de côté"_s,
                bidi::isolated(roster::shown(QDir(folder).filePath(roster::retiredFolderName))),
                shownFiles(files)),
            u"Retirer"_s))
        return false;
    const roster::Change change = roster::retire(folder, name);
    readAgain(folder, {});
    (change.made ? tell : m_window->warn)(change.message);
    return change.made;
}

bool ClassListActions::restoreChild(const QString& folder, const roster::RetiredChild& child,
                                    const QString& asName)
{
    const roster::Change change = roster::restore(folder, child, asName);
    readAgain(folder, change.made ? asName : QString());
    (change.made ? tell : m_window->warn)(change.message);
    return change.made;
}

std::optional<QString> ClassListActions::folderOf(const classrecords::ChildRecord& child) const
{
    if (child.sources.size() < 2)
        return child.sources.value(0);
    return chooseFolder(child.sources,
                        u"« %1 » a un fichier dans plusieurs dossiers. Dans lequel faire ce "
                        u"changement ?"_s.arg(bidi::isolated(child.name)));
}

std::optional<QString> ClassListActions::openFolderForChange(const QString& question) const
{
    const QStringList folders = m_window->openFolderList();
    if (folders.size() > 1)
        return chooseFolder(folders, question);
    if (folders.size() == 1)
        return folders.first();
    const QString folder = QFileDialog::getExistingDirectory(
        m_window, u"Choisir le dossier des joueurs"_s, QDir::currentPath());
    return folder.isEmpty() ? std::nullopt : std::optional(folder);
}

void ClassListActions::chooseListFile()
{
    const std::optional<QString> folder =
        openFolderForChange(u"Dans quel dossier de joueurs inscrire la liste ?"_s);
    if (!folder)
        return;
    const QString listFile =
        QFileDialog::getOpenFileName(m_window, u"Importer une liste d'élèves"_s, QDir::homePath(),
                                     u"Listes d'élèves (*.txt *.csv);;Tous les fichiers (*)"_s);
    if (!listFile.isEmpty())
        importList(listFile, *folder);
}

void ClassListActions::askNewName()
{
    const classrecords::ChildRecord* child = m_window->selectedChild();
    if (!child)
        return;
    const QString name = child->name;
    const std::optional<QString> folder = folderOf(*child);
    if (!folder)
        return;
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(u"Renommer l'élève"_s);
    dialog.setLabelText(u"Nouveau nom de « %1 » :"_s.arg(bidi::isolated(name)));
    dialog.setTextValue(name);
    dialog.resize(nameDialogWidth, dialog.sizeHint().height());
    if (dialog.exec() == QDialog::Accepted)
        renameChild(*folder, name, dialog.textValue().trimmed());
}

void ClassListActions::askRetire()
{
    const classrecords::ChildRecord* child = m_window->selectedChild();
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
    if (retired.isEmpty()) {
        tell(
            u"Aucun élève n'a été retiré de « %1 »."_s.arg(bidi::isolated(roster::shown(*folder))));
        return;
    }
    RestoreDialog dialog(
        retired,
        [folder = *folder](const roster::RetiredChild& child, const QString& asName) {
            return roster::restoreRefusal(folder, child, asName);
        },
        m_window);
    if (dialog.exec() == QDialog::Accepted && dialog.chosen())
        restoreChild(*folder, *dialog.chosen(), dialog.asName());
}

void ClassListActions::readAgain(const QString& folder, const QString& name)
{
    m_nameToChoose = name;
    m_window->openFolders(m_window->openFolderList() + QStringList{folder},
                          ClassWindow::Opening::Replace);
}

void ClassListActions::chooseAfterReading()
{
    const QString name = std::exchange(m_nameToChoose, QString());
    if (name.isEmpty())
        return;
    for (int row = 0; row < m_window->sortedTable()->rowCount(); ++row) {
        if (m_window->childAtRow(row)->name == name) {
            m_window->selectRow(row);
            return;
        }
    }
}
