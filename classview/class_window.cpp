// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_window.h"

#include "classview/child_chart.h"
#include "classview/child_page.h"
#include "classview/class_list_actions.h"
#include "classview/class_report.h"
#include "classview/class_settings_dialog.h"
#include "classview/class_table_model.h"
#include "classview/mistakes_view.h"
#include "classview/trend_line.h"
#include "core/class/class_export.h"
#include "core/storage/bidi.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;
using classrecords::FolderReading;
using Column = ClassTableModel::Column;

namespace {

constexpr QSize initialSize(1100, 760);
constexpr int pdfResolution = 300;
constexpr int widthSampleRows = 100;
constexpr int widestRemark = 320; // the whole remark shows in the cell's tooltip

// One folder reached by two spellings (a link, a trailing slash) is opened once.
QString folderKey(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// Folders as the status bar names them, each apart from the text around it.
QString folderList(const QStringList& folders)
{
    QStringList shown;
    for (const QString& folder : folders)
        shown.append(bidi::isolated(QDir::toNativeSeparators(folder)));
    return shown.join(u", "_s);
}

} // namespace

ClassWindow::ClassWindow(QWidget* parent)
    : QMainWindow(parent), m_model(new ClassTableModel(this)),
      m_sorted(new QSortFilterProxyModel(this)), m_table(new QTableView),
      m_chart(new ChildChartView), m_mistakes(new MistakesView), m_status(new QLabel),
      m_settingsRemark(new QLabel)
{
    warn = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText); // names and folders are shown as written
        box.exec();
    };
    m_status->setTextFormat(Qt::PlainText);
    m_readingThread.setMaxThreadCount(1);
    setWindowTitle(u"Tikomar – suivi de la classe"_s);
    resize(initialSize);

    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(ClassTableModel::SortRole);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(int(Column::Name), Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle); // folders differ in the middle of their paths
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows only: a whole school's rows would hold up the window.
    m_table->horizontalHeader()->setResizeContentsPrecision(widthSampleRows);
    m_table->setItemDelegateForColumn(int(Column::Trend), new TrendDelegate(m_table));
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClassWindow::showSelectedChild);

    auto* childSplitter = new QSplitter(Qt::Horizontal);
    childSplitter->addWidget(m_chart);
    // The mistakes scroll rather than squeeze when the teacher gives the table more room.
    auto* mistakesArea = new QScrollArea;
    mistakesArea->setWidget(m_mistakes);
    mistakesArea->setWidgetResizable(true);
    mistakesArea->setFrameShape(QFrame::NoFrame);
    mistakesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    childSplitter->addWidget(mistakesArea);
    childSplitter->setSizes({initialSize.width() * 3 / 5, initialSize.width() * 2 / 5});
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_table);
    splitter->addWidget(childSplitter);
    // The child's half needs room for the chart and the mistakes in full; the table scrolls.
    splitter->setSizes({initialSize.height() * 2 / 5, initialSize.height() * 3 / 5});
    setCentralWidget(splitter);
    statusBar()->addWidget(m_status, 1);
    // Settings that cannot be read leave a child without their extra time: the remark stays in
    // sight, the whole reason under the pointer.
    m_settingsRemark->setTextFormat(Qt::PlainText);
    m_settingsRemark->setAutoFillBackground(true);
    QPalette remarkGround = m_settingsRemark->palette();
    remarkGround.setColor(QPalette::Window, ClassTableModel::problemGround);
    m_settingsRemark->setPalette(remarkGround);
    m_settingsRemark->hide();
    statusBar()->addPermanentWidget(m_settingsRemark);

    QMenu* fileMenu = menuBar()->addMenu(u"&Fichier"_s);
    QToolBar* toolBar = addToolBar(u"Actions"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->setMovable(false);
    const auto addAction = [&](const QString& text, const QKeySequence& keys, auto handler,
                               bool onToolBar) {
        QAction* action = fileMenu->addAction(text, keys, this, handler);
        if (onToolBar)
            toolBar->addAction(action);
        return action;
    };
    m_openingActions = {
        addAction(
            u"&Ouvrir un dossier…"_s, QKeySequence::Open,
            [this] { chooseFolder(Opening::Replace); }, true),
        addAction(
            u"&Ajouter un dossier…"_s, QKeySequence(u"Ctrl+D"_s),
            [this] { chooseFolder(Opening::Add); }, true),
    };
    fileMenu->addSeparator();
    toolBar->addSeparator();
    m_actionsNeedingChildren = {
        addAction(
            u"&Exporter en CSV…"_s, QKeySequence(u"Ctrl+E"_s),
            [this] {
                if (const auto chosen =
                        chooseCsvPath(u"Exporter la classe en CSV"_s, u"classe.csv"_s))
                    exportCsv(chosen->first, chosen->second);
            },
            true),
        addAction(
            u"Exporter les e&rreurs en CSV…"_s, QKeySequence(),
            [this] {
                if (const auto chosen = chooseCsvPath(u"Exporter les erreurs de la classe en CSV"_s,
                                                      u"erreurs.csv"_s))
                    exportMistakesCsv(chosen->first, chosen->second);
            },
            false),
        addAction(
            u"Enregistrer en &PDF…"_s, QKeySequence(u"Ctrl+Shift+P"_s), [this] { choosePdfFile(); },
            true),
        addAction(
            u"&Imprimer…"_s, QKeySequence::Print,
            [this] {
                print(QPageLayout::Landscape,
                      [this](QPagedPaintDevice& device) { printReport(device); });
            },
            true),
    };
    fileMenu->addSeparator();
    toolBar->addSeparator();
    m_actionsNeedingAChild = {
        addAction(
            u"&Fiche de l'élève…"_s, QKeySequence(), [this] { chooseChildPdfFile(); }, true),
        addAction(
            u"Imprimer la fic&he de l'élève…"_s, QKeySequence(),
            [this] {
                print(QPageLayout::Portrait,
                      [this](QPagedPaintDevice& device) { printChildPage(device); });
            },
            true),
    };
    fileMenu->addSeparator();
    addAction(
        u"&Quitter"_s, QKeySequence::Quit, [this] { close(); }, false);

    m_classList = new ClassListActions(this);
    m_settings = new ClassSettingsCommand(this);
    QMenu* childrenMenu = menuBar()->addMenu(u"É&lèves"_s);
    m_classList->addTo(childrenMenu);
    childrenMenu->addSeparator();
    childrenMenu->addAction(m_settings->action());
    m_openingActions.append({m_classList->importAction(), m_settings->action()});
    m_actionsNeedingAChild.append(m_classList->childActions());
    m_actionsNeedingAFolder.append(m_classList->restoreAction());
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->addActions(m_classList->childActions());

    connect(&m_reading, &QFutureWatcher<Reading>::finished, this, &ClassWindow::finishReading);
    updateStatus();
    updateActions();
}

