// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_window.h"

#include "classview/child_chart.h"
#include "classview/class_dialogs.h"
#include "classview/class_exports.h"
#include "classview/class_list_actions.h"
#include "classview/class_settings_dialog.h"
#include "classview/class_table_model.h"
#include "classview/mistakes_view.h"
#include "classview/pdf_files.h"
#include "classview/report_printing.h"
#include "classview/trend_line.h"
#include "core/storage/bidi.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;
using classrecords::FolderReading;
using Column = ClassTableModel::Column;

namespace {

// Shows a class read from players' folders and keeps it up to date: openFolders and readChanges
// read on a background thread, and finishReading and finishChanges take the results back in the
// window's own thread, where showReading alone replaces the folders and the model. An opening
// reads folders anew and shuts the actions meanwhile; a look, started by the timer or before an
// export or a print, reads only what changed. The counter openings tells a look that an opening
// has overtaken it, and commands waiting for fresh data queue in afterChanges until a look ends.
constexpr QSize initialSize(1100, 760);
constexpr int widthSampleRows = 100;
constexpr int widestRemark = 320; // the whole remark shows in the cell's tooltip

// One folder reached by two spellings (a link, a trailing slash) is opened once.
QString folderKey(const QString& folder)
{
    // The canonical path is empty for a folder that does not exist; its cleaned spelling then
    // serves as the key.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// "Lu à 10 h 42": when the folders were last looked at.
QString readAtText()
{
    // The quoted parts are literal text; H has no leading zero and mm has one, so five past nine
    // reads "Lu à 9 h 05".
    return QLocale(QLocale::French).toString(QTime::currentTime(), u"'Lu à 'H' h 'mm"_s);
}

// Folders as the status bar names them, each apart from the text around it.
QString folderList(const QStringList& folders)
{
    QStringList shown;
    for (const QString& folder : folders)
        shown.append(bidi::isolated(QDir::toNativeSeparators(folder)));
    return shown.join(u", "_s);
}

// Rich text as soon as it looks like markup: paths are shown as written.
QString remarksToolTip(const QStringList& remarks)
{
    // The line breaks are put in after the escaping: put in before, "<br>" would be escaped and
    // shown as text.
    return u"<p>"_s + remarks.join(u'\n').toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</p>"_s;
}

} // namespace

ClassWindow::ClassWindow(QWidget* parent)
    : QMainWindow(parent), installedDialogs(std::make_unique<BoxClassDialogs>()),
      model(new ClassTableModel(this)), sorted(new QSortFilterProxyModel(this)),
      table(new FrozenColumnTable), chart(new ChildChartView), mistakesView(new MistakesView),
      status(new QLabel), readAt(new QLabel), settingsRemark(new QLabel), machineRemark(new QLabel),
      listActions(new ClassListActions(this)), settingsCommand(new ClassSettingsCommand(this)),
      exports(new ClassExports(this)), pdfFiles(new PdfFiles(this)),
      printing(new ReportPrinting(this))
{
    // One thread makes openings and looks run one after the other, never side by side.
    readingThread.setMaxThreadCount(1);
    setWindowTitle(u"Tikomar – suivi de la classe"_s);
    resize(initialSize);
    buildLayout();
    buildMenus();
    // Connected before any future is set, so no end is missed. The watchers live in the window's
    // thread, so the slots may touch the widgets.
    connect(&folderReading, &QFutureWatcher<Reading>::finished, this, &ClassWindow::finishReading);
    connect(&following, &QFutureWatcher<std::optional<Reading>>::finished, this,
            &ClassWindow::finishChanges);
    // A few seconds late is soon enough: the system may gather the wake-ups.
    followTimer = new QTimer(this);
    followTimer->setInterval(followInterval);
    followTimer->setTimerType(Qt::VeryCoarseTimer);
    connect(followTimer, &QTimer::timeout, this, [this] { readChanges(); });
    // The first status and the first state of the actions need the labels and the action lists
    // that buildLayout and buildMenus have just filled.
    updateStatus();
    updateActions();
}

ClassWindow::~ClassWindow()
{
    // The readings hold nothing of the window, but the program must not end under them.
    folderReading.waitForFinished();
    // A look may still be queued behind an opening on the single thread, so both are awaited;
    // closing lasts as long as they do.
    following.waitForFinished();
}

void ClassWindow::buildLayout()
{
    sorted->setSourceModel(model);
    sorted->setSortRole(ClassTableModel::SortRole);
    table->setModel(sorted);
    table->setSortingEnabled(true);
    // The sort key of the name is the row in the model, so the table first shows the records in
    // the order of their list.
    table->sortByColumn(int(Column::Name), Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle); // folders differ in the middle of their paths
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows only: a whole school's rows would hold up the window.
    table->horizontalHeader()->setResizeContentsPrecision(widthSampleRows);
    table->setItemDelegateForColumn(int(Column::Trend), new TrendDelegate(table));
    // The table gets its selection model with setModel, so this must come after it: a connection
    // made earlier would be to nothing or to a model since replaced.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClassWindow::showSelectedChild);

    auto* childSplitter = new QSplitter(Qt::Horizontal);
    childSplitter->addWidget(chart);
    // The mistakes scroll rather than squeeze when the teacher gives the table more room.
    auto* mistakesArea = new QScrollArea;
    mistakesArea->setWidget(mistakesView);
    mistakesArea->setWidgetResizable(true);
    mistakesArea->setFrameShape(QFrame::NoFrame);
    mistakesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    childSplitter->addWidget(mistakesArea);
    // 660 and 440 out of 1100 pixels. The splitter shares out its real width in that proportion,
    // and the teacher can move the handle.
    childSplitter->setSizes({initialSize.width() * 3 / 5, initialSize.width() * 2 / 5});
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table);
    splitter->addWidget(childSplitter);
    // The child's half needs room for the chart and the mistakes in full; the table scrolls.
    splitter->setSizes({initialSize.height() * 2 / 5, initialSize.height() * 3 / 5});
    setCentralWidget(splitter);
    // Folder names go into this label, and plain text shows them as written even when they look
    // like markup.
    status->setTextFormat(Qt::PlainText);
    // The stretch gives this label the free width. A temporary message covers it, but not the
    // permanent widgets added below.
    statusBar()->addWidget(status, 1);
    readAt->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(readAt);
    // Settings that cannot be read leave a child without their extra time: the remark stays in
    // sight, the whole reason under the pointer.
    for (QLabel* remark : {settingsRemark, machineRemark}) {
        remark->setTextFormat(Qt::PlainText);
        // Without this the label would not paint the Window colour set in its palette just below.
        remark->setAutoFillBackground(true);
        QPalette remarkGround = remark->palette();
        remarkGround.setColor(QPalette::Window, ClassTableModel::problemGround);
        remark->setPalette(remarkGround);
        // Hidden until showSettingsProblems or showMachineRemarks has something to tell.
        remark->hide();
        statusBar()->addPermanentWidget(remark);
    }
}

