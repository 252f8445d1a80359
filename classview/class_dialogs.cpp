// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_dialogs.h"

#include "classview/class_list_dialogs.h"
#include "classview/class_settings_dialog.h"
#include "core/storage/bidi.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Puts the class view's questions to the teacher through Qt's modal boxes and file dialogs, and
// hands back plain values. The base class holds one piece of state, the folder of the file last
// chosen: openFile() and saveFile() start there, call the virtual fileToOpen() or fileToSave(),
// then pass the answer through remembered(). The derived class turns a dialog given up into an
// empty path, std::nullopt or false, which callers test before they act.
constexpr int nameDialogWidth = 420;

// Names and folders are shown as written.
int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    // The box takes its title from the top-level window, so `parent` must not be null.
    QMessageBox box(icon, parent->window()->windowTitle(), text, buttons, parent);
    // Left to itself, QMessageBox guesses the format, and a name such as "<b>Léa</b>" would lose
    // its tags on screen.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

QString ClassDialogs::openFile(QWidget* parent, const QString& title, const QString& filters)
{
    const QString start = lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
    return remembered(fileToOpen(parent, title, start, filters));
}

QString ClassDialogs::saveFile(QWidget* parent, const QString& title, const QString& name,
                               const QString& filters, QString* filter)
{
    // With "/media/cle" as last folder and "classe.csv" as name, the dialog proposes
    // "/media/cle/classe.csv".
    const QDir start = lastFolder.isEmpty() ? QDir::home() : QDir(lastFolder);
    return remembered(fileToSave(parent, title, start.filePath(name), filters, filter));
}

QString ClassDialogs::remembered(const QString& path)
{
    // A dialog given up leaves the folder as it was.
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void BoxClassDialogs::warn(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Warning, text);
}

void BoxClassDialogs::tell(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Information, text);
}

bool BoxClassDialogs::confirm(QWidget* parent, const QString& question, const QString& action)
{
    // Built here rather than through showBox() because both buttons need their own words before
    // the box is shown.
    QMessageBox box(QMessageBox::Question, parent->window()->windowTitle(), question,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    // Only the label changes: the button keeps its standard identity, so exec() still answers
    // QMessageBox::Ok for it.
    box.button(QMessageBox::Ok)->setText(action);
    box.button(QMessageBox::Cancel)->setText(u"Annuler"_s);
    // Enter pressed in haste gives up, as Escape does; going ahead takes a deliberate choice.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> BoxClassDialogs::chooseFolder(QWidget* parent, const QStringList& folders,
                                                     const QString& question)
{
    // Same order and length as `folders`, so that a position in one list is valid in the other.
    QStringList shown;
    for (const QString& folder : folders)
        shown.append(QDir::toNativeSeparators(folder));
    bool chosen = false;
    // The first folder is preselected, and `false` makes the list non-editable: the answer can
    // only be one of the entries.
    const QString folder = QInputDialog::getItem(parent, parent->window()->windowTitle(), question,
                                                 shown, 0, false, &chosen);
    if (!chosen)
        return std::nullopt;
    // Translates back by position: on Windows "C:\Classe" was shown, but the caller gets
    // "C:/Classe" as it passed it.
    return folders.value(shown.indexOf(folder));
}

std::optional<QString> BoxClassDialogs::chooseClass(QWidget* parent, const QStringList& classes)
{
    bool chosen = false;
    const QString chosenClass = QInputDialog::getItem(
        parent, parent->window()->windowTitle(),
        u"Cette liste nomme plusieurs classes. Laquelle importer ?"_s, classes, 0, false, &chosen);
    if (!chosen)
        return std::nullopt;
    return chosenClass;
}

std::optional<QString> BoxClassDialogs::newName(QWidget* parent, const QString& name)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(u"Renommer l'élève"_s);
    // The isolated form goes into the label only; the field below gets the bare name, so that
    // nothing but the name is edited and returned.
    dialog.setLabelText(u"Nouveau nom de « %1 » :"_s.arg(bidi::isolated(name)));
    dialog.setTextValue(name);
    // Comes after the label and the text, since the height hint depends on them.
    dialog.resize(nameDialogWidth, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned exactly as typed, even when empty or unchanged; judging it is left to the caller.
    return dialog.textValue();
}

QString BoxClassDialogs::existingFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString BoxClassDialogs::fileToOpen(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filters)
{
    return QFileDialog::getOpenFileName(parent, title, start, filters);
}

QString BoxClassDialogs::fileToSave(QWidget* parent, const QString& title, const QString& proposed,
                                    const QString& filters, QString* filter)
{
    // Qt reads `filter` for the form shown first and writes the chosen one back; a null pointer is
    // accepted.
    return QFileDialog::getSaveFileName(parent, title, proposed, filters, filter);
}

bool BoxClassDialogs::showImport(ImportReportDialog& dialog)
{
    // The dialog stays the caller's, who can still read the teacher's choices from it after it
    // closes.
    return dialog.exec() == QDialog::Accepted;
}

bool BoxClassDialogs::chooseRetired(RestoreDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool BoxClassDialogs::editSettings(ClassSettingsDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool BoxClassDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    // Accepting writes the settings into `printer`, which the caller then paints on.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