ClassWindow::~ClassWindow()
{
    // The reading holds nothing of the window, but the program must not end under it.
    m_reading.waitForFinished();
}

void ClassWindow::openFolders(const QStringList& folders, Opening opening)
{
    if (isReading())
        return;
    const QList<FolderReading> kept = opening == Opening::Add ? m_folders : QList<FolderReading>();
    QStringList known;
    for (const FolderReading& folder : kept)
        known.append(folderKey(folder.folder));
    QStringList toRead;
    for (const QString& folder : folders) {
        if (!known.contains(folderKey(folder))) {
            known.append(folderKey(folder));
            toRead.append(folder);
        }
    }
    m_status->setText(u"Lecture de %1…"_s.arg(folderList(toRead)));
    m_reading.setFuture(QtConcurrent::run(&m_readingThread, [kept, toRead] {
        Reading reading{kept + classrecords::readFolders(toRead), {}};
        reading.children = classrecords::mergeByChild(reading.folders);
        return reading;
    }));
    updateActions();
}

bool ClassWindow::isReading() const
{
    return m_reading.isRunning();
}

QStringList ClassWindow::openFolderList() const
{
    QStringList list;
    for (const FolderReading& folder : m_folders)
        list.append(folder.folder);
    return list;
}

void ClassWindow::finishReading()
{
    Reading reading = m_reading.result();
    QStringList problems;
    QStringList settingsProblems;
    m_folders.clear();
    for (const FolderReading& folder : reading.folders) {
        if (folder.problem.isEmpty())
            m_folders.append(folder);
        else
            problems.append(bidi::isolated(folder.problem));
        if (!folder.settingsProblem.isEmpty())
            settingsProblems.append(bidi::isolated(folder.settingsProblem));
    }
    const bool extraTime = std::ranges::any_of(
        reading.children, [](const ChildRecord& child) { return !child.extraTimeIn.isEmpty(); });
    m_model->setChildren(std::move(reading.children));
    m_table->setColumnHidden(int(Column::Sources), m_folders.size() < 2);
    m_table->setColumnHidden(int(Column::ExtraTime), !extraTime);
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(int(Column::Problem),
                            std::min(m_table->columnWidth(int(Column::Problem)), widestRemark));
    m_chart->showNobody();
    m_mistakes->setClass(m_model->children());
    m_mistakes->setChild(nullptr);
    updateStatus();
    updateActions();
    showSettingsProblems(settingsProblems);
    problems.append(settingsProblems);
    if (!problems.isEmpty())
        warn(problems.join(u'\n'));
    emit folderReadingFinished();
}

