// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's window on the fixture's two machines: the table shows what the teacher reads and
// sorts by any column, a chosen child's chart appears, the exports land on disk and the window
// says where, and no name reorders the text that follows it.

#include "classview/child_chart.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "classview/level_bands.h"
#include "classview/mistakes_view.h"
#include "classview/ruler_example.h"
#include "core/storage/bidi.h"
#include "tests/class_fixture.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"
#include "tests/workbook_reading.h"

#include <QAbstractSeries>
#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;

using Column = ClassTableModel::Column;

namespace {

// Every path in the tests starts from this folder: /poste-a and /poste-b are the two machines, and
// /absent is a folder that must not exist in it.
const QString& fixture = classFixture;

// Reads the display text of one column, row by row, in the model's current order. Given the view's
// own model, the list therefore follows the sort on screen. A cell without data gives an empty
// string, which compares equal to the QString() in the expected lists.
QStringList columnTexts(const QAbstractItemModel& model, Column column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, int(column)).data().toString());
    return texts;
}

// Names as the table shows them: each in its own bidi isolate.
QStringList isolated(const QStringList& names)
{
    // An empty name stays empty instead of becoming a pair of isolating marks around nothing, so
    // lists with blank cells, such as the remarks, can go through here too.
    QStringList shown;
    for (const QString& name : names)
        shown.append(name.isEmpty() ? name : bidi::isolated(name));
    return shown;
}

// Returns the first series that carries this name, as a T. The result is null when no series has
// the name and also when the one found is of another type, so a QVERIFY on the pointer checks both
// at once.
template <typename T> T* seriesNamed(QChart* chart, const QString& name)
{
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == name)
            return qobject_cast<T*>(series);
    }
    return nullptr;
}

} // namespace

