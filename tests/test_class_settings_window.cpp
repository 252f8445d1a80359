// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class settings from the teacher's window: the dialog shows what the folder's file says, the
// teacher's changes land in that file and the status bar says where, the table then shows who has
// extra time; with several folders the teacher picks one; a file that cannot be read is remarked
// in the window and in the dialog, and one that nobody can read is never written over.

#include "classview/class_settings_dialog.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "core/storage/bidi.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/without_isolates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Column = ClassTableModel::Column;

namespace {

// The content init() gives to the first folder, byte for byte as a save writes it, so that an
// untouched file can be compared with it. The lock and the list differ from the defaults, so a
// dialog that ignored the file would be noticed.
const QByteArray settingsFile = "# Réglages de la classe, écrits par tikomar-classe.\n"
                                "commandes-de-niveau=verrouillees\ninscription=liste\n"
                                "niveau-de-depart=1\ntiers-temps=Émile\n";

// The & marks the keyboard mnemonic in a Qt action's text and belongs to the string handed to
// trigger().
const QString settingsCommand = QStringLiteral("Ré&glages de la classe…");

// Finds a box by its exact label and returns null when none has it. The callers use the result
// without looking, so a label reworded in the dialog has to be reworded in these tests as well.
QCheckBox* box(const ClassSettingsDialog& dialog, const QString& text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

QCheckBox* levelCommandsBox(const ClassSettingsDialog& dialog)
{
    return box(dialog, u"Verrouiller les commandes de niveau"_s);
}

// Found by object name, since a dialog may hold other tables inside its widgets. The reference
// supposes that the table exists.
QTableWidget& adaptationsTable(const ClassSettingsDialog& dialog)
{
    return *dialog.findChild<QTableWidget*>(u"adaptations"_s);
}

// The time or the face chosen for a row of the adaptations.
QComboBox& choiceAt(const QTableWidget& table, int row, int column)
{
    // Only for the time and face columns, whose cells hold combo boxes. The large print is a check
    // mark on the item itself, and the cast would give null there.
    return *qobject_cast<QComboBox*>(table.cellWidget(row, column));
}

// Column 0 holds the child's name. These numbers have to follow the layout of the dialog's table.
constexpr int timeColumn = 1;
constexpr int faceColumn = 2;
constexpr int printColumn = 3;

// What the dialog shows, one line each: the choices, then each child's adaptations.
QStringList shown(const ClassSettingsDialog& dialog)
{
    // Five lines come before the children, a number on which aNameThatIsNoPlayerCanBeTakenOut()
    // relies when it skips them. The bools print as 1 or 0. The spin box, the line edit and the
    // combo box are found by type alone: a spin box has a line edit inside it and the table has
    // combo boxes, so the class name and the numbers must be the first ones findChild() meets.
    QStringList lines{
        u"commandes verrouillées : %1"_s.arg(levelCommandsBox(dialog)->isChecked()),
        u"inscription par la liste : %1"_s.arg(
            box(dialog, u"Inscription par la liste de la classe seulement"_s)->isChecked()),
        u"niveau de départ : %1"_s.arg(dialog.findChild<QSpinBox*>()->value()),
        u"son : %1, nombres : %2"_s
            .arg(box(dialog, u"Tikomar parle et fait des sons"_s)->isChecked())
            .arg(dialog.findChild<QComboBox*>()->currentText()),
        u"nom de la classe : « %1 » (à défaut « %2 »)"_s.arg(
            dialog.findChild<QLineEdit*>()->text(),
            dialog.findChild<QLineEdit*>()->placeholderText()),
    };
    const QTableWidget& table = adaptationsTable(dialog);
    for (int row = 0; row < table.rowCount(); ++row)
        lines.append(u"%1 : %2 / %3%4"_s.arg(
            withoutIsolates(table.item(row, 0)->text()),
            choiceAt(table, row, timeColumn).currentText(),
            choiceAt(table, row, faceColumn).currentText(),
            table.item(row, printColumn)->checkState() == Qt::Checked ? u" / gros"_s : QString()));
    return lines;
}

// The teacher gives `name` the time or the face `choice`, as the dialog words it.
void choose(QTableWidget& table, const QString& name, int column, const QString& choice)
{
    // The beginning of the text is enough, because a name that is no player is followed by a
    // remark in the same cell. If no row fits, nothing changes and nothing is said; the caller's
    // comparison has to reveal it.
    for (int row = 0; row < table.rowCount(); ++row) {
        if (withoutIsolates(table.item(row, 0)->text()).startsWith(name)) {
            QComboBox& box = choiceAt(table, row, column);
            // A failed QVERIFY marks the test as failed but leaves only this helper, and the
            // caller goes on.
            QVERIFY(box.findText(choice) >= 0);
            box.setCurrentIndex(box.findText(choice));
        }
    }
}

void checkLargePrint(QTableWidget& table, const QString& name)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (withoutIsolates(table.item(row, 0)->text()).startsWith(name))
            table.item(row, printColumn)->setCheckState(Qt::Checked);
    }
}