void ClassWindow::showSettingsProblems(const QStringList& problems)
{
    m_settingsProblems = problems.join(u'\n');
    m_settingsRemark->setVisible(!problems.isEmpty());
    m_settingsRemark->setText(
        u" Réglages de la classe illisibles : « Élèves » > « Réglages de la classe… » "_s);
    // Rich text as soon as it looks like markup: paths are shown as written.
    m_settingsRemark->setToolTip(
        u"<p>"_s + m_settingsProblems.toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</p>"_s);
}

const ChildRecord* ClassWindow::childAtRow(int row) const
{
    const QModelIndex source = m_sorted->mapToSource(m_sorted->index(row, 0));
    return source.isValid() ? &m_model->children()[source.row()] : nullptr;
}

void ClassWindow::selectRow(int row)
{
    m_table->selectRow(row);
}

void ClassWindow::showSelectedChild()
{
    const ChildRecord* child = selectedChild();
    if (child)
        m_chart->showChild(*child);
    else
        m_chart->showNobody();
    m_mistakes->setChild(child);
    updateActions();
}

const ChildRecord* ClassWindow::selectedChild() const
{
    return childAtRow(m_table->currentIndex().row());
}

void ClassWindow::updateStatus()
{
    statusBar()->clearMessage();
    if (m_folders.isEmpty()) {
        m_status->setText(u"Aucun dossier de joueurs ouvert : « Fichier » > « Ouvrir un "
                          u"dossier… »."_s);
        return;
    }
    const qsizetype children = m_model->children().size();
    m_status->setText(u"%1 élève%2 – %3"_s.arg(children)
                          .arg(children > 1 ? u"s"_s : QString())
                          .arg(folderList(openFolderList())));
}

void ClassWindow::updateActions()
{
    for (QAction* action : std::as_const(m_openingActions))
        action->setEnabled(!isReading());
    for (QAction* action : std::as_const(m_actionsNeedingChildren))
        action->setEnabled(!isReading() && !m_model->children().isEmpty());
    for (QAction* action : std::as_const(m_actionsNeedingAChild))
        action->setEnabled(!isReading() && selectedChild());
    for (QAction* action : std::as_const(m_actionsNeedingAFolder))
        action->setEnabled(!isReading() && !m_folders.isEmpty());
}

QList<ChildRecord> ClassWindow::childrenInTableOrder() const
{
    QList<ChildRecord> children;
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        children.append(*childAtRow(row));
    return children;
}

bool ClassWindow::exportCsv(const QString& path, csv::Dialect dialect)
{
    return writeCsv(path, classexport::classCsv(m_model->children(), dialect),
                    u"Classe exportée"_s);
}

bool ClassWindow::exportMistakesCsv(const QString& path, csv::Dialect dialect)
{
    return writeCsv(path, classexport::mistakesCsv(m_model->children(), dialect),
                    u"Erreurs de la classe exportées"_s);
}

bool ClassWindow::writeCsv(const QString& path, const QByteArray& bytes, const QString& what)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        tellWritten(what, path);
        return true;
    }
    warn(u"Impossible d'enregistrer « %1 » : %2"_s.arg(path, file.errorString()));
    return false;
}