// Runs each test on a newly opened window: init() opens the two folders before every test function
// and every data row, and cleanup() destroys the window after it. Tests act through the table view
// and the menu commands, then compare the models, charts, texts and files with the values the
// fixture is known to give. File dialogs are answered from `answers`, and what the window
// complains about collects in `warnings`. A test that uses row numbers counts on the sort in
// force, so those that depend on it sort by name first.
class TestClassWindow : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test leave out the test function that would follow, so the tests can
    // use the window without checking it for null.
    void init() { QVERIFY(opened.open({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s})); }

    // Only the pointer is emptied; `opened` and its other members live on for the next init().
    void cleanup() { opened.window.reset(); }

    void tableShowsEveryChildInFrenchOrder()
    {
        // The model is taken from the view, so rows come in the order shown. Nothing has been
        // sorted yet: this is the order the window opens with, and every list below follows it,
        // from anne at row 0 to Noé at row 5.
        const QAbstractItemModel& table = *window->tableView()->model();
        QCOMPARE(table.rowCount(), 6);
        // French order ignores case and accents at first: anne comes before Dupont, and Émile
        // between Dupont and Hugo. Plain code point order would put both after Noé.
        QCOMPARE(
            columnTexts(table, Column::Name),
            isolated({u"anne"_s, u"Dupont, \"Zaz\""_s, u"Émile"_s, u"Hugo"_s, u"Léa"_s, u"Noé"_s}));
        // Hugo's level is blank because his file's level cannot be read; the remark column below
        // says so.
        QCOMPARE(columnTexts(table, Column::Level),
                 (QStringList{u"1"_s, u"1"_s, u"2"_s, QString(), u"4"_s, u"16"_s}));
        // An interrupted series counts as played: Émile has 2, one complete and one stopped.
        QCOMPARE(columnTexts(table, Column::SeriesPlayed),
                 (QStringList{u"0"_s, u"2"_s, u"2"_s, u"1"_s, u"4"_s, u"1"_s}));
        QCOMPARE(columnTexts(table, Column::Adaptations),
                 (QStringList{QString(), QString(), u"tiers-temps, gros caractères"_s, QString(),
                              QString(), QString()}));
        QCOMPARE(columnTexts(table, Column::Interrupted),
                 (QStringList{QString(), QString(), u"1"_s, QString(), QString(), QString()}));
        // Hugo and Noé have points here but no date in the next column: points and dates are known
        // separately, and a missing date leaves its cell blank.
        QCOMPARE(columnTexts(table, Column::LastPoints),
                 (QStringList{QString(), u"15"_s, u"9 (interrompue)"_s, u"8"_s, u"12"_s, u"30"_s}));
        QCOMPARE(table.index(2, int(Column::LastPoints)).data(Qt::ToolTipRole).toString(),
                 u"<p>Dernière série interrompue après 15 s (Tikomar fermé) : elle ne compte ni "
                 u"dans la meilleure, ni dans la moyenne, ni dans la tendance.</p>"_s);
        QCOMPARE(columnTexts(table, Column::LastDate),
                 (QStringList{QString(), u"10/03/2026 10:05"_s, u"11/03/2026 10:03"_s, QString(),
                              u"09/03/2026 09:20"_s, QString()}));
        // Émile's 9 points are left out of the best and of the mean: he keeps 22 and 22,0, where
        // counting the stopped series would give a mean of 15,5.
        QCOMPARE(columnTexts(table, Column::Best),
                 (QStringList{QString(), u"15"_s, u"22"_s, u"8"_s, u"25"_s, u"30"_s}));
        // The mean has one decimal, with a French comma. For Léa it is (25 + 23 + 24 + 12) / 4 =
        // 21,0, over four series since she has no fifth.
        QCOMPARE(columnTexts(table, Column::MeanOfLastFive),
                 (QStringList{QString(), u"11,0"_s, u"22,0"_s, u"8,0"_s, u"21,0"_s, u"30,0"_s}));
        // The isolates nest: the unreadable text from the file has its own inside the sentence,
        // and the whole remark is isolated again as the cell shows it.
        QCOMPARE(columnTexts(table, Column::Problem),
                 isolated({QString(), QString(), QString(),
                           u"Niveau illisible à la ligne 2 : « %1 »"_s.arg(bidi::isolated(u"abc")),
                           QString(), QString()}));
        // Léa has a file on both machines, yet has a single row that names both folders. Each path
        // is isolated by itself, so the comma between them stays outside.
        QCOMPARE(table.index(4, int(Column::Sources)).data().toString(),
                 isolated({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s}).join(u", "_s));
        QVERIFY(!window->tableView()->isColumnHidden(int(Column::Sources)));
        QVERIFY(!window->tableView()->isColumnHidden(int(Column::Adaptations)));
        // The titles of what counts full series only say so under the pointer.
        for (const Column column : {Column::Best, Column::MeanOfLastFive, Column::Trend}) {
            const QString tip =
                table.headerData(int(column), Qt::Horizontal, Qt::ToolTipRole).toString();
            QVERIFY2(tip.contains(u"séries complètes"_s), qPrintable(tip));
        }
        // The trend cell hands over the points themselves, in the order played, ending with the 12
        // shown as her last points.
        QCOMPARE(
            table.index(4, int(Column::Trend)).data(ClassTableModel::TrendRole).value<QList<int>>(),
            (QList{25, 23, 24, 12}));
        QVERIFY(warnings.isEmpty());
    }

    // Each row gives a column, a direction and the names expected from top to bottom. Two rules
    // run through them: a child with nothing in the column sorts below all the others, so first
    // when ascending and last when descending; and children who are equal stay in French name
    // order, in descending sorts too.
    void everyColumnSorts_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("name, descending")
            << Column::Name << Qt::DescendingOrder
            << QStringList{u"Noé"_s, u"Léa"_s, u"Hugo"_s, u"Émile"_s, u"Dupont, \"Zaz\""_s,
                           u"anne"_s};
        // Levels sort as numbers: 1, 1, 2, 4, 16. As text, 16 would come before 2.
        QTest::newRow("level: unreadable first")
            << Column::Level << Qt::AscendingOrder
            << QStringList{u"Hugo"_s,  u"anne"_s, u"Dupont, \"Zaz\""_s,
                           u"Émile"_s, u"Léa"_s,  u"Noé"_s};
        // Only Émile has an interrupted series; the other five are equal and follow by name.
        QTest::newRow("interrupted") << Column::Interrupted << Qt::DescendingOrder
                                     << QStringList{u"Émile"_s, u"anne"_s, u"Dupont, \"Zaz\""_s,
                                                    u"Hugo"_s,  u"Léa"_s,  u"Noé"_s};
        QTest::newRow("adaptations") << Column::Adaptations << Qt::DescendingOrder
                                     << QStringList{u"Émile"_s, u"anne"_s, u"Dupont, \"Zaz\""_s,
                                                    u"Hugo"_s,  u"Léa"_s,  u"Noé"_s};
        QTest::newRow("series played")
            << Column::SeriesPlayed << Qt::DescendingOrder
            << QStringList{u"Léa"_s, u"Dupont, \"Zaz\""_s, u"Émile"_s, u"Hugo"_s, u"Noé"_s,
                           u"anne"_s};
        // The order is 30, 15, 12, 9, 8, then none. Émile's cell reads "9 (interrompue)" but sorts
        // as the number 9, whereas text order would put it at the top.
        QTest::newRow("last points")
            << Column::LastPoints << Qt::DescendingOrder
            << QStringList{u"Noé"_s, u"Dupont, \"Zaz\""_s, u"Léa"_s, u"Émile"_s, u"Hugo"_s,
                           u"anne"_s};
        // 11 March, 10 March and 9 March come first, then the three children without a date, by
        // name.
        QTest::newRow("date, by moment not by text")
            << Column::LastDate << Qt::DescendingOrder
            << QStringList{u"Émile"_s, u"Dupont, \"Zaz\""_s, u"Léa"_s, u"anne"_s, u"Hugo"_s,
                           u"Noé"_s};
        QTest::newRow("best") << Column::Best << Qt::AscendingOrder
                              << QStringList{u"anne"_s,  u"Hugo"_s, u"Dupont, \"Zaz\""_s,
                                             u"Émile"_s, u"Léa"_s,  u"Noé"_s};
        QTest::newRow("mean of the last five")
            << Column::MeanOfLastFive << Qt::DescendingOrder
            << QStringList{u"Noé"_s,  u"Émile"_s, u"Léa"_s, u"Dupont, \"Zaz\""_s,
                           u"Hugo"_s, u"anne"_s};
        // Émile has played two series but only one in full, so he has no trend, as anne, Hugo and
        // Noé have none. Léa, who drops from 25 to 12, comes before Dupont, whose mean of 11 and
        // last 15 over two series mean a rise from 7 to 15.
        QTest::newRow("trend: falling first, none below two full series")
            << Column::Trend << Qt::AscendingOrder
            << QStringList{u"anne"_s, u"Émile"_s, u"Hugo"_s,
                           u"Noé"_s,  u"Léa"_s,   u"Dupont, \"Zaz\""_s};
        QTest::newRow("remark") << Column::Problem << Qt::DescendingOrder
                                << QStringList{u"Hugo"_s,  u"anne"_s, u"Dupont, \"Zaz\""_s,
                                               u"Émile"_s, u"Léa"_s,  u"Noé"_s};
    }

    void everyColumnSorts()
    {
        QFETCH(Column, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, names);
        window->tableView()->sortByColumn(int(column), order);
        // The names differ from one another, so reading that column is enough to know the order of
        // the rows, whichever column was sorted.
        QCOMPARE(columnTexts(*window->tableView()->model(), Column::Name), isolated(names));
    }

    void choosingAChildShowsTheirChart()
    {
        // Fixes the row numbers used below: anne is 0, Émile 2 and Léa 4.
        window->tableView()->sortByColumn(int(Column::Name), Qt::AscendingOrder);
        opened.selectRow(4);
        QCOMPARE(window->childAtRow(4)->name, u"Léa"_s);
        QChart* chart = window->findChild<ChildChartView*>()->chart();
        QCOMPARE(chart->title(), bidi::isolated(u"Léa"_s) + u" – niveau 4"_s);

        auto* points = seriesNamed<QLineSeries>(chart, u"Points de chaque série"_s);
        QVERIFY(points);
        // Across, the points count the series from 1; upwards, they give the points scored.
        QCOMPARE(points->points(), (QList<QPointF>{{1, 25}, {2, 23}, {3, 24}, {4, 12}}));
        auto* threshold = seriesNamed<QLineSeries>(chart, u"21 points : niveau suivant"_s);
        QVERIFY(threshold);
        QCOMPARE(threshold->at(0).y(), 21.0);
        // The levels are bands behind the points, one for each run of series at a level.
        const LevelBands* bands = levelBandsOf(*chart);
        QVERIFY(bands);
        // Runs number the series from 0, unlike the chart's points: the last run, from 2 to 3,
        // covers the points at x = 3 and x = 4.
        QCOMPARE(bands->runs().size(), 3);
        QCOMPARE(bands->runs()[2].level, 3);
        QCOMPARE(bands->runs()[2].first, 2);
        QCOMPARE(bands->runs()[2].last, 3);
        // Only the points and the threshold are series. The bands are not, and Léa has no
        // interrupted series that would add a third.
        QCOMPARE(chart->series().size(), 2);

        // The dates the journals know label the top axis at the series they belong to.
        const QList<QAbstractAxis*> top = chart->axes(Qt::Horizontal, threshold);
        QCOMPARE(top.size(), 1);
        auto* dates = qobject_cast<QCategoryAxis*>(top.first());
        QVERIFY(dates);
        QCOMPARE(dates->categoriesLabels(),
                 (QStringList{u"02/03/26"_s, u"05/03/26"_s, u"09/03/26"_s}));
        // The first label ends at 2.0, the place of the second series, so the first point has no
        // date of its own. That is why four points have three labels.
        QCOMPARE(dates->endValue(u"02/03/26"_s), 2.0);

        opened.selectRow(2);
        QCOMPARE(window->childAtRow(2)->name, u"Émile"_s);
        // The chart and its series are looked up again after each selection; pointers taken from
        // Léa's chart are not used for Émile's.
        chart = window->findChild<ChildChartView*>()->chart();
        // His second series, stopped as Tikomar was closed, is a hollow point over the line,
        // named in the legend; the line's own point there is not drawn.
        auto* interrupted = seriesNamed<QScatterSeries>(chart, u"Série interrompue avant la fin"_s);
        QVERIFY(interrupted);
        QCOMPARE(interrupted->points(), (QList<QPointF>{{2, 9}}));
        // The white filling is what makes the point look hollow.
        QCOMPARE(interrupted->brush().color(), QColor(Qt::white));
        QVERIFY(chart->legend()->markers(interrupted).first()->isVisible());
        points = seriesNamed<QLineSeries>(chart, u"Points de chaque série"_s);
        QCOMPARE(points->points(), (QList<QPointF>{{1, 22}, {2, 9}}));
        // Point settings are keyed by index from 0, so 1 is the second series. It stays in the
        // line's data, and only its marker is hidden, leaving the hollow point to be seen. The
        // first point must have no setting at all.
        QCOMPARE(
            points->pointsConfiguration().value(1).value(QXYSeries::PointConfiguration::Visibility),
            QVariant(false));
        QVERIFY(!points->pointsConfiguration().contains(0));

        opened.selectRow(0);
        QCOMPARE(window->findChild<ChildChartView*>()->chart()->title(),
                 bidi::isolated(u"anne"_s) + u" – niveau 1 – aucune série enregistrée"_s);
        // Without any series there is no run of levels to draw, so the chart has no bands object
        // rather than an empty one.
        QVERIFY(!levelBandsOf(*window->findChild<ChildChartView*>()->chart()));
    }

    // Léa misreads by one tick most; the class's hardest number is 13; Émile swaps digits.
    // Noé's file holds a level past the last, as a file does once every level is done: the
    // teacher reads the last level, done, and the table still sorts Noé above a child at 16.
    void aChildPastTheLastLevelReadsAsDone()
    {
        window->tableView()->sortByColumn(int(Column::Name), Qt::AscendingOrder);
        opened.selectRow(5);
        QCOMPARE(window->childAtRow(5)->name, u"Noé"_s);
        QCOMPARE(window->findChild<ChildChartView*>()->chart()->title(),
                 bidi::isolated(u"Noé"_s) + u" – niveau 16, les 16 niveaux sont réussis"_s);
    }

    void choosingAChildShowsWhatTheyMisread()
    {
        using mistakes::Kind;
        MistakesView* view = window->findChild<MistakesView*>();
        QCOMPARE(view->childText(), u"Choisissez un élève pour voir ses erreurs."_s);
        // Four errors of nine make 44 %. With 13 misread four times, five errors are left, one
        // each on 12, 18, 19, 21 and the 24 that Léa misreads below. The sentence names five
        // numbers and stops, so 24 is not in it.
        QCOMPARE(view->classText(),
                 u"Dans la classe : 9 erreurs, le plus souvent « une graduation d'écart » (44 %) ; "
                 "nombres les plus mal lus : 13 (4 fois), 12, 18, 19, 21."_s);
        // isVisibleTo() asks whether the example would show if its parent did. The window is never
        // shown in this test, so isVisible() would be false whatever the state.
        QVERIFY(!view->example()->isVisibleTo(view));

        window->tableView()->sortByColumn(int(Column::Name), Qt::AscendingOrder);
        opened.selectRow(4);
        // The kinds add up to 3 + 1 + 1 + 1 = 6 errors; with 5 right answers that makes the 11
        // answers of the text, and 3 of 6 is its 50 %.
        QCOMPARE(view->childSummary().byKind, (std::array{3, 1, 1, 1, 0}));
        QCOMPARE(view->childSummary().right, 5);
        QVERIFY(view->childText().startsWith(
            bidi::isolated(u"Léa"_s) + u" : 6 erreurs sur 11 réponses. Le plus souvent (50 % des "
                                       "erreurs), "_s));
        // Her latest mistake of that kind, on the ruler she saw.
        const std::optional<mistakes::WrongAnswer> shown = view->example()->mistake();
        // The optional must be checked before the next line reads through it; it is empty when
        // there is no mistake to show.
        QVERIFY(shown);
        QCOMPARE((std::array{shown->rulerStart, shown->asked, shown->typed}),
                 (std::array{13, 24, 25}));
        QVERIFY(view->example()->isVisibleTo(view));

        opened.selectRow(2);
        QCOMPARE(window->selectedChild()->name, u"Émile"_s);
        QCOMPARE(view->childSummary().dominant(), Kind::SwappedDigits);
        // 31 is 13 with its digits swapped.
        QCOMPARE(view->example()->mistake()->typed, 31);

        // Long ago for the last week: nothing of the child's nor of the class's.
        view->setPeriod(MistakesView::Period::LastWeek);
        // The texts may be compared only once settled() has returned true after the change of
        // period.
        QVERIFY(opened.settled());
        QCOMPARE(view->childText(), u"Aucune réponse d'%1 n'est gardée pour cette période."_s.arg(
                                        bidi::isolated(u"Émile"_s)));
        QCOMPARE(view->classText(), u"Dans la classe : aucune erreur gardée pour cette période."_s);
        QVERIFY(!view->example()->isVisibleTo(view));

        QTemporaryDir out;
        const QString path = out.filePath(u"erreurs.csv"_s);
        // The period is still the last week, for which the view has nothing to tell, yet the file
        // must hold the same rows as the spreadsheet export made with the period untouched: the
        // period narrows the view, not the export.
        QVERIFY(exportThrough(u"Exporter les e&rreurs en CSV…"_s, path, u"CSV standard"_s));
        QCOMPARE(answers.proposedFile, QDir::home().filePath(u"erreurs.csv"_s));
        QCOMPARE(contentOf(path), classFixtureMistakesCsv);
        QCOMPARE(window->statusBar()->currentMessage(),
                 u"Erreurs de la classe exportées dans « %1 »."_s.arg(bidi::isolated(path)));
    }

    void addingAFolderReadsOnlyThatFolder()
    {
        QTemporaryDir other;
        // Under a new name, the copy is a seventh child. Under its own name it would meet the anne
        // already in the table, as Léa's two files meet in one row.
        QVERIFY(QFile::copy(fixture + u"/poste-b/anne"_s, other.filePath(u"Zoé"_s)));
        // The spy is connected before the folders are opened, so the end of the reading cannot be
        // missed. Each wait() below asks for one more signal.
        QSignalSpy finished(window.get(), &ClassWindow::folderReadingFinished);
        // The folder with a slash at its end is already open: it must be recognised, listed once
        // without the slash and keep its place, while the new one goes last.
        window->openFolders({fixture + u"/poste-a/"_s, other.path()}, ClassWindow::Opening::Add);
        QVERIFY(finished.wait(10000));
        QCOMPARE(window->openFolderList(),
                 (QStringList{fixture + u"/poste-a"_s, fixture + u"/poste-b"_s, other.path()}));
        QCOMPARE(window->tableView()->model()->rowCount(), 7);

        window->openFolders({fixture + u"/absent"_s}, ClassWindow::Opening::Replace);
        QVERIFY(finished.wait(10000));
        // Replacing drops the earlier folders even when the new one does not exist, so the table
        // ends up empty, with one warning.
        QCOMPARE(warnings, QStringList{bidi::isolated(
                               u"Le dossier « %1/absent » n'existe pas."_s.arg(fixture))});
        QCOMPARE(window->tableView()->model()->rowCount(), 0);
    }

    void exportLandsOnDiskAndSaysWhere()
    {
        QTemporaryDir out;
        const QString french = out.filePath(u"classe.csv"_s);
        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, french));
        // Home again, although an earlier test saved in another folder: the folder used last does
        // not carry over from one test's window to the next.
        QCOMPARE(answers.proposedFile, QDir::home().filePath(u"classe.csv"_s));
        QCOMPARE(contentOf(french), classFixtureFrenchCsv);
        QCOMPARE(window->statusBar()->currentMessage(),
                 u"Classe exportée dans « %1 »."_s.arg(bidi::isolated(french)));
        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, out.filePath(u"standard.csv"_s),
                              u"CSV standard"_s));
        QCOMPARE(contentOf(out.filePath(u"standard.csv"_s)), classFixtureCsv);

        // The teacher gives up: nothing is written, nothing is said.
        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, QString()));
        QCOMPARE(entriesOf(out.path()), (QStringList{u"classe.csv"_s, u"standard.csv"_s}));

        QVERIFY(warnings.isEmpty());
        // The parent folder does not exist, so the file cannot be written. The command itself
        // runs, and the failure shows only in `warnings`, checked empty just before so that the
        // one counted comes from this export.
        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, out.filePath(u"absent/classe.csv"_s)));
        QVERIFY(!QFile::exists(out.filePath(u"absent/classe.csv"_s)));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(u"Impossible d'enregistrer « %1"_s.arg(out.path())),
                 qPrintable(warnings.first()));
    }

    // The spreadsheet files hold the rows of the CSV exports, on a sheet named after the classes
    // the window shows; one that cannot be written is told with its reason.
    void spreadsheetFilesLandOnDisk()
    {
        // The workbook is read back by another program, ssconvert, so that the test does not rely
        // on the application to judge its own file. Without it the test is skipped, not failed.
        if (!workbookReaderIsInstalled())
            QSKIP("ssconvert (Gnumeric) is not installed");
        QTemporaryDir out;
        const QString path = out.filePath(u"classe.xlsx"_s);
        QVERIFY(exportThrough(u"Exporter pour un &tableur (.xlsx)…"_s, path));
        QCOMPARE(answers.proposedFile, QDir::home().filePath(u"classe.xlsx"_s));
        QCOMPARE(window->statusBar()->currentMessage(),
                 u"Classe exportée dans « %1 »."_s.arg(bidi::isolated(path)));
        const ReadWorkbook read = readWorkbook(path);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        // The expected rows come from the text of the standard CSV, so both exports are held to
        // the same content.
        QCOMPARE(read.rows, workbookRowsOf(classFixtureCsv));
        QCOMPARE(read.sheet, u"poste-a ; poste-b"_s);

        const QString mistakes = out.filePath(u"erreurs.xlsx"_s);
        QVERIFY(exportThrough(u"Exporter les erreurs pour un ta&bleur (.xlsx)…"_s, mistakes));
        // No longer the home folder: the export just above was saved in `out`.
        QCOMPARE(answers.proposedFile, out.filePath(u"erreurs.xlsx"_s));
        QCOMPARE(readWorkbook(mistakes).rows, workbookRowsOf(classFixtureMistakesCsv));
        QCOMPARE(entriesOf(out.path()), (QStringList{u"classe.xlsx"_s, u"erreurs.xlsx"_s}));

        QVERIFY(warnings.isEmpty());
        QVERIFY(exportThrough(u"Exporter pour un &tableur (.xlsx)…"_s,
                              out.filePath(u"absent/classe.xlsx"_s)));
        // Checks the folder itself, not only the file: a failed export must not create the missing
        // folder on its way.
        QVERIFY(!QFile::exists(out.filePath(u"absent"_s)));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(
                     u"Impossible d'enregistrer « %1/absent/classe.xlsx » : "_s.arg(out.path())),
                 qPrintable(warnings.first()));
    }

    // Each file dialog opens where the teacher last chose a file, to save or to read, and
    // proposes its own name there; the home folder at first. A dialog given up changes nothing.
    void fileDialogsOpenInTheFolderUsedLast()
    {
        QTemporaryDir key;
        QTemporaryDir lists;
        // Giving up at once must leave the starting folder as it is, and the PDF command must
        // propose its own file name.
        QVERIFY(exportThrough(u"Enregistrer en &PDF…"_s, QString()));
        QCOMPARE(answers.proposedFile, QDir::home().filePath(u"classe.pdf"_s));

        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, key.filePath(u"classe.csv"_s)));
        QVERIFY(QFile::exists(key.filePath(u"classe.csv"_s)));
        QVERIFY(exportThrough(u"Enregistrer en &PDF…"_s, QString()));
        QCOMPARE(answers.proposedFile, key.filePath(u"classe.pdf"_s));
        QVERIFY(exportThrough(u"Exporter les e&rreurs en CSV…"_s, QString()));
        QCOMPARE(answers.proposedFile, key.filePath(u"erreurs.csv"_s));
        // The child's page can be asked for only when a child is selected.
        opened.selectRow(0);
        QVERIFY(exportThrough(u"&Fiche de l'élève…"_s, QString()));
        QVERIFY2(answers.proposedFile.startsWith(key.filePath(u"Fiche "_s)),
                 qPrintable(answers.proposedFile));
        // Two folders are open, so importing a list has to be told which one it is for; the test
        // answers with the first.
        answers.pickFolder = [](const QStringList& folders, const QString&) {
            return std::optional(folders.first());
        };
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        QCOMPARE(answers.openedIn, key.path());

        // A list chosen elsewhere moves the next dialogs there, even one that cannot be read
        // (which leaves the class's folders as they are).
        answers.fileToOpen = lists.filePath(u"absente.txt"_s);
        QVERIFY(opened.trigger(u"&Importer une liste d'élèves…"_s));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(exportThrough(u"&Exporter en CSV…"_s, QString()));
        QCOMPARE(answers.proposedFile, lists.filePath(u"classe.csv"_s));
    }

    // Scrolled right, the table keeps the names in sight: the frozen view shows the names'
    // column over the table's own, row for row as the table scrolls down, and a click on a
    // name or on its header acts on the table.
    void namesStayInSightWhenTheTableScrollsRight()
    {
        // Small enough for the columns not to fit, which the check on the scroll bar's maximum
        // confirms: without something to scroll, the rest would prove nothing.
        window->resize(420, 360);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        FrozenColumnTable* table = window->tableView();
        QTableView* names = table->frozenView();
        QScrollBar* across = table->horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        across->setValue(across->maximum());
        // The table's own column of names has now left the viewport on the left, so any name still
        // seen comes from the frozen view.
        QVERIFY(table->columnViewportPosition(int(Column::Name)) < 0);

        QVERIFY(names->isVisible());
        QCOMPARE(names->width(), table->columnWidth(int(Column::Name)));
        for (int column = 0; column < int(Column::Count); ++column)
            QCOMPARE(names->isColumnHidden(column), column != int(Column::Name));
        // Going down to the end checks that the frozen view follows the vertical scrolling: each
        // row must lie at the same height in both views.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        for (int row = 0; row < table->model()->rowCount(); ++row)
            QCOMPARE(names->rowViewportPosition(row), table->rowViewportPosition(row));
        // What the teacher sees at the left edge of the last row is that row's name.
        const int last = table->model()->rowCount() - 1;
        // A point 4 pixels from the left edge, halfway down the last row, in window coordinates.
        // childAt() then gives the widget really on top there, which must be the frozen view and
        // not the table under it.
        const QPoint edge = table->viewport()->mapTo(
            window.get(), QPoint(4, table->rowViewportPosition(last) + table->rowHeight(last) / 2));
        QCOMPARE(window->childAt(edge), names->viewport());
        const QPoint onName = names->viewport()->mapFrom(window.get(), edge);
        // Indexes are equal only when they belong to the same model, so this also shows that both
        // views share one.
        QCOMPARE(names->indexAt(onName), table->model()->index(last, int(Column::Name)));

        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, onName);
        // Needed before the comparison: if the click had selected nothing, two null results could
        // pass for equal.
        QVERIFY(window->selectedChild());
        QCOMPARE(window->selectedChild(), window->childAtRow(last));
        QHeaderView* header = names->horizontalHeader();
        // The other sections are hidden and take no width, so 10 pixels past the start of section
        // 0 falls on the names' title. The table was sorted by name ascending, so one click turns
        // it to descending and brings Noé to the top.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(Column::Name));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(table->model()->index(0, int(Column::Name)).data().toString(),
                 bidi::isolated(u"Noé"_s));
    }

    void childPageNeedsAChosenChild()
    {
        // A command that is not found counts as disabled. The same text is looked up again after
        // the selection and must then be enabled, which shows that the first answer was not due to
        // a missing command.
        const auto enabled = [this](const QString& text) {
            const QAction* action = opened.command(text);
            return action && action->isEnabled();
        };
        QVERIFY(!enabled(u"&Fiche de l'élève…"_s));
        QVERIFY(enabled(u"&Exporter en CSV…"_s));
        opened.selectRow(1);
        QVERIFY(enabled(u"&Fiche de l'élève…"_s));
        QVERIFY(enabled(u"Imprimer la fic&he de l'élève…"_s));
    }

    // The text after a hostile name keeps its place: the name's override stays inside the name.
    void nameCannotReorderWhatFollows()
    {
        // The leading mark would close an isolate wrapped plainly around the name, and the
        // override after it would then act on the rest of the title.
        const QString name = u"\u2069\u202eabc"_s; // a closing isolate first, then an override
        const QString title = bidi::isolated(name) + u" – niveau 4"_s;
        QTextLayout layout(title, window->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        // Everything before this index, less the three characters of " – ", is the isolated name.
        const qsizetype after = title.indexOf(u"niveau"_s);
        // The rightmost position reached by any character of the name. Taking the maximum is
        // needed because the override runs the letters backwards, so the last one is not the one
        // furthest right.
        qreal nameRight = 0;
        for (qsizetype i = 0; i < after - 3; ++i)
            nameRight = std::max(nameRight, line.cursorToX(int(i)));
        for (qsizetype i = after; i < title.size(); ++i)
            QVERIFY2(line.cursorToX(int(i)) > nameRight, qPrintable(QString::number(i)));
        // Unisolated, the override reverses what follows: the test can tell.
        QTextLayout bare(name + u" – niveau 4"_s, window->font());
        bare.beginLayout();
        QTextLine bareLine = bare.createLine();
        bare.endLayout();
        // The name has 5 characters, so this compares position 8, the n of "niveau", with position
        // 5, the space after the name. Left to right, the n would lie further right; here it lies
        // further left.
        QVERIFY(bareLine.cursorToX(int(name.size() + 3)) < bareLine.cursorToX(int(name.size())));
    }

private:
    // Writes through the menu command `text` into `path`, in the form whose filter starts with
    // `form`, the French one unless said.
    bool exportThrough(const QString& text, const QString& path, const QString& form = {})
    {
        answers.fileToSave = path;
        answers.saveFilter = form;
        return opened.trigger(text);
    }

    // Must stay ahead of the three references: members are initialised in the order they are
    // declared, and these bind to parts of this one.
    ClassWindowFixture opened;
    // Refers to the pointer, not to the window it holds, so it stays right as each test's window
    // replaces the last.
    std::unique_ptr<ClassWindow>& window = opened.window;
    QStringList& warnings = opened.warnings;
    ClassAnswers& answers = opened.answers;
};

QTEST_MAIN(TestClassWindow)
#include "test_class_window.moc"
