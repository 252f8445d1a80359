// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_settings_dialog.h"

#include "classview/class_dialogs.h"
#include "classview/class_list_actions.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "core/class/roster.h"
#include "core/rules/levels.h"
#include "core/storage/bidi.h"
#include "core/storage/child_files.h"
#include "core/storage/players_folder.h"
#include "core/storage/safe_rewrite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Edits the settings of a players' folder and saves them. The command asks for a folder, reads its
// settings afresh and builds the dialog from them; if the teacher accepts, the dialog's widgets
// are read back into a new Settings, which is saved along with the one first loaded. After a
// successful save the class list is read again, and warnings come last. The widgets are the only
// place where edits are held, so each setting has to be both put into its widget by the
// constructor and taken out by settings().
constexpr QSize dialogSize(720, 760);
// The name as stored is kept under this role, because the text shown in the cell is isolated and
// may have a remark added.
constexpr int nameRole = Qt::UserRole;

// The columns of the children's adaptations.
enum AdaptationColumn { NameColumn, TimeColumn, FaceColumn, PrintColumn };

using Time = classsettings::Adaptations::Time;
using Face = classsettings::Adaptations::Face;

// A choice of the table, with its values in the order shown.
template <typename Value>
QComboBox* choiceOf(const QList<std::pair<QString, Value>>& choices, Value chosen)
{
    auto* box = new QComboBox;
    for (const auto& [text, value] : choices)
        box->addItem(text, int(value));
    // Values are stored and looked up as int, so the order of the choices may change without
    // touching what is saved.
    box->setCurrentIndex(box->findData(int(chosen)));
    return box;
}

QLabel* wrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // names and folders are shown as written
    label->setWordWrap(true);
    return label;
}

} // namespace