void ClassWindow::buildMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(u"&Fichier"_s);
    QToolBar* toolBar = addToolBar(u"Actions"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->setMovable(false);
    // Puts one action in the menu and, when asked, the same object on the tool bar, so that
    // enabling it once serves both. The lambda captures locals by reference and must not outlive
    // this function.
    const auto addAction = [&](const QString& text, const QKeySequence& keys, auto handler,
                               bool onToolBar) {
        QAction* action = fileMenu->addAction(text, keys, this, handler);
        if (onToolBar)
            toolBar->addAction(action);
        return action;
    };
    // The lists gathered from here on are what updateActions goes through: an action left out of
    // them stays enabled all the time.
    openingActions = {
        addAction(
            u"&Ouvrir un dossier…"_s, QKeySequence::Open,
            [this] { chooseFolder(Opening::Replace); }, true),
        addAction(
            u"&Ajouter un dossier…"_s, QKeySequence(u"Ctrl+D"_s),
            [this] { chooseFolder(Opening::Add); }, true),
    };
    fileMenu->addSeparator();
    toolBar->addSeparator();
    // Needs an open folder but no child: a folder still empty can be looked at again.
    actionsNeedingAFolder = {
        addAction(
            u"A&ctualiser"_s, QKeySequence::Refresh, [this] { readChanges(); }, true),
    };
    fileMenu->addSeparator();
    toolBar->addSeparator();
    // What is written or printed is what the folders hold now, not what the table last showed.
    const auto afresh = [this](auto command) { return [this, command] { readChanges(command); }; };
    actionsNeedingChildren = {
        addAction(u"&Exporter en CSV…"_s, QKeySequence(u"Ctrl+E"_s),
                  afresh([this] { exports->exportClass(ClassExports::Form::Csv); }), true),
        addAction(u"Exporter pour un &tableur (.xlsx)…"_s, QKeySequence(),
                  afresh([this] { exports->exportClass(ClassExports::Form::Xlsx); }), false),
        addAction(u"Exporter les e&rreurs en CSV…"_s, QKeySequence(),
                  afresh([this] { exports->exportMistakes(ClassExports::Form::Csv); }), false),
        addAction(u"Exporter les erreurs pour un ta&bleur (.xlsx)…"_s, QKeySequence(),
                  afresh([this] { exports->exportMistakes(ClassExports::Form::Xlsx); }), false),
        addAction(u"Enregistrer en &PDF…"_s, QKeySequence(u"Ctrl+Shift+P"_s),
                  afresh([this] { pdfFiles->saveClassReport(); }), true),
        addAction(u"&Imprimer…"_s, QKeySequence::Print,
                  afresh([this] { printing->printClassReport(); }), true),
    };
    fileMenu->addSeparator();
    toolBar->addSeparator();
    actionsNeedingAChild = {
        addAction(u"&Fiche de l'élève…"_s, QKeySequence(),
                  afresh([this] { pdfFiles->saveChildPage(); }), true),
        addAction(u"Imprimer la fic&he de l'élève…"_s, QKeySequence(),
                  afresh([this] { printing->printChildPage(); }), true),
    };
    fileMenu->addSeparator();
    addAction(
        u"&Quitter"_s, QKeySequence::Quit, [this] { close(); }, false);

    QMenu* childrenMenu = menuBar()->addMenu(u"É&lèves"_s);
    listActions->addTo(childrenMenu);
    childrenMenu->addSeparator();
    childrenMenu->addAction(settingsCommand->action());
    // Opening, importing and the class settings are shut only while folders are being opened, and
    // stay open to a window without any folder.
    openingActions.append({listActions->importAction(), settingsCommand->action()});
    actionsNeedingAChild.append(listActions->childActions());
    actionsNeedingAFolder.append(listActions->restoreAction());
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu shows the table's own actions. They are the same objects as in the menu, so
    // updateActions enables them in both places.
    table->addActions(listActions->childActions());
}