bool ClassWindow::savePdfFile(const QString& path, QPageLayout::Orientation orientation,
                              const std::function<void(QPagedPaintDevice&)>& paint,
                              const QString& what)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        {
            QPdfWriter writer(&file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(orientation);
            writer.setResolution(pdfResolution);
            writer.setTitle(windowTitle());
            writer.setCreator(u"tikomar-classe"_s);
            paint(writer);
        }
        if (file.error() == QFileDevice::NoError && file.commit()) {
            tellWritten(what, path);
            return true;
        }
    }
    warn(u"Impossible d'enregistrer « %1 » : %2"_s.arg(path, file.errorString()));
    return false;
}

bool ClassWindow::savePdf(const QString& path)
{
    return savePdfFile(
        path, QPageLayout::Landscape, [this](QPagedPaintDevice& device) { printReport(device); },
        u"Bilan de la classe enregistré"_s);
}

bool ClassWindow::saveChildPdf(const QString& path)
{
    if (!selectedChild())
        return false;
    return savePdfFile(
        path, QPageLayout::Portrait, [this](QPagedPaintDevice& device) { printChildPage(device); },
        u"Fiche de l'élève enregistrée"_s);
}

void ClassWindow::tellWritten(const QString& what, const QString& path)
{
    statusBar()->showMessage(
        u"%1 dans « %2 »."_s.arg(what, bidi::isolated(QDir::toNativeSeparators(path))));
}

void ClassWindow::printReport(QPagedPaintDevice& device) const
{
    QList<int> columns;
    for (int column = 0; column < m_sorted->columnCount(); ++column) {
        if (!m_table->isColumnHidden(column))
            columns.append(column);
    }
    paintClassReport(device, *m_sorted, columns, childrenInTableOrder(), openFolderList());
}

void ClassWindow::printChildPage(QPagedPaintDevice& device) const
{
    if (const ChildRecord* child = selectedChild())
        paintChildPage(device, *child);
}

void ClassWindow::chooseFolder(Opening opening)
{
    const QString start = m_folders.isEmpty() ? QDir::currentPath() : m_folders.last().folder;
    const QString folder = QFileDialog::getExistingDirectory(
        this,
        opening == Opening::Add ? u"Ajouter un dossier de joueurs"_s
                                : u"Ouvrir un dossier de joueurs"_s,
        start);
    if (!folder.isEmpty())
        openFolders({folder}, opening);
}

std::optional<std::pair<QString, csv::Dialect>> ClassWindow::chooseCsvPath(const QString& title,
                                                                           const QString& proposed)
{
    const QString french = u"Tableur en français : points-virgules, UTF-8 avec BOM (*.csv)"_s;
    const QString standard = u"CSV standard : virgules, UTF-8 (*.csv)"_s;
    QString chosen = french;
    const QString path = QFileDialog::getSaveFileName(this, title, QDir::home().filePath(proposed),
                                                      french + u";;"_s + standard, &chosen);
    if (path.isEmpty())
        return std::nullopt;
    return std::pair(path,
                     chosen == standard ? csv::Dialect::Standard : csv::Dialect::FrenchSpreadsheet);
}

void ClassWindow::choosePdfFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, u"Enregistrer le bilan de la classe en PDF"_s, QDir::home().filePath(u"classe.pdf"_s),
        u"Documents PDF (*.pdf)"_s);
    if (!path.isEmpty())
        savePdf(path);
}

void ClassWindow::chooseChildPdfFile()
{
    const ChildRecord* child = selectedChild();
    if (!child)
        return;
    // A name may hold characters a file name had better not: only visible ones are proposed.
    QString name;
    for (const QChar c : child->name) {
        if (c.isPrint() && c != u'/')
            name += c;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, u"Enregistrer la fiche de l'élève en PDF"_s,
        QDir::home().filePath(u"Fiche %1.pdf"_s.arg(name)), u"Documents PDF (*.pdf)"_s);
    if (!path.isEmpty())
        saveChildPdf(path);
}

void ClassWindow::print(QPageLayout::Orientation orientation,
                        const std::function<void(QPagedPaintDevice&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        paint(printer);
}
