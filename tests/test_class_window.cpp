// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's window on the fixture's two machines: the table shows what the teacher reads and
// sorts by any column, a chosen child's chart appears, and the export and the PDF land on disk.

#include "classview/child_chart.h"
#include "classview/class_table_model.h"
#include "classview/class_window.h"
#include "tests/class_fixture.h"
#include "tests/file_helpers.h"

#include <QAbstractSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFile>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Column = ClassTableModel::Column;

namespace {

const QString& fixture = classFixture;

QStringList columnTexts(const QAbstractItemModel& model, Column column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, int(column)).data().toString());
    return texts;
}

template <typename T> T* seriesNamed(QChart* chart, const QString& name)
{
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == name)
            return qobject_cast<T*>(series);
    }
    return nullptr;
}

} // namespace

class TestClassWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = std::make_unique<ClassWindow>();
        warnings.clear();
        window->warn = [this](const QString& text) { warnings.append(text); };
        QSignalSpy finished(window.get(), &ClassWindow::folderReadingFinished);
        window->openFolders({fixture + u"/poste-a"_qs, fixture + u"/poste-b"_qs},
                            ClassWindow::Opening::Replace);
        QVERIFY(finished.wait(10000));
    }

    void cleanup() { window.reset(); }

    void tableShowsEveryChildInFrenchOrder()
    {
        const QAbstractItemModel& table = *window->sortedTable();
        QCOMPARE(table.rowCount(), 6);
        QCOMPARE(columnTexts(table, Column::Name),
                 (QStringList{u"anne"_qs, u"Dupont, \"Zaz\""_qs, u"Émile"_qs, u"Hugo"_qs, u"Léa"_qs,
                              u"Noé"_qs}));
        QCOMPARE(columnTexts(table, Column::Level),
                 (QStringList{u"1"_qs, u"1"_qs, u"2"_qs, QString(), u"4"_qs, u"20"_qs}));
        QCOMPARE(columnTexts(table, Column::SeriesPlayed),
                 (QStringList{u"0"_qs, u"2"_qs, u"2"_qs, u"1"_qs, u"4"_qs, u"1"_qs}));
        QCOMPARE(columnTexts(table, Column::LastPoints),
                 (QStringList{QString(), u"15"_qs, u"9"_qs, u"8"_qs, u"12"_qs, u"30"_qs}));
        QCOMPARE(columnTexts(table, Column::LastDate),
                 (QStringList{QString(), u"10/03/2026 10:05"_qs, QString(), QString(),
                              u"09/03/2026 09:20"_qs, QString()}));
        QCOMPARE(columnTexts(table, Column::Best),
                 (QStringList{QString(), u"15"_qs, u"22"_qs, u"8"_qs, u"25"_qs, u"30"_qs}));
        QCOMPARE(
            columnTexts(table, Column::MeanOfLastFive),
            (QStringList{QString(), u"11,0"_qs, u"15,5"_qs, u"8,0"_qs, u"21,0"_qs, u"30,0"_qs}));
        QCOMPARE(
            columnTexts(table, Column::Problem),
            (QStringList{QString(), QString(), QString(),
                         u"Niveau illisible à la ligne 2 : « abc »"_qs, QString(), QString()}));
        QCOMPARE(table.index(4, int(Column::Sources)).data().toString(),
                 fixture + u"/poste-a, "_qs + fixture + u"/poste-b"_qs);
        QVERIFY(!window->tableView()->isColumnHidden(int(Column::Sources)));
        QCOMPARE(
            table.index(4, int(Column::Trend)).data(ClassTableModel::TrendRole).value<QList<int>>(),
            (QList{25, 23, 24, 12}));
        QVERIFY(warnings.isEmpty());
    }

    void everyColumnSorts_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("name, descending")
            << Column::Name << Qt::DescendingOrder
            << QStringList{u"Noé"_qs, u"Léa"_qs, u"Hugo"_qs, u"Émile"_qs, u"Dupont, \"Zaz\""_qs,
                           u"anne"_qs};
        QTest::newRow("level: unreadable first")
            << Column::Level << Qt::AscendingOrder
            << QStringList{u"Hugo"_qs,  u"anne"_qs, u"Dupont, \"Zaz\""_qs,
                           u"Émile"_qs, u"Léa"_qs,  u"Noé"_qs};
        QTest::newRow("series played")
            << Column::SeriesPlayed << Qt::DescendingOrder
            << QStringList{u"Léa"_qs, u"Dupont, \"Zaz\""_qs, u"Émile"_qs, u"Hugo"_qs, u"Noé"_qs,
                           u"anne"_qs};
        QTest::newRow("last points")
            << Column::LastPoints << Qt::DescendingOrder
            << QStringList{u"Noé"_qs, u"Dupont, \"Zaz\""_qs, u"Léa"_qs, u"Émile"_qs, u"Hugo"_qs,
                           u"anne"_qs};
        QTest::newRow("date, by moment not by text")
            << Column::LastDate << Qt::DescendingOrder
            << QStringList{u"Dupont, \"Zaz\""_qs, u"Léa"_qs,  u"anne"_qs,
                           u"Émile"_qs,           u"Hugo"_qs, u"Noé"_qs};
        QTest::newRow("best") << Column::Best << Qt::AscendingOrder
                              << QStringList{u"anne"_qs,  u"Hugo"_qs, u"Dupont, \"Zaz\""_qs,
                                             u"Émile"_qs, u"Léa"_qs,  u"Noé"_qs};
        QTest::newRow("mean of the last five")
            << Column::MeanOfLastFive << Qt::DescendingOrder
            << QStringList{u"Noé"_qs,  u"Léa"_qs, u"Émile"_qs, u"Dupont, \"Zaz\""_qs,
                           u"Hugo"_qs, u"anne"_qs};
        QTest::newRow("trend: falling first")
            << Column::Trend << Qt::AscendingOrder
            << QStringList{u"anne"_qs,  u"Hugo"_qs, u"Noé"_qs,
                           u"Émile"_qs, u"Léa"_qs,  u"Dupont, \"Zaz\""_qs};
        QTest::newRow("remark") << Column::Problem << Qt::DescendingOrder
                                << QStringList{u"Hugo"_qs,  u"anne"_qs, u"Dupont, \"Zaz\""_qs,
                                               u"Émile"_qs, u"Léa"_qs,  u"Noé"_qs};
    }

    void everyColumnSorts()
    {
        QFETCH(Column, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, names);
        window->tableView()->sortByColumn(int(column), order);
        QCOMPARE(columnTexts(*window->sortedTable(), Column::Name), names);
    }

    void choosingAChildShowsTheirChart()
    {
        window->tableView()->sortByColumn(int(Column::Name), Qt::AscendingOrder);
        window->selectRow(4);
        QCOMPARE(window->childAtRow(4)->name, u"Léa"_qs);
        QChart* chart = window->chartView()->chart();
        QCOMPARE(chart->title(), u"Léa – niveau 4"_qs);

        auto* points = seriesNamed<QLineSeries>(chart, u"Points de chaque série"_qs);
        QVERIFY(points);
        QCOMPARE(points->points(), (QList<QPointF>{{1, 25}, {2, 23}, {3, 24}, {4, 12}}));
        auto* threshold = seriesNamed<QLineSeries>(chart, u"21 points : niveau suivant"_qs);
        QVERIFY(threshold);
        QCOMPARE(threshold->at(0).y(), 21.0);
        auto* changes = seriesNamed<QScatterSeries>(chart, u"Changement de niveau"_qs);
        QVERIFY(changes);
        QCOMPARE(changes->points(), (QList<QPointF>{{0.5, 1}, {1.5, 2}, {2.5, 3}}));

        // The dates the journals know label the top axis at the series they belong to.
        const QList<QAbstractAxis*> top = chart->axes(Qt::Horizontal, threshold);
        QCOMPARE(top.size(), 1);
        auto* dates = qobject_cast<QCategoryAxis*>(top.first());
        QVERIFY(dates);
        QCOMPARE(dates->categoriesLabels(),
                 (QStringList{u"02/03/26"_qs, u"05/03/26"_qs, u"09/03/26"_qs}));
        QCOMPARE(dates->endValue(u"02/03/26"_qs), 2.0);

        window->selectRow(0);
        QCOMPARE(window->chartView()->chart()->title(),
                 u"anne – niveau 1 – aucune série enregistrée"_qs);
    }

    void addingAFolderReadsOnlyThatFolder()
    {
        QTemporaryDir other;
        QVERIFY(QFile::copy(fixture + u"/poste-b/anne"_qs, other.filePath(u"Zoé"_qs)));
        QSignalSpy finished(window.get(), &ClassWindow::folderReadingFinished);
        window->openFolders({fixture + u"/poste-a/"_qs, other.path()}, ClassWindow::Opening::Add);
        QVERIFY(finished.wait(10000));
        QCOMPARE(window->openFolderList(),
                 (QStringList{fixture + u"/poste-a"_qs, fixture + u"/poste-b"_qs, other.path()}));
        QCOMPARE(window->sortedTable()->rowCount(), 7);

        window->openFolders({fixture + u"/absent"_qs}, ClassWindow::Opening::Replace);
        QVERIFY(finished.wait(10000));
        QCOMPARE(warnings, QStringList{u"Le dossier « %1/absent » n'existe pas."_qs.arg(fixture)});
        QCOMPARE(window->sortedTable()->rowCount(), 0);
    }

    void exportAndPdfLandOnDisk()
    {
        QTemporaryDir out;
        QVERIFY(window->exportCsv(out.filePath(u"classe.csv"_qs)));
        QCOMPARE(contentOf(out.filePath(u"classe.csv"_qs)), classFixtureCsv);

        QVERIFY(window->savePdf(out.filePath(u"classe.pdf"_qs)));
        const QByteArray pdf = contentOf(out.filePath(u"classe.pdf"_qs));
        QVERIFY(pdf.startsWith("%PDF-"));
        // The class table's page, then three pages of two children each.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 4);

        QVERIFY(warnings.isEmpty());
        QVERIFY(!window->exportCsv(out.filePath(u"absent/classe.csv"_qs)));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(u"Impossible d'enregistrer"_qs),
                 qPrintable(warnings.first()));
    }

private:
    std::unique_ptr<ClassWindow> window;
    QStringList warnings;
};

QTEST_MAIN(TestClassWindow)
#include "test_class_window.moc"