void ClassWindow::openFolders(const QStringList& folders, Opening opening)
{
    // A second opening during the first is dropped, not queued.
    if (openingFolders)
        return;
    // Adding keeps the readings already made and reads only the new folders; replacing starts from
    // nothing, so a folder already open is read again.
    const QList<FolderReading> kept =
        opening == Opening::Add ? openedFolders : QList<FolderReading>();
    QStringList known;
    for (const FolderReading& folder : kept)
        known.append(folderKey(folder.folder));
    QStringList toRead;
    for (const QString& folder : folders) {
        // Each key joins the known ones at once, so a folder given twice in the same list is read
        // once as well.
        if (!known.contains(folderKey(folder))) {
            known.append(folderKey(folder));
            toRead.append(folder);
        }
    }
    status->setText(u"Lecture de %1…"_s.arg(folderList(toRead)));
    // Makes any look begun before this moment out of date: finishChanges compares the number it
    // started with.
    ++openings;
    openingFolders = true;
    // The task works on copies of the lists, so the window may change its own meanwhile. Children
    // are merged over kept and new folders together, since one child may be in both. With nothing
    // to read the task still runs, so finishReading follows in every case.
    folderReading.setFuture(QtConcurrent::run(&readingThread, [kept, toRead] {
        Reading reading{kept + classrecords::readFolders(toRead), {}};
        reading.children = classrecords::mergeByChild(reading.folders);
        return reading;
    }));
    updateActions();
}

QStringList ClassWindow::openFolderList() const
{
    QStringList list;
    for (const FolderReading& folder : openedFolders)
        list.append(folder.folder);
    return list;
}

QStringList ClassWindow::classNames() const
{
    return classrecords::classNames(openedFolders);
}

void ClassWindow::finishReading()
{
    // Cleared before showReading, because updateActions, reached from there, keeps everything
    // disabled while it is set.
    openingFolders = false;
    Reading reading = folderReading.result();
    QStringList problems;
    QList<FolderReading> readable;
    for (FolderReading& folder : reading.folders) {
        // A folder with a problem is left out of the open ones, so it is neither listed nor
        // followed; the others open all the same.
        if (folder.problem.isEmpty())
            readable.append(std::move(folder));
        else
            problems.append(bidi::isolated(folder.problem));
    }
    reading.folders = std::move(readable);
    // Fills openedFolders, which the loop below goes through for the settings that could not be
    // read.
    showReading(std::move(reading), View::Fresh);
    for (const FolderReading& folder : std::as_const(openedFolders)) {
        if (!folder.settingsProblem.isEmpty())
            problems.append(bidi::isolated(folder.settingsProblem));
    }
    // One message for all the folders, a line for each problem.
    if (!problems.isEmpty())
        dialogs().warn(this, problems.join(u'\n'));
    // The timer runs only with a folder open, which may have just become true or false.
    followWhileInSight();
    emit folderReadingFinished();
}

