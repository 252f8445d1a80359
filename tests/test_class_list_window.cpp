// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class list from the teacher's window: a list imported and what became of each name shown,
// a child renamed or retired only once the teacher confirms a question that names the files, a
// retired child restored from the list of the retired, and the table read again each time. Every
// question is answered by the test.

#include "classview/class_list_dialogs.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "core/storage/bidi.h"
#include "core/storage/players_folder.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/without_isolates.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A journal with its heading row and no results. init() writes it for Léa, and the rename and
// restore tests compare it byte for byte under the new name, which shows that the journal moved
// with its content intact.
const QByteArray leaJournal = "date,niveau,premier nombre,dernier nombre,points,ligne\n";

// The tests look commands up by their full menu text, so the mnemonic "&" and the ellipsis
// character must match the window's own text exactly.
const QString renameCommand = QStringLiteral("&Renommer l'élève…");
const QString retireCommand = QStringLiteral("Re&tirer l'élève de la classe…");

// Gives the names in table order, so a comparison with a list checks the sorting as well as who is
// in the class.
QStringList names(const ClassWindow& window)
{
    QStringList shown;
    for (int row = 0; row < window.tableView()->model()->rowCount(); ++row)
        shown.append(window.childAtRow(row)->name);
    return shown;
}

// The cell texts of one column, top to bottom, with their bidi isolates kept. The column must have
// an item in each row, because item() gives null for a cell that was never filled.
QStringList column(const QTableWidget& table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(table.item(row, column)->text());
    return texts;
}

// The texts of a dialog's labels, as the teacher reads them.
QStringList labelTexts(const QWidget& dialog)
{
    // findChildren() also reaches labels nested in inner widgets. The isolates are stripped so
    // that expected texts can be written as plain French.
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(withoutIsolates(label->text()));
    return texts;
}

} // namespace