// The constructor only shows what `reading` holds and writes nothing. An unreadable file still
// opens the dialog, with its problem told at the top and saving disabled.
ClassSettingsDialog::ClassSettingsDialog(const QString& folder,
                                         const classsettings::Reading& reading,
                                         const QStringList& players, QWidget* parent)
    : QDialog(parent), levelCommands(new QCheckBox(u"Verrouiller les commandes de niveau"_s)),
      registration(new QCheckBox(u"Inscription par la liste de la classe seulement"_s)),
      startingLevel(new QSpinBox), adaptations(new QTableWidget), className(new QLineEdit),
      sound(new QCheckBox(u"Tikomar parle et fait des sons"_s)), numbers(new QComboBox)
{
    setWindowTitle(u"Réglages de la classe"_s);
    resize(dialogSize);
    const classsettings::Settings& settings = reading.settings;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        wrappedLabel(u"Réglages du dossier « %1 », pour tous les postes qui y jouent."_s.arg(
            bidi::isolated(childfiles::shown(folder)))));
    if (!reading.problem.isEmpty()) {
        QLabel* problem = wrappedLabel(
            reading.unreadable
                ? reading.problem + u" Retirez ce fichier pour enregistrer d'autres réglages."_s
                : reading.problem);
        // A label does not paint its own background by default; without this the colour set below
        // would not show.
        problem->setAutoFillBackground(true);
        QPalette ground = problem->palette();
        ground.setColor(QPalette::Window, ClassTableModel::problemGround);
        problem->setPalette(ground);
        problem->setMargin(problem->fontMetrics().height() / 3);
        layout->addWidget(problem);
    }

    auto* pages = new QGroupBox(u"Sur les fiches des élèves et le bilan"_s);
    auto* pagesForm = new QFormLayout(pages);
    className->setText(settings.className);
    className->setMaxLength(int(classsettings::maxClassNameLength));
    // Without a name, the pages give the folder's.
    className->setPlaceholderText(classsettings::classNameOf({}, folder));
    className->setToolTip(u"Par exemple « CE1 B, école Jean-Macé ». Laissé vide, le nom du "
                          u"dossier est donné."_s);
    pagesForm->addRow(u"&Nom de la classe :"_s, className);
    layout->addWidget(pages);

    auto* children = new QGroupBox(u"Dans Tikomar"_s);
    auto* form = new QFormLayout(children);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // A check box does not wrap its text: what it means is told in a label under it.
    const auto addChoice = [form](QCheckBox* box, bool checked, const QString& meaning) {
        box->setChecked(checked);
        form->addRow(box);
        QLabel* label = wrappedLabel(meaning);
        // The indent is the width of the box plus the space after it, so the explanation starts
        // under the check box's text.
        label->setIndent(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                         box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box));
        form->addRow(label);
    };
    addChoice(levelCommands, settings.levelCommandsLocked,
              u"« Niveau précédent » et « Niveau suivant » ne sont plus proposées aux élèves : "
              u"seule une série de 21 points les fait passer au niveau suivant."_s);
    addChoice(registration, settings.registrationClosed,
              u"Les élèves ne peuvent plus s'inscrire eux-mêmes : « Élèves » > « Importer une "
              u"liste d'élèves… » les inscrit."_s);
    addChoice(sound, settings.sound,
              u"La consigne, les nombres bien lus et la fin de chaque série sont dits à voix "
              u"haute, sur les postes qui ont du son."_s);
    numbers->addItem(u"comme en France (soixante-dix, quatre-vingt-dix)"_s,
                     int(spoken::Numbers::France));
    numbers->addItem(u"comme en Belgique (septante, nonante)"_s, int(spoken::Numbers::Belgium));
    numbers->addItem(u"comme en Suisse (septante, huitante, nonante)"_s,
                     int(spoken::Numbers::Switzerland));
    numbers->setCurrentIndex(numbers->findData(int(settings.numbers)));
    form->addRow(u"Les nombres sont dits :"_s, numbers);
    // The range is set before the value: a spin box clamps what it is given to the range it has at
    // that time, at first 0 to 99.
    startingLevel->setRange(levels::firstLevel, levels::lastLevel);
    startingLevel->setValue(settings.startingLevel);
    form->addRow(u"Niveau de départ d'un nouvel élève :"_s, startingLevel);
    layout->addWidget(children);

    auto* adaptationsGroup = new QGroupBox(u"Adaptations, élève par élève"_s);
    auto* adaptationsLayout = new QVBoxLayout(adaptationsGroup);
    adaptationsLayout->addWidget(wrappedLabel(adaptationsMeaning()));
    // The folder's players, then those the file names who are no longer players (renamed or
    // retired by hand), so that the teacher sees them and may take their adaptations back.
    QStringList names = players;
    // Only the folder's players are sorted; the other names follow them. With players Léa and Adam
    // and adaptations for Léa and Zoé, the rows are Adam, Léa, then Zoé with the remark that she
    // is not in the folder.
    std::sort(names.begin(), names.end(), FrenchOrder());
    for (const QString& name : settings.adaptations.keys()) {
        if (!names.contains(name))
            names.append(name);
    }
    adaptations->setObjectName(u"adaptations"_s);
    // The number of columns and the order of the titles must match AdaptationColumn, through which
    // the cells are filled here and read in settings().
    adaptations->setColumnCount(4);
    adaptations->setHorizontalHeaderLabels(
        {u"Élève"_s, u"Temps"_s, u"Police"_s, u"Gros caractères"_s});
    adaptations->verticalHeader()->hide();
    adaptations->setSelectionMode(QAbstractItemView::NoSelection);
    adaptations->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        const QString& name = names.at(row);
        const classsettings::Adaptations given = settings.adaptationsOf(name);
        auto* child = new QTableWidgetItem(
            players.contains(name)
                ? bidi::isolated(name)
                : u"%1 (n'est pas un élève de ce dossier)"_s.arg(bidi::isolated(name)));
        child->setData(nameRole, name);
        // Enabled alone, the name can be neither edited nor selected.
        child->setFlags(Qt::ItemIsEnabled);
        adaptations->setItem(row, NameColumn, child);
        adaptations->setCellWidget(row, TimeColumn,
                                   choiceOf<Time>({{u"comme la classe"_s, Time::Usual},
                                                   {u"tiers-temps (×4/3)"_s, Time::ThirdMore},
                                                   {u"temps × 1,5"_s, Time::HalfMore},
                                                   {u"sans limite de temps"_s, Time::Unlimited}},
                                                  given.time));
        adaptations->setCellWidget(row, FaceColumn,
                                   choiceOf<Face>({{u"celle de Tikomar"_s, Face::Usual},
                                                   {u"Andika"_s, Face::Andika},
                                                   {u"OpenDyslexic"_s, Face::OpenDyslexic}},
                                                  given.face));
        auto* print = new QTableWidgetItem;
        // The box can be ticked but its cell not typed in. It appears only because a check state
        // is set, even when unticked.
        print->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        print->setCheckState(given.largePrint ? Qt::Checked : Qt::Unchecked);
        adaptations->setItem(row, PrintColumn, print);
    }
    adaptations->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    adaptations->resizeColumnsToContents();
    if (names.isEmpty())
        adaptationsLayout->addWidget(wrappedLabel(u"Aucun élève dans ce dossier."_s));
    else
        adaptationsLayout->addWidget(adaptations);
    layout->addWidget(adaptationsGroup, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(u"Enregistrer"_s);
    // Nothing is written over a file that nobody could read.
    buttons->button(QDialogButtonBox::Save)->setEnabled(!reading.unreadable);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Annuler"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Builds the settings from the widgets alone. The class name has its white space simplified before
// other unprintable characters are removed: a pasted "CE1", tab, "B" becomes "CE1 B", whereas the
// other order would drop the tab and give "CE1B".
classsettings::Settings ClassSettingsDialog::settings() const
{
    classsettings::Settings settings;
    settings.levelCommandsLocked = levelCommands->isChecked();
    settings.registrationClosed = registration->isChecked();
    settings.startingLevel = startingLevel->value();
    settings.sound = sound->isChecked();
    settings.numbers = spoken::Numbers(numbers->currentData().toInt());
    // One line of printable characters, as the file keeps it; something pasted may hold others.
    settings.className =
        className->text().simplified().removeIf([](QChar c) { return !c.isPrint(); });
    const auto chosen = [this](int row, int column) {
        // The cast is not tested for null: the constructor puts a combo box in the time and face
        // columns of each row, and `chosen` may be called for these two columns only.
        return qobject_cast<const QComboBox*>(adaptations->cellWidget(row, column))
            ->currentData()
            .toInt();
    };
    for (int row = 0; row < adaptations->rowCount(); ++row) {
        const classsettings::Adaptations given{
            .time = Time(chosen(row, TimeColumn)),
            .face = Face(chosen(row, FaceColumn)),
            .largePrint = adaptations->item(row, PrintColumn)->checkState() == Qt::Checked};
        // A child whose choices amount to the usual gets no entry. This is how adaptations are
        // taken back, also for a name that is no longer a player.
        if (!given.isUsual())
            settings.adaptations.insert(
                adaptations->item(row, NameColumn)->data(nameRole).toString(), given);
    }
    return settings;
}

// The window is the command's parent and the command is the action's, so both go with the window
// and the plain pointer to it stays valid.
ClassSettingsCommand::ClassSettingsCommand(ClassWindow* window)
    : QObject(window), window(window), editAction(new QAction(u"Ré&glages de la classe…"_s, this))
{
    connect(editAction, &QAction::triggered, this, &ClassSettingsCommand::edit);
}

// `loaded` must be the settings the dialog was opened with, and `wanted` those it gave back; both
// go to classsettings::save().
void ClassSettingsCommand::save(const QString& folder, const classsettings::Settings& loaded,
                                const classsettings::Settings& wanted)
{
    const storage::Result<storage::Written> saved = classsettings::save(folder, loaded, wanted);
    if (saved) {
        // Whose series are adapted shows in the table once it is read again, and the status bar
        // then says where the settings went.
        const QString written = u"Réglages de la classe enregistrés dans « %1 »."_s.arg(
            bidi::isolated(childfiles::shown(classsettings::pathIn(folder))));
        // The connection is made before the reading is started, so its end cannot be missed, and
        // it serves once: later readings do not repeat the message. The text is captured by copy
        // because this function may have returned by then.
        connect(
            window, &ClassWindow::folderReadingFinished, window,
            [this, written] { window->statusBar()->showMessage(written); },
            Qt::SingleShotConnection);
        const classrecords::ChildRecord* chosen = window->selectedChild();
        // The selected child is handed over by name, empty when none is selected.
        window->classList().readAgain(folder, chosen ? chosen->name : QString());
    }
    // A failed save warns and leaves the table as it is. A save whose folder was not synced counts
    // as done: the table is read again as well, and the warning says both that the settings were
    // saved and what went wrong.
    if (!saved)
        window->dialogs().warn(window, bidi::isolated(saved.failure().message));
    else if (saved->folderNotSynced)
        window->dialogs().warn(window, u"Réglages de la classe enregistrés, mais : "_s +
                                           bidi::isolated(saved->folderNotSynced->message));
}

void ClassSettingsCommand::edit()
{
    const std::optional<QString> folder =
        window->classList().openFolderForChange(u"Les réglages de quel dossier de joueurs ?"_s);
    if (!folder)
        return;
    // Read at the moment of editing, so the dialog starts from what the file holds now, not from
    // what the window loaded earlier.
    const classsettings::Reading reading = classsettings::read(*folder);
    ClassSettingsDialog dialog(*folder, reading, playerfile::listFolder(*folder).players, window);
    // Cancelling ends here with nothing written. The settings are taken from the dialog while it
    // still exists, and those read before it opened go along as `loaded`.
    if (window->dialogs().editSettings(dialog))
        save(*folder, reading.settings, dialog.settings());
}