// The wording of the choices in the dialog. Picking one of the two « usual » entries means no
// adaptation: a child left with nothing else gets no line in the file.
const QString usualTime = QStringLiteral("comme la classe");
const QString thirdMore = QStringLiteral("tiers-temps (×4/3)");
const QString usualFace = QStringLiteral("celle de Tikomar");

QPushButton* saveButton(const ClassSettingsDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
}

// The "Adaptations" column by child name.
QStringList adaptationsColumn(const ClassWindow& window)
{
    // Names come from childAtRow() and texts from the view's own model, by the same row number, so
    // the list also checks the order in which the teacher sees the children.
    QStringList texts;
    const QAbstractItemModel& table = *window.tableView()->model();
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(window.childAtRow(row)->name + u": "_s +
                     withoutIsolates(table.index(row, int(Column::Adaptations)).data().toString()));
    return texts;
}

// The remark the status bar keeps in sight while settings cannot be read: the whole reason under
// the pointer, or nothing.
QString settingsRemark(const ClassWindow& window)
{
    // Three outcomes: the tooltip while the remark is shown, an empty string when the label exists
    // but is hidden, and « no remark » when there is no such label, so that a missing label cannot
    // pass for a hidden one. isVisibleTo() asks about the label within the window and holds even
    // if the window itself is not on screen.
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        if (label->text().contains(u"Réglages de la classe illisibles"_s))
            return label->isVisibleTo(&window) ? label->toolTip() : QString();
    }
    return u"no remark"_s;
}

} // namespace

