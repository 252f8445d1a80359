// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_list_dialogs.h"

#include "classview/class_table_model.h"
#include "core/storage/bidi.h"
#include "core/storage/child_files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize reportSize(760, 520);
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
    item->setToolTip(text);
    return item;
}

// A label that shows names and paths exactly as they are written.
QLabel* plainLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ImportReportDialog::ImportReportDialog(const roster::Import& import, const QString& listFile,
                                       const QString& folder, Stage stage, QWidget* parent)
    : QDialog(parent), shownStage(stage)
{
    using Outcome = roster::ImportedName::Outcome;
    const bool preview = stage == Stage::Preview;
    setWindowTitle(preview ? u"Importer une liste d'élèves : aperçu"_s
                           : u"Liste d'élèves importée"_s);
    resize(reportSize);
    QTableWidget* table = readOnlyTable({u"Ligne"_s, u"Nom"_s, u"Résultat"_s});

    qsizetype added = 0, already = 0, refused = 0;
    table->setRowCount(int(import.names.size()));
    for (int row = 0; row < int(import.names.size()); ++row) {
        const roster::ImportedName& name = import.names[row];
        auto* line = new QTableWidgetItem;
        line->setData(Qt::DisplayRole, name.listed.line);
        line->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString outcome;
        switch (name.outcome) {
        case Outcome::Added:
            ++added;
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
            table->setItem(row, column, items[column]);
        }
    }
    // Reasons are read whole: the last column takes the width left and wraps them, each row as
    // high as its reason.
    table->setWordWrap(true);
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(1);
    table->setColumnWidth(1, std::min(table->columnWidth(1), widestName));
    QHeaderView* rows = table->verticalHeader();
    rows->setMinimumSectionSize(rows->defaultSectionSize());
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);

    QStringList summary{u"« %1 » dans « %2 » :"_s.arg(bidi::isolated(childfiles::shown(listFile)),
                                                      bidi::isolated(childfiles::shown(folder))),
                        (preview ? u"%1 à inscrire%2, %3 déjà inscrit%4, %5 refusé%6."_s
                                 : u"%1 inscrit%2, %3 déjà inscrit%4, %5 refusé%6."_s)
                            .arg(countOfChildren(added))
                            .arg(added > 1 && !preview ? u"s"_s : QString())
                            .arg(countOfChildren(already))
                            .arg(already > 1 ? u"s"_s : QString())
                            .arg(countOfChildren(refused))
                            .arg(refused > 1 ? u"s"_s : QString())};
    if (!import.header.isEmpty())
        summary.append(u"La première ligne, « %1 », est un titre de colonne : elle a été "
                       u"ignorée."_s.arg(bidi::isolated(import.header)));
    if (import.readAsLatin1)
        summary.append(u"Le fichier n'est pas en UTF-8 : il a été lu en Latin-1 (Windows)."_s);
    if (import.names.isEmpty())
        summary.append(u"Le fichier ne contient aucun nom."_s);
    QLabel* summaryLabel = plainLabel();
    summaryLabel->setText(summary.join(u'\n'));

    auto* buttons =
        new QDialogButtonBox(preview ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
    if (preview) {
        QPushButton* go = buttons->addButton(u"&Importer"_s, QDialogButtonBox::AcceptRole);
        go->setEnabled(added > 0);
        go->setDefault(true);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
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
    for (int row = 0; row < int(children.size()); ++row) {
        const roster::RetiredChild& child = children[row];
        table->setItem(row, 0, cell(bidi::isolated(child.name)));
        table->setItem(
            row, 1,
            cell(child.retiredAt.isValid() ? frenchDateTime(child.retiredAt) : u"date inconnue"_s));
        table->setItem(row, 2, cell(child.hasJournal ? u"oui"_s : u"non"_s));
    }
    table->resizeColumnsToContents();
    table->setColumnWidth(0, std::clamp(table->columnWidth(0), narrowestName, widestName));
    reason->setStyleSheet(u"color: #a04000;"_s);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Restaurer"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    judge();
}

const roster::RetiredChild* RestoreDialog::chosen() const
{
    const int row = table->currentRow();
    return row >= 0 && row < children.size() ? &children[row] : nullptr;
}

QString RestoreDialog::asName() const
{
    return nameEdit->text().trimmed();
}

void RestoreDialog::takeChosenName()
{
    if (const roster::RetiredChild* child = chosen())
        nameEdit->setText(child->name);
    judge();
}

void RestoreDialog::judge()
{
    const roster::RetiredChild* child = chosen();
    const std::optional<QString> refusal =
        child ? refusalOf(*child, asName()) : std::optional(u"Choisissez un élève."_s);
    reason->setText(refusal.value_or(QString()));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!refusal);
}
