// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_list_dialogs.h"

#include "classview/class_table_model.h"
#include "core/storage/bidi.h"
#include "core/storage/child_files.h"
#include "core/storage/shown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows a teacher what importing a class list would do or has done, and lets a retired child be
// picked for restoring. In the import preview, each change of a column choice runs the trial again
// and rewrites the same table and counts; a finished import is drawn once by the same code,
// without choices or import button. The restore dialog works alike: choosing a row fills in the
// name, and each change of row or name asks the refusal function whether the restore button may be
// pressed. Neither dialog changes a file itself: they only hand back choices, through columns(),
// chosen() and asName().
constexpr QSize reportSize(760, 520);
constexpr QSize previewSize(820, 720);
constexpr QSize restoreSize(620, 420);
constexpr int widestName = 260;
constexpr int narrowestName = 160;

// "3 élèves", "1 élève", "aucun élève".
QString countOfChildren(qsizetype count)
{
    if (count == 0)
        return u"aucun élève"_s;
    return u"%1 élève%2"_s.arg(count).arg(count > 1 ? u"s"_s : QString());
}

// The table has no parent yet: the layout it is put in hands it to the dialog. Wrapping is off
// here, so a caller that wants long text in full turns it back on, as build() does for the
// outcomes.
QTableWidget* readOnlyTable(const QStringList& titles)
{
    auto* table = new QTableWidget(0, int(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // The cell's text is repeated in the tooltip because the callers cap some column widths, which
    // may cut what the cell shows.
    item->setToolTip(text);
    return item;
}

// A label that shows names and paths exactly as they are written.
QLabel* plainLabel()
{
    auto* label = new QLabel;
    // Left to guess the format, a QLabel could take a name holding tags for rich text and hide
    // part of it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// columnChoices() runs as an argument, before build() has made the summary and the outcomes table,
// so nothing in it may call judge(). judge() comes last and gives the first report, for the
// guessed columns.
ImportReportDialog::ImportReportDialog(const namelist::Table& table,
                                       const namelist::Columns& guessed, Trial trial,
                                       const QString& listFile, const QString& folder,
                                       QWidget* parent)
    : QDialog(parent), shownStage(Stage::Preview), trial(std::move(trial)), guessedColumns(guessed)
{
    setWindowTitle(u"Importer une liste d'élèves : aperçu"_s);
    build(listFile, folder, columnChoices(table, guessed));
    judge();
}

// There is no trial and no choice widget at this stage, so judge() must not be reached from here;
// the result is drawn directly.
ImportReportDialog::ImportReportDialog(const roster::Import& done, const QString& listFile,
                                       const QString& folder, QWidget* parent)
    : QDialog(parent), shownStage(Stage::Done)
{
    setWindowTitle(u"Liste d'élèves importée"_s);
    build(listFile, folder, nullptr);
    showOutcome(done);
}

// `choices` decides the shape of the dialog: given, it is a preview with a cancel and an import
// button; null, a report with a close button alone. It must agree with shownStage, which columns()
// and showOutcome() go by.
void ImportReportDialog::build(const QString& listFile, const QString& folder, QWidget* choices)
{
    resize(choices ? previewSize : reportSize);
    // Both names are filled in by one call, in a single pass: with two chained calls, a file name
    // holding "%2" would have the folder put inside it.
    introduction = u"« %1 » dans « %2 » :"_s.arg(bidi::isolated(childfiles::shown(listFile)),
                                                 bidi::isolated(childfiles::shown(folder)));
    summary = plainLabel();
    outcomes = readOnlyTable({u"Ligne"_s, u"Nom"_s, u"Résultat"_s});
    outcomes->setObjectName(u"outcomes"_s);
    // Reasons are read whole: the last column takes the width left and wraps them, each row as
    // high as its reason.
    outcomes->setWordWrap(true);
    QHeaderView* rows = outcomes->verticalHeader();
    // The vertical header still rules the row heights though it is hidden. The minimum keeps a row
    // with a one-line reason at the usual height.
    rows->setMinimumSectionSize(rows->defaultSectionSize());
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);

    const bool preview = choices != nullptr;
    auto* buttons =
        new QDialogButtonBox(preview ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
    // importButton stays null in a finished report, and the checks on it below and in
    // showOutcome() rely on that.
    if (preview)
        importButton = buttons->addButton(u"&Importer"_s, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    if (choices)
        layout->addWidget(choices);
    layout->addWidget(summary);
    layout->addWidget(outcomes, 1);
    layout->addWidget(buttons);
    // Enter imports; a dialog knows its default button once the button is inside it.
    if (importButton) {
        importButton->setDefault(true);
        importButton->setFocus();
    }
}

QWidget* ImportReportDialog::columnChoices(const namelist::Table& table,
                                           const namelist::Columns& guessed)
{
    auto* box = new QGroupBox(u"Le fichier"_s);
    qsizetype columnCount = 0;
    const qsizetype shown = std::min<qsizetype>(rowsShown, table.records.size());
    // The columns are counted over all records, not just the rows shown, so a column first filled
    // further down can still be chosen. Records of 2, 4 and 3 fields give four columns.
    for (const namelist::Record& record : table.records)
        columnCount = std::max(columnCount, record.fields.size());
    QStringList titles;
    for (qsizetype c = 0; c < columnCount; ++c)
        titles.append(u"Colonne %1"_s.arg(c + 1));
    QTableWidget* rows = readOnlyTable(titles);
    rows->setObjectName(u"fileRows"_s);
    rows->setSelectionMode(QAbstractItemView::NoSelection);
    rows->setFocusPolicy(Qt::NoFocus); // shown to be read; the choices below take the keys
    rows->horizontalHeader()->setStretchLastSection(false);
    rows->setRowCount(int(shown));
    QStringList lineNumbers;
    for (int row = 0; row < int(shown); ++row) {
        const namelist::Record& record = table.records[row];
        lineNumbers.append(QString::number(record.line));
        for (int c = 0; c < int(record.fields.size()); ++c)
            rows->setItem(row, c, cell(shown::excerpt(record.fields[c])));
    }
    rows->setVerticalHeaderLabels(lineNumbers);
    // readOnlyTable() hides this header; it is shown again here because it carries the line number
    // of each record.
    rows->verticalHeader()->show();
    rows->resizeColumnsToContents();
    for (int c = 0; c < rows->columnCount(); ++c)
        rows->setColumnWidth(c, std::min(rows->columnWidth(c), widestName));
    // The height is that of the column titles plus seven rows, one more than the six shown at
    // most, and stays so when the file has fewer.
    rows->setFixedHeight(rows->horizontalHeader()->sizeHint().height() +
                         rows->verticalHeader()->defaultSectionSize() * (rowsShown + 1));

    const QStringList& first = table.records.isEmpty() ? QStringList() : table.records[0].fields;
    const auto columnNames = [&](QComboBox* combo) {
        for (qsizetype c = 0; c < columnCount; ++c) {
            // value() gives an empty string where the first record is shorter than the widest one,
            // and the entry is then the bare « Colonne 3 » rather than « Colonne 3 (« Prénom ») ».
            const QString title = first.value(c);
            combo->addItem(title.isEmpty() ? titles[c]
                                           : u"%1 (« %2 »)"_s.arg(titles[c], shown::excerpt(title)),
                           int(c));
        }
    };
    namesColumn = new QComboBox;
    columnNames(namesColumn);
    namesColumn->setCurrentIndex(namesColumn->findData(int(guessed.names)));
    namesWithin = new QComboBox;
    namesWithin->addItem(u"le nom tel qu'il est écrit"_s, int(namelist::Columns::Names::AsWritten));
    namesWithin->addItem(u"le prénom puis le nom de famille"_s,
                         int(namelist::Columns::Names::FirstNameFirst));
    namesWithin->addItem(u"le nom de famille puis le prénom"_s,
                         int(namelist::Columns::Names::SurnameFirst));
    namesWithin->setCurrentIndex(namesWithin->findData(int(guessed.within)));
    surnamesColumn = new QComboBox;
    // -1 means no column of surnames; columns() and judge() test for it by its sign. The entry
    // takes position 0 in the box, so column 0 stands at position 1, and the guess has to be
    // looked up by its data, not by its position.
    surnamesColumn->addItem(u"aucune"_s, -1);
    columnNames(surnamesColumn);
    surnamesColumn->setCurrentIndex(surnamesColumn->findData(int(guessed.surnames)));
    titlesRow = new QCheckBox(u"La première ligne donne les &titres des colonnes"_s);
    titlesRow->setChecked(guessed.header);

    auto* form = new QFormLayout;
    form->addRow(u"Les élèves s'inscrivent sous les &noms de :"_s, namesColumn);
    form->addRow(u"Cette colonne donne :"_s, namesWithin);
    form->addRow(u"Noms de &famille, pour distinguer deux prénoms pareils :"_s, surnamesColumn);
    form->addRow(titlesRow);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(rows);
    layout->addLayout(form);
    // Connected only once the guessed values are set: filling the boxes earlier would call judge()
    // while the summary and the outcomes table are still null.
    for (QComboBox* combo : {namesColumn, namesWithin, surnamesColumn})
        connect(combo, &QComboBox::currentIndexChanged, this, &ImportReportDialog::judge);
    connect(titlesRow, &QCheckBox::toggled, this, &ImportReportDialog::judge);
    return box;
}

namelist::Columns ImportReportDialog::columns() const
{
    namelist::Columns columns = guessedColumns;
    // The choice widgets are null in a finished report, so the stage is tested before any of them
    // is read. The result is then the default-constructed guessedColumns.
    if (shownStage != Stage::Preview)
        return columns;
    columns.names = namesColumn->currentData().toInt();
    columns.surnames = surnamesColumn->currentData().toInt();
    // With a column of surnames, the names' column holds first names alone.
    columns.within = columns.surnames >= 0
                         ? namelist::Columns::Names::AsWritten
                         : namelist::Columns::Names(namesWithin->currentData().toInt());
    columns.header = titlesRow->isChecked();
    return columns;
}

void ImportReportDialog::judge()
{
    // Once surnames have a column of their own, columns() forces AsWritten and this box has no
    // effect. It is greyed but keeps its choice, which counts again when « aucune » is picked.
    namesWithin->setEnabled(surnamesColumn->currentData().toInt() < 0);
    showOutcome(trial(columns()));
}

void ImportReportDialog::showOutcome(const roster::Import& import)
{
    using Outcome = roster::ImportedName::Outcome;
    const bool preview = shownStage == Stage::Preview;
    qsizetype added = 0, already = 0, refused = 0;
    // The preview comes back here after each change of a choice. The row count is adjusted and
    // setItem() deletes the item it replaces, so the table needs no clearing first.
    outcomes->setRowCount(int(import.names.size()));
    for (int row = 0; row < int(import.names.size()); ++row) {
        const roster::ImportedName& name = import.names[row];
        auto* line = new QTableWidgetItem;
        line->setData(Qt::DisplayRole, name.listed.line);
        line->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString outcome;
        switch (name.outcome) {
        case Outcome::Added:
            ++added;
            // An added name may carry a reason too. It is shown after « inscrit » once the import
            // is done, and left out of the preview.
            outcome = preview                 ? u"à inscrire"_s
                      : name.reason.isEmpty() ? u"inscrit"_s
                                              : u"inscrit ; "_s + name.reason;
            break;
        case Outcome::AlreadyPlayer:
            ++already;
            outcome = u"déjà inscrit"_s;
            break;
        case Outcome::Refused:
            ++refused;
            outcome = u"refusé : "_s + name.reason;
            break;
        }
        const QList<QTableWidgetItem*> items{line, cell(bidi::isolated(name.listed.name)),
                                             cell(outcome)};
        for (int column = 0; column < int(items.size()); ++column) {
            // A refused name stands out, as an unreadable file does in the class table.
            if (name.outcome == Outcome::Refused)
                items[column]->setBackground(ClassTableModel::problemGround);
            outcomes->setItem(row, column, items[column]);
        }
    }
    // The widths are fitted anew at each redraw, since other columns may give other names. Only
    // the names are capped, at 260; the last column takes what is left.
    outcomes->resizeColumnToContents(0);
    outcomes->resizeColumnToContents(1);
    outcomes->setColumnWidth(1, std::min(outcomes->columnWidth(1), widestName));

    // Each count is followed by the plural ending of its participle, except « à inscrire », which
    // does not vary. With 3 added, 1 already there and none refused, a finished import reads « 3
    // élèves inscrits, 1 élève déjà inscrit, aucun élève refusé. » The calls can be chained
    // because neither the counts nor the endings hold a percent sign.
    QStringList lines{introduction, (preview ? u"%1 à inscrire%2, %3 déjà inscrit%4, %5 refusé%6."_s
                                             : u"%1 inscrit%2, %3 déjà inscrit%4, %5 refusé%6."_s)
                                        .arg(countOfChildren(added))
                                        .arg(added > 1 && !preview ? u"s"_s : QString())
                                        .arg(countOfChildren(already))
                                        .arg(already > 1 ? u"s"_s : QString())
                                        .arg(countOfChildren(refused))
                                        .arg(refused > 1 ? u"s"_s : QString())};
    if (!import.header.isEmpty())
        lines.append(u"La première ligne, « %1 », est un titre de colonne : elle a été "
                     u"ignorée."_s.arg(bidi::isolated(import.header)));
    if (import.readAsLatin1)
        lines.append(u"Le fichier n'est pas en UTF-8 : il a été lu en Latin-1 (Windows)."_s);
    if (import.names.isEmpty())
        lines.append(u"Le fichier ne contient aucun nom."_s);
    summary->setText(lines.join(u'\n'));
    // With no name to add, the preview cannot be accepted; a later choice of columns that yields
    // one enables the button again.
    if (importButton)
        importButton->setEnabled(added > 0);
}

RestoreDialog::RestoreDialog(QList<roster::RetiredChild> retired, Refusal refusal, QWidget* parent)
    : QDialog(parent), children(std::move(retired)), refusalOf(std::move(refusal)),
      table(readOnlyTable({u"Élève"_s, u"Retiré le"_s, u"Journal"_s})), nameEdit(new QLineEdit),
      reason(plainLabel()),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(u"Restaurer un élève"_s);
    resize(restoreSize);
    table->setRowCount(int(children.size()));
    // Row and index in `children` are the same number. chosen() depends on it, so the table must
    // not be made sortable, nor the list reordered, without another way back to the child.
    for (int row = 0; row < int(children.size()); ++row) {
        const roster::RetiredChild& child = children[row];
        table->setItem(row, 0, cell(bidi::isolated(child.name)));
        table->setItem(
            row, 1,
            cell(child.retiredAt.isValid() ? frenchDateTime(child.retiredAt) : u"date inconnue"_s));
        table->setItem(row, 2, cell(child.hasJournal ? u"oui"_s : u"non"_s));
    }
    table->resizeColumnsToContents();
    // The name column is fitted to its contents, then kept between 160 and 260: a width of 120
    // becomes 160, one of 400 becomes 260.
    table->setColumnWidth(0, std::clamp(table->columnWidth(0), narrowestName, widestName));
    reason->setStyleSheet(u"color: #a04000;"_s);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Restaurer"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both connections are made before the first row is selected below, so that this selection
    // already fills in the name through takeChosenName().
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RestoreDialog::takeChosenName);
    connect(nameEdit, &QLineEdit::textChanged, this, &RestoreDialog::judge);

    auto* form = new QFormLayout;
    form->addRow(u"Revient sous le &nom :"_s, nameEdit);
    auto* layout = new QVBoxLayout(this);
    auto* intro = plainLabel();
    intro->setText(u"Choisissez l'élève à remettre dans la classe, avec son fichier et son "
                   u"journal. Si un autre élève a pris son nom depuis, donnez-lui un autre nom."_s);
    layout->addWidget(intro);
    layout->addWidget(table, 1);
    layout->addLayout(form);
    layout->addWidget(reason);
    layout->addWidget(buttons);
    table->selectRow(0);
    // With no retired child, selectRow() changes nothing and no signal comes. This call then shows
    // « Choisissez un élève. » and disables the restore button.
    judge();
}

// The pointer leads into the dialog's own list and is valid only as long as the dialog. It is null
// when no row is current, as with an empty list.
const roster::RetiredChild* RestoreDialog::chosen() const
{
    const int row = table->currentRow();
    return row >= 0 && row < children.size() ? &children[row] : nullptr;
}

QString RestoreDialog::asName() const
{
    // judge() tests this same trimmed text, so the name that was checked is the name handed to the
    // caller.
    return nameEdit->text().trimmed();
}

void RestoreDialog::takeChosenName()
{
    // The field gets the name as stored, not the isolated form shown in the table, since asName()
    // reads it back. Choosing another row replaces whatever was typed.
    if (const roster::RetiredChild* child = chosen())
        nameEdit->setText(child->name);
    // setText() signals only a real change of text. When two retired children bear the same name,
    // moving from one to the other leaves the field as it is, and only this call judges the new
    // child.
    judge();
}

void RestoreDialog::judge()
{
    const roster::RetiredChild* child = chosen();
    // An empty optional means the name can be taken; a text is the reason it cannot, shown under
    // the form while the button is disabled.
    const std::optional<QString> refusal =
        child ? refusalOf(*child, asName()) : std::optional(u"Choisissez un élève."_s);
    reason->setText(refusal.value_or(QString()));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!refusal);
}