// Each test opens a window on one or both folders, sets `answers` to play the teacher, triggers
// the command, then compares the file, the table and the status bar. The `settle` answer receives
// the dialog: it can read or change it, and returns true to save or false to give up. It must be
// set before the trigger, since it is called while the command runs.
class TestClassSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QTest calls this before each test, and each row of a table, so a file written or
        // replaced by one test is never met by the next. Only the first folder gets a settings
        // file. Léa is a player in both, which severalFoldersAskWhich() needs.
        root = std::make_unique<QTemporaryDir>();
        first = root->filePath(u"poste1"_s);
        second = root->filePath(u"poste2"_s);
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        for (const QString& name : {u"Émile"_s, u"Léa"_s, u"anne"_s})
            QVERIFY(writeFile(first + u'/' + name, golden::registeredFile));
        for (const QString& name : {u"Léa"_s, u"Noé"_s})
            QVERIFY(writeFile(second + u'/' + name, golden::registeredFile));
        QVERIFY(writeFile(classsettings::pathIn(first), settingsFile));
    }

    void cleanup()
    {
        // The window goes before the folders it reads, so that it is not left watching paths that
        // are being deleted. `asked` is emptied because the test object, and with it this list,
        // lives through the whole run.
        opened.window.reset();
        asked.clear();
        root.reset();
    }

    void dialogShowsTheFileAndSavesTheChanges()
    {
        QVERIFY(opened.open({first}));
        ClassWindow& window = *opened.window;
        // The first folder alone: « anne » comes first despite her small letter, and Émile comes
        // before Léa, so neither case nor accents push a name to the end.
        QCOMPARE(adaptationsColumn(window),
                 (QStringList{u"anne: "_s, u"Émile: tiers-temps"_s, u"Léa: "_s}));
        QVERIFY(!window.tableView()->isColumnHidden(int(Column::Adaptations)));

        // The teacher gives up: nothing changes.
        answers.settle = [this](ClassSettingsDialog& dialog) {
            // Records the dialog as it opened, then gives up by returning false. The file is
            // compared byte by byte afterwards, which would also reveal a save that changed
            // nothing but the form.
            asked.append(shown(dialog));
            return false;
        };
        QVERIFY(opened.trigger(settingsCommand));
        QCOMPARE(asked, (QStringList{u"commandes verrouillées : 1"_s,
                                     u"inscription par la liste : 1"_s, u"niveau de départ : 1"_s,
                                     u"son : 1, nombres : comme en France (soixante-dix, "
                                     u"quatre-vingt-dix)"_s,
                                     u"nom de la classe : «  » (à défaut « %1 »)"_s.arg(
                                         QFileInfo(first).fileName()),
                                     u"anne : comme la classe / celle de Tikomar"_s,
                                     u"Émile : tiers-temps (×4/3) / celle de Tikomar"_s,
                                     u"Léa : comme la classe / celle de Tikomar"_s}));
        QCOMPARE(contentOf(classsettings::pathIn(first)), settingsFile);

        answers.settle = [](ClassSettingsDialog& dialog) {
            levelCommandsBox(dialog)->setChecked(false);
            dialog.findChild<QSpinBox*>()->setValue(3);
            choose(adaptationsTable(dialog), u"Émile"_s, timeColumn, usualTime);
            choose(adaptationsTable(dialog), u"Léa"_s, timeColumn, u"sans limite de temps"_s);
            choose(adaptationsTable(dialog), u"Léa"_s, faceColumn, u"OpenDyslexic"_s);
            checkLargePrint(adaptationsTable(dialog), u"anne"_s);
            // Typed with spaces around it and a tab inside: the file gets « CE1 B, école Jean-Macé
            // », trimmed and with a plain space for the tab. The reader refuses a tab in a class
            // name, so it has to be gone before the save.
            dialog.findChild<QLineEdit*>()->setText(u"  CE1 B,\técole Jean-Macé "_s);
            box(dialog, u"Tikomar parle et fait des sons"_s)->setChecked(false);
            dialog.findChild<QComboBox*>()->setCurrentIndex(2);
            return true;
        };
        // The spy is made before the trigger, because the folder may be read again before
        // trigger() returns.
        QSignalSpy finished(&window, &ClassWindow::folderReadingFinished);
        // Row 2 is Léa, after anne and Émile. She is chosen so that the end of the test can tell
        // whether the choice survives the new reading of the folder.
        opened.selectRow(2);
        QVERIFY(opened.trigger(settingsCommand));
        // Émile's line is gone since he is back to the class's usual time. Léa's time and face
        // take one line each, and the numbers chosen by index 2 are written as « suisse ».
        QCOMPARE(contentOf(classsettings::pathIn(first)),
                 QByteArray("# Réglages de la classe, écrits par tikomar-classe.\n"
                            "commandes-de-niveau=permises\ninscription=liste\n"
                            "niveau-de-depart=3\nsans-limite-de-temps=Léa\n"
                            "police-opendyslexic=Léa\ngros-caracteres=anne\n"
                            "nom-de-la-classe=CE1 B, école Jean-Macé\nson=non\nnombres=suisse\n"));
        // wait() notices only a signal that comes after it is called, so the signals already
        // caught are looked at first; otherwise a quick reading would cost ten seconds and fail.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(window.classNames(), QStringList{u"CE1 B, école Jean-Macé"_s});
        QCOMPARE(adaptationsColumn(window),
                 (QStringList{u"anne: gros caractères"_s, u"Émile: "_s,
                              u"Léa: sans limite de temps, OpenDyslexic"_s}));
        // Said once the table is read again, which would have cleared it; Léa is still chosen.
        QCOMPARE(window.statusBar()->currentMessage(),
                 u"Réglages de la classe enregistrés dans « %1 »."_s.arg(
                     bidi::isolated(classsettings::pathIn(first))));
        QCOMPARE(window.selectedChild()->name, u"Léa"_s);
        QVERIFY(opened.warnings.isEmpty());

        // Nobody left with an adaptation: the column goes.
        answers.settle = [](ClassSettingsDialog& dialog) {
            // Léa loses both her choices and row 0, anne, her large print. These were the last
            // adaptations in the folder, which is the condition for the column to be hidden.
            QTableWidget& table = adaptationsTable(dialog);
            choose(table, u"Léa"_s, timeColumn, usualTime);
            choose(table, u"Léa"_s, faceColumn, usualFace);
            table.item(0, printColumn)->setCheckState(Qt::Unchecked);
            return true;
        };
        QVERIFY(opened.trigger(settingsCommand));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QVERIFY(window.tableView()->isColumnHidden(int(Column::Adaptations)));
    }

    // Settings belong to a players' folder: with two open, the teacher says which, and a child of
    // both folders shows where the extra time is given.
    void severalFoldersAskWhich()
    {
        QVERIFY(opened.open({first, second}));
        ClassWindow& window = *opened.window;
        QStringList questions;
        // The question and the folders offered are recorded in one list, so that the comparison
        // below checks both the wording and the order of the folders. The answer is optional,
        // which leaves room for a teacher who picks none.
        answers.pickFolder = [&](const QStringList& folders, const QString& question) {
            questions.append(question);
            questions.append(folders);
            return std::optional(second);
        };
        answers.settle = [this](ClassSettingsDialog& dialog) {
            asked.append(shown(dialog));
            choose(adaptationsTable(dialog), u"Léa"_s, timeColumn, thirdMore);
            return true;
        };
        QSignalSpy finished(&window, &ClassWindow::folderReadingFinished);
        QVERIFY(opened.trigger(settingsCommand));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(questions,
                 (QStringList{u"Les réglages de quel dossier de joueurs ?"_s, first, second}));
        // The second folder has no settings file yet, so the dialog shows the defaults: no lock,
        // free registration, level 1. The locked settings of the first folder must not leak into
        // it.
        QCOMPARE(asked, (QStringList{u"commandes verrouillées : 0"_s,
                                     u"inscription par la liste : 0"_s, u"niveau de départ : 1"_s,
                                     u"son : 1, nombres : comme en France (soixante-dix, "
                                     u"quatre-vingt-dix)"_s,
                                     u"nom de la classe : «  » (à défaut « %1 »)"_s.arg(
                                         QFileInfo(second).fileName()),
                                     u"Léa : comme la classe / celle de Tikomar"_s,
                                     u"Noé : comme la classe / celle de Tikomar"_s}));
        // The folder that was not picked keeps its file byte for byte, while the picked one gets
        // Léa alone.
        QCOMPARE(contentOf(classsettings::pathIn(first)), settingsFile);
        QCOMPARE(classsettings::read(second).settings.adaptations.keys(), QStringList{u"Léa"_s});
        // Léa is in both folders but has extra time in the second only, so her cell names that
        // folder. Émile is in one folder, and no folder needs naming.
        QCOMPARE(adaptationsColumn(window),
                 (QStringList{u"anne: "_s, u"Émile: tiers-temps"_s,
                              u"Léa: tiers-temps dans %1"_s.arg(QDir::toNativeSeparators(second)),
                              u"Noé: "_s}));
    }

    // A child renamed or retired by hand leaves their name in the file: the teacher sees it and
    // can take it out.
    void aNameThatIsNoPlayerCanBeTakenOut()
    {
        // Paul has a line in the settings but no player file in this folder; Noé has both. The
        // dialog must show Paul with a remark, and still let his time be changed like any other.
        QVERIFY(writeFile(classsettings::pathIn(second), "tiers-temps=Paul\ntiers-temps=Noé\n"));
        QVERIFY(opened.open({second}));
        answers.settle = [this](ClassSettingsDialog& dialog) {
            // Skips the five lines about the class as a whole and keeps those about the children.
            asked.append(shown(dialog).mid(5));
            choose(adaptationsTable(dialog), u"Paul"_s, timeColumn, usualTime);
            return true;
        };
        QVERIFY(opened.trigger(settingsCommand));
        QCOMPARE(asked,
                 (QStringList{u"Léa : comme la classe / celle de Tikomar"_s,
                              u"Noé : tiers-temps (×4/3) / celle de Tikomar"_s,
                              u"Paul (n'est pas un élève de ce dossier) : tiers-temps (×4/3) / "
                              u"celle de Tikomar"_s}));
        // Putting Paul back to the usual time takes his name out of the file, whereas Noé, not
        // touched, stays.
        QCOMPARE(classsettings::read(second).settings.adaptations.keys(), QStringList{u"Noé"_s});
    }

    void unreadableSettingsAreRemarked_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a line that cannot be read")
            << false
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 2 « \u2068niveau-de-depart=99\u2069 » : un niveau de 1 à 16 attendu."_s;
        QTest::newRow("a FIFO") << true
                                << u"Impossible de lire les réglages de la classe « %1 » : ce "
                                   "n'est pas un fichier ordinaire. Les réglages par défaut "
                                   "s'appliquent."_s;
    }

    void unreadableSettingsAreRemarked()
    {
        QFETCH(bool, fifo);
        QFETCH(QString, problem);
        const QString path = classsettings::pathIn(second);
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(writeFile(path, "tiers-temps=Noé\nniveau-de-depart=99\n"));
        problem = problem.arg(path);

        QVERIFY(opened.open({first, second}));
        ClassWindow& window = *opened.window;
        QCOMPARE(opened.warnings, QStringList{bidi::isolated(problem)});
        // The tooltip is rich text, so the problem is escaped before it is put into a paragraph: a
        // path may contain < or &, which would otherwise be taken for markup.
        QCOMPARE(settingsRemark(window),
                 u"<p>%1</p>"_s.arg(bidi::isolated(problem).toHtmlEscaped()));
        // What could be read still counts: Noé keeps his extra time.
        QCOMPARE(adaptationsColumn(window).last(), fifo ? u"Noé: "_s : u"Noé: tiers-temps"_s);

        answers.pickFolder = [&](const QStringList&, const QString&) {
            return std::optional(second);
        };
        // Starts at false, so that the case which expects a usable button cannot pass if the
        // dialog never opened.
        bool saveEnabled = false;
        answers.settle = [&](ClassSettingsDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                // The remark is told from the other labels by its filled background, the one
                // property of it this test looks at. Another label with a filled background would
                // appear in `asked` and fail the comparison.
                if (label->autoFillBackground())
                    asked.append(withoutIsolates(label->text()));
            }
            saveEnabled = saveButton(dialog)->isEnabled();
            // Answers « save » even when the button is disabled. That way the FIFO case also tries
            // the saving itself, which must refuse on its own and not count on the button.
            return true;
        };
        QSignalSpy finished(&window, &ClassWindow::folderReadingFinished);
        QVERIFY(opened.trigger(settingsCommand));
        if (fifo) {
            // Nothing is written over what nobody could read, whatever asks it.
            QCOMPARE(asked, QStringList{problem + u" Retirez ce fichier pour enregistrer "
                                                  "d'autres réglages."_s});
            QVERIFY(!saveEnabled);
            QCOMPARE(opened.warnings.last(),
                     bidi::isolated(problem + u" Rien n'a été enregistré : retirez ce fichier, "
                                              "puis enregistrez de nouveau."_s));
            // Still a FIFO: it was not replaced by an ordinary file. The test stops here, as
            // nothing was saved and there is no new reading to wait for.
            QVERIFY(S_ISFIFO(statusOf(path).st_mode));
            return;
        }
        QCOMPARE(asked, QStringList{withoutIsolates(problem)});
        QVERIFY(saveEnabled);
        // Saving writes every setting anew: the remark goes.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        // The line with 99 is replaced by the default level 1, and Noé's line, which could be
        // read, comes through the save.
        QCOMPARE(contentOf(path), QByteArray("# Réglages de la classe, écrits par tikomar-classe.\n"
                                             "commandes-de-niveau=permises\ninscription=libre\n"
                                             "niveau-de-depart=1\ntiers-temps=Noé\n"));
        // Empty means that the label is there but hidden, not that it was never made. The single
        // warning is the one from opening the window: saving and reading again add none.
        QCOMPARE(settingsRemark(window), QString());
        QCOMPARE(opened.warnings.size(), 1);
    }

private:
    // Declared first and so destroyed last, after the fixture with its window.
    std::unique_ptr<QTemporaryDir> root;
    QString first;
    QString second;
    ClassWindowFixture opened;
    // A short name for the fixture's answers. It refers to a part of `opened` and must therefore
    // be declared after it.
    ClassAnswers& answers = opened.answers;
    QStringList asked;
};

// Supplies main() with a QApplication, which widgets need, unlike the tests of the settings file
// alone. The .moc include again serves a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestClassSettingsWindow)
#include "test_class_settings_window.moc"