// Qt Test runs init() before each private slot that is a test and cleanup() after it, so each test
// starts with its own folder holding Hugo and Léa. A test puts its replies in `answers` before it
// triggers a command, since the dialogs are answered while the command runs.
class TestClassListWindow : public QObject {
    Q_OBJECT

private slots:
    // Léa has a file and a journal, Hugo just a file. A QVERIFY that fails here makes Qt Test skip
    // the test itself, so no test runs on a half-built folder.
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        // The path keeps its final slash because the tests build file paths by adding a name
        // straight after it.
        folder = root->filePath(u"TALUG1/"_s);
        // mkpath() creates the class folder and its journal folder in one go; both must exist
        // before the files below are written.
        QVERIFY(QDir(folder).mkpath(u".journal"_s));
        QVERIFY(writeFile(folder + u"Léa"_s, golden::registeredFile));
        QVERIFY(writeFile(folder + u".journal/Léa.csv"_s, leaJournal));
        QVERIFY(writeFile(folder + u"Hugo"_s, golden::registeredFile));
        // Opened last, so that the first reading already finds both children.
        QVERIFY(opened.open({folder}));
    }

    void cleanup()
    {
        // The window goes before the temporary directory, whose destruction deletes the files the
        // window has open as its class.
        opened.window.reset();
        root.reset();
    }

    void theMenuOffersTheClassList()
    {
        QMenu* menu = nullptr;
        for (QAction* action : opened.window->menuBar()->actions()) {
            // The menu is found by its title, so a changed title leaves `menu` null and fails at
            // the QVERIFY below instead of crashing.
            if (action->text() == u"É&lèves"_s)
                menu = action->menu();
        }
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators carry no text worth comparing; the expected list holds just the commands,
            // in menu order.
            if (!action->isSeparator())
                texts.append(action->text());
        }
        QCOMPARE(texts,
                 (QStringList{u"&Importer une liste d'élèves…"_s,
                              u"A&nnuler la dernière importation…"_s, renameCommand, retireCommand,
                              u"R&estaurer un élève…"_s, u"Ré&glages de la classe…"_s}));
        // Renaming and retiring act on the chosen child, from the menu or the table's own menu.
        QVERIFY(opened.command(u"&Importer une liste d'élèves…"_s)->isEnabled());
        QVERIFY(opened.command(u"R&estaurer un élève…"_s)->isEnabled());
        const QList<QAction*> onTable = opened.window->tableView()->actions();
        // Compares pointers, not texts: the table's own menu must hold the very same QAction
        // objects as the menu bar, so enabling one place enables the other.
        QCOMPARE(onTable, (QList{opened.command(renameCommand), opened.command(retireCommand)}));
        // No row is chosen yet, so there is no child to act on.
        for (QAction* action : onTable)
            QVERIFY(!action->isEnabled());
        opened.selectRow(0);
        for (QAction* action : onTable)
            QVERIFY(action->isEnabled());
    }

    void anImportShowsWhatBecameOfEachName()
    {
        const QString listFile = root->filePath(u"classe.csv"_s);
        // The bytes are Latin-1: \xe9 followed by a plain letter or a semicolon is not valid
        // UTF-8. The literal is cut after "L\xe9" because a hex escape takes in as many hex digits
        // as follow, and the "a" of Léa would become part of it.
        QVERIFY(writeFile(listFile, "El\xe8ve;Classe\r\nNo\xe9;CP\r\nL\xe9"
                                    "a;CP\r\nLEA;CP\r\n"
                                    ".cache;CP\r\nNo\xe9;CP\r\n"));
        QStringList summary;
        QList<QStringList> columns;
        QList<QBrush> nameGrounds;
        answers.fileToOpen = listFile;
        // Everything is copied out of the dialog while it is open, so the comparisons can wait
        // until the command has returned.
        answers.readImport = [&](ImportReportDialog& dialog) {
            summary = labelTexts(dialog);
            const QTableWidget& table = *dialog.findChild<QTableWidget*>();
            for (int c = 0; c < table.columnCount(); ++c)
                columns.append(column(table, c));
            for (int row = 0; row < table.rowCount(); ++row)
                nameGrounds.append(table.item(row, 1)->background());
        };
        // The spy is made before the command, so a reading that ends while the command runs is
        // counted too.
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        // wait() looks for a new signal, and would time out if the reading had already ended;
        // hence the test for an empty spy first.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léa"_s, u"Noé"_s}));
        // A child registered by import gets the same file content as the ones init() wrote.
        QCOMPARE(contentOf(folder + u"Noé"_s), golden::registeredFile);
        QVERIFY(answers.warnings.isEmpty());

        // Five names follow the heading: Noé is registered, Léa was there already, and LEA, .cache
        // and the second Noé are refused, which makes 1, 1 and 3.
        QCOMPARE(summary,
                 QStringList{u"« %1 » dans « %2 » :\n1 élève inscrit, 1 élève déjà inscrit, 3 "
                             u"élèves refusés.\nLa première ligne, « Elève », est un titre de "
                             u"colonne : elle a été ignorée.\nLe fichier n'est pas en UTF-8 : il "
                             u"a été lu en Latin-1 (Windows)."_s.arg(listFile,
                                                                     root->filePath(u"TALUG1"_s))});
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns[0], (QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(columns[1], (QStringList{bidi::isolated(u"Noé"_s), bidi::isolated(u"Léa"_s),
                                          bidi::isolated(u"LEA"_s), bidi::isolated(u".cache"_s),
                                          bidi::isolated(u"Noé"_s)}));
        // The column is joined to strip the isolates in one call, then split again; this works
        // because no outcome contains a "|".
        QCOMPARE(withoutIsolates(columns[2].join(u'|')).split(u'|'),
                 (QStringList{u"inscrit"_s, u"déjà inscrit"_s, u"refusé : ressemble à « Léa »"_s,
                              u"refusé : un nom qui commence par un point est réservé aux "
                              u"fichiers de Tikomar et aux fichiers cachés"_s,
                              u"refusé : déjà dans la liste"_s}));
        // Refused names stand out.
        QCOMPARE(nameGrounds[2].color(), ClassTableModel::problemGround);
        // A default QBrush has the style NoBrush, so the registered Noé in row 0 has no ground of
        // its own, unlike LEA in row 2.
        QCOMPARE(nameGrounds[0].style(), Qt::NoBrush);
    }

    // The school register's export names every class: the teacher picks one, its children
    // come by first name, and the import can be undone, the children set aside as "Retirer…"
    // does.
    void anImportOfOneClassIsUndone()
    {
        const QString listFile = root->filePath(u"onde.csv"_s);
        // Two children named Anaïs share CP A, so their names need a surname initial: MARTIN gives
        // "Anaïs M." and DUPONT "Anaïs D.". Lou, in CE1 B, must stay out of the class.
        QVERIFY(writeFile(listFile, "Nom \xe9l\xe8ve;Nom d'usage \xe9l\xe8ve;Pr\xe9nom \xe9l\xe8ve;"
                                    "Libell\xe9 classe\r\nMARTIN;;Ana\xefs;CP A\r\n"
                                    "DUPONT;;Ana\xefs;CP A\r\nROY;;Lou;CE1 B\r\n"));
        answers.fileToOpen = listFile;
        answers.chosenClass = u"CP A"_s;
        // The action is kept and looked at again through the test: disabled before any import,
        // still disabled after one that was given up, and disabled once more after the undo.
        QAction* undo = opened.command(u"A&nnuler la dernière importation…"_s);
        QVERIFY(!undo->isEnabled());
        // The preview says what will be done, and nothing is written when the teacher goes back.
        const QStringList before = entriesOf(folder);
        QStringList preview;
        answers.readPreview = [&](ImportReportDialog& dialog) {
            preview = labelTexts(dialog);
            // Compared while the preview is still open, so writing ahead of the teacher's answer
            // would show. A failed QCOMPARE leaves just this lambda, but the test is still marked
            // as failed.
            QCOMPARE(entriesOf(folder), before);
        };
        // The teacher reads the preview and goes back.
        answers.importGoesAhead = false;
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        QVERIFY2(preview.join(u'\n').contains(u"2 élèves à inscrire, aucun élève déjà inscrit, "
                                              "aucun élève refusé."_s),
                 qPrintable(preview.join(u'\n')));
        QCOMPARE(entriesOf(folder), before);
        QVERIFY(!undo->isEnabled());

        answers.importGoesAhead = true;
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        // The classes come in the order the file first names them; sorted by name, CE1 B would be
        // first.
        QCOMPARE(answers.classesOffered, (QStringList{u"CP A"_s, u"CE1 B"_s}));
        QCOMPARE(names(*opened.window),
                 (QStringList{u"Anaïs D."_s, u"Anaïs M."_s, u"Hugo"_s, u"Léa"_s}));

        QVERIFY(opened.trigger(u"A&nnuler la dernière importation…"_s));
        QCOMPARE(answers.confirmingButtons.last(), u"Annuler l'importation"_s);
        // Hugo and Léa were in the class before the import, so the undo leaves them.
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léa"_s}));
        QStringList retired;
        for (const roster::RetiredChild& child : roster::retiredChildren(folder))
            retired.append(child.name);
        // Sorted here so that the test does not depend on the order in which the retired are
        // listed.
        retired.sort();
        QCOMPARE(retired, (QStringList{u"Anaïs D."_s, u"Anaïs M."_s}));
        QVERIFY(!undo->isEnabled());
        QVERIFY(answers.warnings.isEmpty());
    }

    // The preview shows the file's first rows in their columns; a list without titles gives its
    // first column as written, and the teacher points at the surnames to tell two Anaïs apart.
    void thePreviewTakesTheColumnsTheTeacherChooses()
    {
        const QString listFile = root->filePath(u"liste.csv"_s);
        // This time the file is valid UTF-8 and has no heading, so its first line is already a
        // child.
        QVERIFY(writeFile(listFile, "Ana\xc3\xafs;Martin\nAna\xc3\xafs;Dupont\nZo\xc3\xa9;Roy\n"));
        answers.fileToOpen = listFile;
        QList<QStringList> fileRows;
        QStringList before;
        QStringList after;
        // Reads the preview's outcomes as "name: outcome" lines. It is called twice, before and
        // after the surname column is chosen. The table is asked for by object name because the
        // dialog has a second one, "fileRows".
        const auto outcomes = [](const ImportReportDialog& dialog) {
            const QTableWidget& table = *dialog.findChild<QTableWidget*>(u"outcomes"_s);
            QStringList lines;
            for (int row = 0; row < table.rowCount(); ++row)
                lines.append(withoutIsolates(table.item(row, 1)->text() + u": "_s +
                                             table.item(row, 2)->text()));
            return lines;
        };
        answers.readPreview = [&](ImportReportDialog& dialog) {
            const QTableWidget& rows = *dialog.findChild<QTableWidget*>(u"fileRows"_s);
            for (int row = 0; row < rows.rowCount(); ++row) {
                // The row header holds the line number in the file, so each collected row reads
                // like "1", "Anaïs", "Martin".
                QStringList cells{rows.verticalHeaderItem(row)->text()};
                for (int c = 0; c < rows.columnCount(); ++c)
                    cells.append(withoutIsolates(rows.item(row, c)->text()));
                fileRows.append(cells);
            }
            before = outcomes(dialog);
            QComboBox* surnames = nullptr;
            for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
                // The surname box is recognised by its first entry, "aucune", the choice of no
                // column at all.
                if (combo->itemText(0) == u"aucune"_s)
                    surnames = combo;
            }
            QVERIFY(surnames);
            // Each column is named with its first row, here a child.
            surnames->setCurrentIndex(surnames->findText(u"Colonne 2 (« \u2068Martin\u2069 »)"_s));
            // Entry 0 is "aucune", so column 2 stands at index 2. If findText() had found nothing
            // it would have given -1, and this line would fail.
            QCOMPARE(surnames->currentIndex(), 2);
            // Read again in the same open dialog: the choice alone must have updated the outcomes.
            after = outcomes(dialog);
            // Enter imports, from wherever the keyboard is in the dialog.
            dialog.show();
            // focusWidget() is null until a window of the application is active, so the key below
            // would have no widget to go to without this wait.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        };
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(fileRows, (QList<QStringList>{{u"1"_s, u"Anaïs"_s, u"Martin"_s},
                                               {u"2"_s, u"Anaïs"_s, u"Dupont"_s},
                                               {u"3"_s, u"Zoé"_s, u"Roy"_s}}));
        // With first names alone the second Anaïs repeats the first and is refused.
        QCOMPARE(before,
                 (QStringList{u"Anaïs: à inscrire"_s, u"Anaïs: refusé : déjà dans la liste"_s,
                              u"Zoé: à inscrire"_s}));
        // With the surnames, Martin and Dupont give two distinct names, and nobody is refused any
        // more.
        QCOMPARE(after, (QStringList{u"Anaïs M.: à inscrire"_s, u"Anaïs D.: à inscrire"_s,
                                     u"Zoé: à inscrire"_s}));
        QCOMPARE(names(*opened.window),
                 (QStringList{u"Anaïs D."_s, u"Anaïs M."_s, u"Hugo"_s, u"Léa"_s, u"Zoé"_s}));
    }

    void aListThatCannotBeReadChangesNothing()
    {
        // A FIFO with no writer: a plain blocking open for reading would hang, so the import has
        // to notice what kind of file it is before reading it.
        const QString fifo = root->filePath(u"liste"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QStringList before = entriesOf(folder);
        bool reported = false;
        answers.fileToOpen = fifo;
        // Set if a report is ever shown; it must stay false, since there is nothing to report on.
        answers.readImport = [&](ImportReportDialog&) { reported = true; };
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        QCOMPARE(answers.warnings,
                 QStringList{u"Impossible de lire la liste « %1 » : ce n'est pas un fichier "
                             u"ordinaire."_s.arg(fifo)});
        QVERIFY(!reported);
        // The class folder has the same entries as before the command.
        QCOMPARE(entriesOf(folder), before);
    }

    void aRenameIsConfirmedFirst()
    {
        // Row 1 is Léa, as the table sorts Hugo first.
        opened.selectRow(1);
        // The blanks around the name are there on purpose: the question and the new file must both
        // say "Léana" without them.
        answers.newName = u" Léana "_s;
        answers.goAhead = false;
        QVERIFY(opened.trigger(renameCommand));
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(answers.questions[0],
                 u"Renommer « %1 » en « %2 » ?\n\nSon fichier et son journal changeront de nom :\n"
                 u"  %3\n  %4\n\nLes postes où Tikomar est déjà ouvert montreront le nouveau nom "
                 u"à leur prochain démarrage."_s.arg(
                     bidi::isolated(u"Léa"_s), bidi::isolated(u"Léana"_s),
                     bidi::isolated(folder + u"Léa"_s),
                     bidi::isolated(folder + u".journal/Léa.csv"_s)));
        QCOMPARE(answers.confirmingButtons, QStringList{u"Renommer"_s});
        // The answer was no, so the file is still under its old name.
        QCOMPARE(contentOf(folder + u"Léa"_s), golden::registeredFile);

        answers.goAhead = true;
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        // The same command again, this time confirmed; it asks a second question, which is why the
        // counts below stand at 2.
        QVERIFY(opened.trigger(renameCommand));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léana"_s}));
        QCOMPARE(opened.window->selectedChild()->name, u"Léana"_s); // chosen again
        QCOMPARE(withoutIsolates(answers.told.join(u'\n')),
                 u"« Léa » s'appelle maintenant « Léana » : %1Léana, "
                 u"%1.journal/Léana.csv."_s.arg(folder));
        QCOMPARE(contentOf(folder + u".journal/Léana.csv"_s), leaJournal);

        // A refused name is told at once, without a question.
        answers.newName = u"HUGO"_s;
        // "HUGO" differs from Hugo in case alone, which is enough to be refused. The count of
        // questions stays at 2, so the refusal came before any confirmation.
        QVERIFY(opened.trigger(renameCommand));
        QCOMPARE(answers.questions.size(), 2);
        QCOMPARE(withoutIsolates(answers.warnings.join(u'\n')),
                 u"Impossible de renommer « Léana » en « HUGO » : ressemble à « Hugo »."_s);

        // The teacher gives up at the name: nothing is asked.
        answers.newName.reset();
        // An empty optional stands for a cancelled name prompt, unlike an empty string, which
        // would be a name typed as nothing. The one warning counted below is still the one about
        // HUGO.
        QVERIFY(opened.trigger(renameCommand));
        QCOMPARE(answers.questions.size(), 2);
        QCOMPARE(answers.warnings.size(), 1);
    }

    void aRetiredChildIsRestoredFromTheList()
    {
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        opened.selectRow(1);
        answers.goAhead = false;
        QVERIFY(opened.trigger(retireCommand));
        // value(0) gives an empty string when no question was asked, so the check fails cleanly
        // where operator[] would assert. Only the start is compared, because the question goes on
        // after the colon.
        QVERIFY2(answers.questions.value(0).startsWith(
                     u"Retirer « %1 » de la classe ?\n\nSon fichier et son journal seront mis de "
                     u"côté, sans être effacés, dans « %2 » :"_s.arg(
                         bidi::isolated(u"Léa"_s), bidi::isolated(folder + u".tikomar-retires"_s))),
                 qPrintable(answers.questions.value(0)));
        QCOMPARE(answers.confirmingButtons, QStringList{u"Retirer"_s});
        // Refused first: the file must not have moved.
        QVERIFY(QFileInfo::exists(folder + u"Léa"_s));
        answers.goAhead = true;
        QVERIFY(opened.trigger(retireCommand));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(names(*opened.window), QStringList{u"Hugo"_s});
        QVERIFY(withoutIsolates(answers.told.value(0))
                    .startsWith(u"« Léa » ne fait plus partie de la classe"_s));

        // Meanwhile a new child takes the name: the dialog says so and will not restore there.
        QVERIFY(PlayersFolder(folder).registerPlayer(u"Léa"_s));
        QStringList shown;
        QList<bool> canRestore;
        QStringList refusals;
        // Plays the teacher inside the restore dialog, recording what is shown and whether OK can
        // be pressed.
        answers.restore = [&](RestoreDialog& dialog) {
            const QTableWidget& table = *dialog.findChild<QTableWidget*>();
            QLineEdit& name = *dialog.findChild<QLineEdit*>();
            const QPushButton& restore =
                *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            shown = {table.item(0, 0)->text(), table.item(0, 2)->text(), name.text()};
            // The first round types nothing and judges the proposed "Léa", which is taken: OK is
            // disabled and the reason shown. The second adds " B" to it, giving "Léa B", which is
            // free: OK is enabled and the reason gone.
            for (const QString& typed : {QString(), u" B"_s}) {
                QTest::keyClicks(&name, typed);
                canRestore.append(restore.isEnabled());
                refusals.append(labelTexts(dialog).filter(u"Impossible"_s).join(u'\n'));
            }
            // Has the restoration go ahead with the name now in the field.
            return true;
        };
        QVERIFY(opened.trigger(u"R&estaurer un élève…"_s));
        QCOMPARE(shown, (QStringList{bidi::isolated(u"Léa"_s), u"oui"_s, u"Léa"_s}));
        QCOMPARE(canRestore, (QList{false, true}));
        QCOMPARE(refusals,
                 (QStringList{u"Impossible de restaurer « Léa » : un joueur porte déjà ce nom."_s,
                              QString()}));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        // The new Léa keeps her place, and the restored child comes back beside her as Léa B.
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léa"_s, u"Léa B"_s}));
        QCOMPARE(opened.window->selectedChild()->name, u"Léa B"_s);
        // The journal follows the file to the new name, with the content it had when Léa was
        // retired.
        QCOMPARE(contentOf(folder + u".journal/Léa B.csv"_s), leaJournal);
        QVERIFY(roster::retiredChildren(folder).isEmpty());
        QVERIFY(answers.warnings.isEmpty());

        // Nobody left to restore: the teacher is told so.
        QVERIFY(opened.trigger(u"R&estaurer un élève…"_s));
        QCOMPARE(withoutIsolates(answers.told.last()),
                 u"Aucun élève n'a été retiré de « %1 »."_s.arg(root->filePath(u"TALUG1"_s)));
    }

    // A child with files in two folders: the teacher says in which one to act, or nothing happens.
    void aChildInTwoFoldersAsksWhichOne()
    {
        QTemporaryDir other;
        const QString second = other.path() + u"/"_s;
        QVERIFY(writeFile(second + u"Léa"_s, golden::registeredFile));
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        // Add keeps the first folder open, so Léa now has a file in both.
        opened.window->openFolders({second}, ClassWindow::Opening::Add);
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        // The row is looked up by name, since the second folder could have changed the order.
        opened.selectRow(int(names(*opened.window).indexOf(u"Léa"_s)));

        QStringList offered;
        QString asked;
        // Left empty at first, which stands for a teacher who picks no folder. The lambda captures
        // it by reference, so setting it later changes the next answer without a new lambda.
        std::optional<QString> pick;
        answers.pickFolder = [&](const QStringList& folders, const QString& question) {
            offered = folders;
            asked = question;
            return pick;
        };
        // Stays false to the end of the test: the questions are read, but no child is retired.
        answers.goAhead = false;
        QVERIFY(opened.trigger(retireCommand));
        QCOMPARE(offered, (QStringList{folder, second}));
        QCOMPARE(asked, u"« %1 » a un fichier dans plusieurs dossiers. Dans lequel faire ce "
                        u"changement ?"_s.arg(bidi::isolated(u"Léa"_s)));
        // With no folder picked, the command stops before the confirmation.
        QVERIFY(answers.questions.isEmpty());
        pick = second;
        QVERIFY(opened.trigger(retireCommand));
        QCOMPARE(answers.questions.size(), 1);
        // The question names the file in the picked folder, so the choice did reach the command.
        QVERIFY2(answers.questions[0].contains(bidi::isolated(second + u"Léa"_s)),
                 qPrintable(answers.questions[0]));
        // A child of one folder is asked nothing.
        offered.clear();
        // Row 0 is Hugo, whose file is in the first folder alone. `offered` was cleared just
        // before, so it would be filled again if the folder were asked for.
        opened.selectRow(0);
        QVERIFY(opened.trigger(retireCommand));
        QVERIFY(offered.isEmpty());
        QVERIFY2(answers.questions[1].contains(bidi::isolated(folder + u"Hugo"_s)),
                 qPrintable(answers.questions[1]));
    }

private:
    // Held by pointer so that init() can make a new directory for each test and cleanup() can
    // delete it.
    std::unique_ptr<QTemporaryDir> root;
    QString folder;
    ClassWindowFixture opened;
    // Must stay declared after `opened`: members are initialised in the order of their
    // declaration, and this one binds to a part of it.
    ClassAnswers& answers = opened.answers;
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in that same file.
QTEST_MAIN(TestClassListWindow)
#include "test_class_list_window.moc"
