// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class list from the teacher's window: a list imported and what became of each name shown,
// a child renamed or retired only once the teacher confirms a question that names the files, a
// retired child restored from the list of the retired, and the table read again each time. Every
// question is answered by the test.

#include "classview/class_list_actions.h"
#include "classview/class_list_dialogs.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "core/storage/bidi.h"
#include "core/storage/players_folder.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"
#include "tests/without_isolates.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray registered = "*_*\n1\nTes r\xc3\xa9sultats :\n";
const QByteArray leaJournal = "date,niveau,premier nombre,dernier nombre,points,ligne\n";

QStringList names(const ClassWindow& window)
{
    QStringList shown;
    for (int row = 0; row < window.sortedTable()->rowCount(); ++row)
        shown.append(window.childAtRow(row)->name);
    return shown;
}

QStringList column(const QTableWidget& table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(table.item(row, column)->text());
    return texts;
}

} // namespace

class TestClassListWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        folder = root->filePath(u"TALUG1/"_s);
        QVERIFY(QDir(folder).mkpath(u".journal"_s));
        QVERIFY(writeFile(folder + u"Léa"_s, registered));
        QVERIFY(writeFile(folder + u".journal/Léa.csv"_s, leaJournal));
        QVERIFY(writeFile(folder + u"Hugo"_s, registered));
        QVERIFY(opened.open({folder}));
        actions = opened.window->classList();
        actions->confirm = [this](const QString& question, const QString& action) {
            questions.append(question);
            confirmingButtons.append(action);
            return answer;
        };
        actions->tell = [this](const QString& text) { told.append(withoutIsolates(text)); };
        actions->showImport = [this](const roster::Import& import, const QString& listFile,
                                     const QString& into) {
            imported = std::make_unique<ImportReportDialog>(import, listFile, into);
        };
    }

    void cleanup()
    {
        opened.window.reset();
        questions.clear();
        confirmingButtons.clear();
        told.clear();
        imported.reset();
        answer = true;
        root.reset();
    }

    void theMenuOffersTheClassList()
    {
        QMenu* menu = nullptr;
        for (QAction* action : opened.window->menuBar()->actions()) {
            if (action->text() == u"É&lèves"_s)
                menu = action->menu();
        }
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        QCOMPARE(texts, (QStringList{u"&Importer une liste d'élèves…"_s, u"&Renommer l'élève…"_s,
                                     u"Re&tirer l'élève de la classe…"_s, u"R&estaurer un élève…"_s,
                                     u"Ré&glages de la classe…"_s}));
        // Renaming and retiring act on the chosen child.
        QVERIFY(actions->importAction()->isEnabled());
        QVERIFY(actions->restoreAction()->isEnabled());
        for (QAction* action : actions->childActions())
            QVERIFY(!action->isEnabled());
        opened.window->selectRow(0);
        for (QAction* action : actions->childActions())
            QVERIFY(action->isEnabled());
    }

    void anImportShowsWhatBecameOfEachName()
    {
        const QString listFile = root->filePath(u"classe.csv"_s);
        QVERIFY(writeFile(listFile, "El\xe8ve;Classe\r\nNo\xe9;CP\r\nL\xe9"
                                    "a;CP\r\nLEA;CP\r\n"
                                    ".cache;CP\r\nNo\xe9;CP\r\n"));
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        QVERIFY(actions->importList(listFile, folder));
        QVERIFY(finished.wait(10000));
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léa"_s, u"Noé"_s}));
        QCOMPARE(contentOf(folder + u"Noé"_s), registered);
        QVERIFY(opened.warnings.isEmpty());

        QVERIFY(imported);
        QCOMPARE(
            imported->summary(),
            u"« %1 » dans « %2 » :\n1 élève inscrit, 1 élève déjà inscrit, 3 élèves "
            u"refusés.\nLa première ligne, « %3 », est un titre de colonne : elle a été "
            u"ignorée.\nLe fichier n'est pas en UTF-8 : il a été lu en Latin-1 (Windows)."_s.arg(
                bidi::isolated(listFile), bidi::isolated(root->filePath(u"TALUG1"_s)),
                bidi::isolated(u"Elève"_s)));
        const QTableWidget& table = *imported->table();
        QCOMPARE(column(table, 0), (QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(column(table, 1),
                 (QStringList{bidi::isolated(u"Noé"_s), bidi::isolated(u"Léa"_s),
                              bidi::isolated(u"LEA"_s), bidi::isolated(u".cache"_s),
                              bidi::isolated(u"Noé"_s)}));
        QCOMPARE(withoutIsolates(column(table, 2).join(u'|')).split(u'|'),
                 (QStringList{u"inscrit"_s, u"déjà inscrit"_s, u"refusé : ressemble à « Léa »"_s,
                              u"refusé : un nom qui commence par un point est réservé aux "
                              u"fichiers de Tikomar et aux fichiers cachés"_s,
                              u"refusé : déjà dans la liste"_s}));
        // Refused names stand out.
        QCOMPARE(table.item(2, 1)->background().color(), ClassTableModel::problemGround);
        QCOMPARE(table.item(0, 1)->background().style(), Qt::NoBrush);
    }

    void aListThatCannotBeReadChangesNothing()
    {
        const QString fifo = root->filePath(u"liste"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QStringList before = entriesOf(folder);
        QVERIFY(!actions->importList(fifo, folder));
        QCOMPARE(opened.warnings,
                 QStringList{u"Impossible de lire la liste « %1 » : ce n'est pas un fichier "
                             u"ordinaire."_s.arg(fifo)});
        QVERIFY(!imported);
        QCOMPARE(entriesOf(folder), before);
    }

    void aRenameIsConfirmedFirst()
    {
        answer = false;
        QVERIFY(!actions->renameChild(folder, u"Léa"_s, u"Léana"_s));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0],
                 u"Renommer « %1 » en « %2 » ?\n\nSon fichier et son journal changeront de nom :\n"
                 u"  %3\n  %4\n\nLes postes où Tikomar est déjà ouvert montreront le nouveau nom "
                 u"à leur prochain démarrage."_s.arg(
                     bidi::isolated(u"Léa"_s), bidi::isolated(u"Léana"_s),
                     bidi::isolated(folder + u"Léa"_s),
                     bidi::isolated(folder + u".journal/Léa.csv"_s)));
        QCOMPARE(confirmingButtons, QStringList{u"Renommer"_s});
        QCOMPARE(contentOf(folder + u"Léa"_s), registered);

        answer = true;
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        QVERIFY(actions->renameChild(folder, u"Léa"_s, u"Léana"_s));
        QVERIFY(finished.wait(10000));
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léana"_s}));
        QCOMPARE(opened.window->selectedChild()->name, u"Léana"_s); // chosen again
        QCOMPARE(told, QStringList{u"« Léa » s'appelle maintenant « Léana » : %1Léana, "
                                   u"%1.journal/Léana.csv."_s.arg(folder)});
        QCOMPARE(contentOf(folder + u".journal/Léana.csv"_s), leaJournal);

        // A refused name is told at once, without a question.
        QVERIFY(!actions->renameChild(folder, u"Léana"_s, u"HUGO"_s));
        QCOMPARE(questions.size(), 2);
        QCOMPARE(withoutIsolates(opened.warnings.join(u'\n')),
                 u"Impossible de renommer « Léana » en « HUGO » : ressemble à « Hugo »."_s);
    }

    void aRetiredChildIsRestoredFromTheList()
    {
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        answer = false;
        QVERIFY(!actions->retireChild(folder, u"Léa"_s));
        QVERIFY2(questions.value(0).startsWith(
                     u"Retirer « %1 » de la classe ?\n\nSon fichier et son journal seront mis de "
                     u"côté, sans être effacés, dans « %2 » :"_s.arg(
                         bidi::isolated(u"Léa"_s), bidi::isolated(folder + u".tikomar-retires"_s))),
                 qPrintable(questions.value(0)));
        QCOMPARE(confirmingButtons, QStringList{u"Retirer"_s});
        QVERIFY(QFileInfo::exists(folder + u"Léa"_s));
        answer = true;
        QVERIFY(actions->retireChild(folder, u"Léa"_s));
        QVERIFY(finished.wait(10000));
        QCOMPARE(names(*opened.window), QStringList{u"Hugo"_s});
        QVERIFY(told.value(0).startsWith(u"« Léa » ne fait plus partie de la classe"_s));

        // Meanwhile a new child takes the name: the dialog says so and will not restore there.
        QVERIFY(PlayersFolder(folder).registerPlayer(u"Léa"_s));
        const QList<roster::RetiredChild> retired = roster::retiredChildren(folder);
        RestoreDialog dialog(retired, [this](const roster::RetiredChild& child, const QString& as) {
            return roster::restoreRefusal(folder, child, as);
        });
        QCOMPARE(dialog.table()->item(0, 0)->text(), bidi::isolated(u"Léa"_s));
        QCOMPARE(dialog.table()->item(0, 2)->text(), u"oui"_s);
        QCOMPARE(dialog.nameEdit()->text(), u"Léa"_s);
        QVERIFY(!dialog.canRestore());
        QCOMPARE(withoutIsolates(dialog.refusalShown()),
                 u"Impossible de restaurer « Léa » : un joueur porte déjà ce nom."_s);
        QTest::keyClicks(dialog.nameEdit(), u" B"_s);
        QVERIFY(dialog.canRestore());
        QCOMPARE(dialog.refusalShown(), QString());
        QCOMPARE(dialog.asName(), u"Léa B"_s);

        QVERIFY(actions->restoreChild(folder, *dialog.chosen(), dialog.asName()));
        QVERIFY(finished.wait(10000));
        QCOMPARE(names(*opened.window), (QStringList{u"Hugo"_s, u"Léa"_s, u"Léa B"_s}));
        QCOMPARE(opened.window->selectedChild()->name, u"Léa B"_s);
        QCOMPARE(contentOf(folder + u".journal/Léa B.csv"_s), leaJournal);
        QVERIFY(roster::retiredChildren(folder).isEmpty());
        QVERIFY(opened.warnings.isEmpty());
    }

    // A child with files in two folders: the teacher says in which one to act, or nothing happens.
    void aChildInTwoFoldersAsksWhichOne()
    {
        QTemporaryDir other;
        const QString second = other.path() + u"/"_s;
        QVERIFY(writeFile(second + u"Léa"_s, registered));
        QSignalSpy finished(opened.window.get(), &ClassWindow::folderReadingFinished);
        opened.window->openFolders({second}, ClassWindow::Opening::Add);
        QVERIFY(finished.wait(10000));
        const int lea = int(names(*opened.window).indexOf(u"Léa"_s));
        const classrecords::ChildRecord& child = *opened.window->childAtRow(lea);

        QStringList offered;
        QString asked;
        std::optional<QString> pick;
        actions->chooseFolder = [&](const QStringList& folders, const QString& question) {
            offered = folders;
            asked = question;
            return pick;
        };
        QCOMPARE(actions->folderOf(child), std::nullopt);
        QCOMPARE(offered, (QStringList{folder, second}));
        QCOMPARE(asked, u"« %1 » a un fichier dans plusieurs dossiers. Dans lequel faire ce "
                        u"changement ?"_s.arg(bidi::isolated(u"Léa"_s)));
        pick = second;
        QCOMPARE(actions->folderOf(child), second);
        // A child of one folder is asked nothing.
        offered.clear();
        QCOMPARE(actions->folderOf(*opened.window->childAtRow(0)), folder);
        QVERIFY(offered.isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> root;
    QString folder;
    ClassWindowFixture opened;
    ClassListActions* actions = nullptr;
    QStringList questions;
    QStringList confirmingButtons;
    QStringList told;
    bool answer = true;
    std::unique_ptr<ImportReportDialog> imported;
};

QTEST_MAIN(TestClassListWindow)
#include "test_class_list_window.moc"