void ClassWindow::readChanges(const std::function<void()>& then)
{
    // Queued before the early returns below, so the command is kept even when no new look starts
    // here.
    if (then)
        afterChanges.append(then);
    // An opening under way reads everything anew.
    if (openingFolders)
        return;
    // What changed since the look under way began is read once it ends.
    if (looking) {
        // However many requests come during a look, a single further look answers them.
        readAgain = true;
        return;
    }
    looking = true;
    // The number of openings so far, for finishChanges to see whether another came in between.
    openingsAtLook = openings;
    following.setFuture(
        QtConcurrent::run(&readingThread, [folders = openedFolders]() -> std::optional<Reading> {
            // Nothing means that no folder changed; the children are then not merged again and the
            // table is left alone.
            std::optional<QList<FolderReading>> changed = classrecords::readChanges(folders);
            if (!changed)
                return std::nullopt;
            Reading reading{*std::move(changed), {}};
            reading.children = classrecords::mergeByChild(reading.folders);
            return reading;
        }));
}

bool ClassWindow::isReading() const
{
    return openingFolders || isReadingChanges() || mistakesView->isReading();
}

void ClassWindow::finishChanges()
{
    looking = false;
    std::optional<Reading> reading = following.result();
    // A look begun when openings was 1 is dropped if it is 2 by now: it describes folders since
    // replaced or added to, and showing it would undo the opening.
    if (reading && openingsAtLook == openings)
        showReading(*std::move(reading), View::Kept);
    else
        readAt->setText(readAtText());
    // The flag is cleared before the next look begins. The waiting commands stay queued and
    // changesRead is not sent, so both come after the later look.
    if (std::exchange(readAgain, false)) {
        readChanges();
        return;
    }
    // The queue is emptied before the first command runs, so a command that asks for another look
    // adds to a new list and not to the one being gone through.
    for (const std::function<void()>& then : std::exchange(afterChanges, {}))
        then();
    emit changesRead();
}

void ClassWindow::showReading(Reading reading, View view)
{
    const ChildRecord* chosen = selectedChild();
    // The name is copied because the pointer leads into the records that setChildren replaces
    // below.
    const QString chosenName = chosen ? chosen->name : QString();
    const int scrolled = table->verticalScrollBar()->value();
    openedFolders = std::move(reading.folders);
    QStringList settingsProblems;
    for (const FolderReading& folder : std::as_const(openedFolders)) {
        if (!folder.settingsProblem.isEmpty())
            settingsProblems.append(bidi::isolated(folder.settingsProblem));
    }
    // Worked out before the children are moved into the model, after which this list can no longer
    // be relied on.
    const bool adapted = std::ranges::any_of(
        reading.children, [](const ChildRecord& child) { return !child.adaptedIn.isEmpty(); });
    model->setChildren(std::move(reading.children));
    // With a single folder the column would repeat the same path in each row.
    table->setColumnHidden(int(Column::Sources), openedFolders.size() < 2);
    table->setColumnHidden(int(Column::Adaptations), !adapted);
    // Handed over from the model, which holds the records from here on.
    mistakesView->setClass(model->children());
    // Only a new opening sets the column widths; a look leaves those the teacher may have changed.
    if (view == View::Fresh) {
        table->resizeColumnsToContents();
        table->setColumnWidth(int(Column::Problem),
                              std::min(table->columnWidth(int(Column::Problem)), widestRemark));
    } else {
        // Chosen again, the child's chart and mistakes show as now read.
        selectChild(chosenName);
        // The rows may have moved under the teacher's eyes, the view does not.
        table->doItemsLayout();
        // Comes after the choice of the row, which can scroll the table, and after the layout,
        // since the scroll bar cuts a value to the range it has at that moment.
        table->verticalScrollBar()->setValue(scrolled);
    }
    // The reset drops the current row without a signal, so after an opening, or when the chosen
    // child is gone, the lower half and the actions must be refreshed from here.
    if (!selectedChild())
        showSelectedChild(); // nobody: the chart and the mistakes say so
    readAt->setText(readAtText());
    updateStatus();
    showSettingsProblems(settingsProblems);
}

void ClassWindow::showSettingsProblems(const QStringList& problems)
{
    settingsRemark->setVisible(!problems.isEmpty());
    settingsRemark->setText(
        u" Réglages de la classe illisibles : « Élèves » > « Réglages de la classe… » "_s);
    // The label keeps a fixed text of one line, and the reasons, one per folder, are left to the
    // tooltip.
    settingsRemark->setToolTip(remarksToolTip(problems));
}

void ClassWindow::showMachineRemarks(const QStringList& remarks)
{
    // An empty list hides the remark again.
    machineRemark->setVisible(!remarks.isEmpty());
    machineRemark->setText(u" Réglages de Tikomar (tikomar.conf) illisibles en partie "_s);
    machineRemark->setToolTip(remarksToolTip(remarks));
}

const QList<ChildRecord>& ClassWindow::children() const
{
    return model->children();
}

const ChildRecord* ClassWindow::childAtRow(int row) const
{
    // Rows are those of the table as sorted, not of the model. A row outside it, such as -1, gives
    // an invalid index and so null. The pointer holds until the next setChildren.
    const QModelIndex source = sorted->mapToSource(sorted->index(row, 0));
    return source.isValid() ? &model->children()[source.row()] : nullptr;
}

void ClassWindow::selectChild(const QString& name)
{
    for (int row = 0; row < sorted->rowCount(); ++row) {
        // Compares the name as recorded, not as displayed. When nobody bears it the selection is
        // left as it is.
        if (childAtRow(row)->name == name) {
            table->selectRow(row);
            return;
        }
    }
}

void ClassWindow::showSelectedChild()
{
    const ChildRecord* child = selectedChild();
    if (child)
        chart->showChild(*child);
    else
        chart->showNobody();
    // Null is passed on for nobody, so the mistakes follow the chart in both cases.
    mistakesView->setChild(child);
    updateActions();
}

const ChildRecord* ClassWindow::selectedChild() const
{
    // Without a current cell the row is -1, which childAtRow answers with null.
    return childAtRow(table->currentIndex().row());
}

void ClassWindow::updateStatus()
{
    // A temporary message would cover the label that is about to be written.
    statusBar()->clearMessage();
    if (openedFolders.isEmpty()) {
        status->setText(u"Aucun dossier de joueurs ouvert : « Fichier » > « Ouvrir un "
                        u"dossier… »."_s);
        return;
    }
    const qsizetype children = model->children().size();
    // 0 and 1 take the singular, 2 gives "2 élèves". The folders are filled in last, so a "%1" in
    // a path is not taken for a marker.
    status->setText(u"%1 élève%2 – %3"_s.arg(children)
                        .arg(children > 1 ? u"s"_s : QString())
                        .arg(folderList(openFolderList())));
}

void ClassWindow::updateActions()
{
    // A look in the background does not count as reading here: the actions would otherwise flicker
    // at each tick of the timer.
    const bool reading = openingFolders;
    for (QAction* action : std::as_const(openingActions))
        action->setEnabled(!reading);
    for (QAction* action : std::as_const(actionsNeedingChildren))
        action->setEnabled(!reading && !model->children().isEmpty());
    for (QAction* action : std::as_const(actionsNeedingAChild))
        action->setEnabled(!reading && selectedChild());
    for (QAction* action : std::as_const(actionsNeedingAFolder))
        action->setEnabled(!reading && !openedFolders.isEmpty());
}

void ClassWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing and restoring arrive as a change of state, and the window may count as visible
    // throughout, so the show and hide events alone would not do.
    if (event->type() == QEvent::WindowStateChange)
        followWhileInSight();
}

void ClassWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    followWhileInSight();
}

void ClassWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    followWhileInSight();
}

bool ClassWindow::isFollowing() const
{
    return followTimer->isActive();
}

void ClassWindow::followWhileInSight()
{
    // Out of sight or without a folder there is nobody to keep up to date, and the disk is left in
    // peace.
    const bool inSight = isVisible() && !isMinimized() && !openedFolders.isEmpty();
    if (!inSight)
        followTimer->stop();
    else if (!followTimer->isActive())
        followTimer->start();
}

void ClassWindow::chooseFolder(Opening opening)
{
    // The dialog starts at the folder opened last, where its neighbours are close at hand.
    const QString start =
        openedFolders.isEmpty() ? QDir::currentPath() : openedFolders.last().folder;
    const QString folder =
        dialogs().existingFolder(this,
                                 opening == Opening::Add ? u"Ajouter un dossier de joueurs"_s
                                                         : u"Ouvrir un dossier de joueurs"_s,
                                 start);
    // An empty answer means that no folder was chosen, and the open ones stay.
    if (!folder.isEmpty())
        openFolders({folder}, opening);
}
