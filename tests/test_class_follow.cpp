// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class view open while a machine of the class records into the same folder: the table, the
// chart, the mistakes and the exports follow the folder, and the view stays where the teacher
// left it.

#include "classview/child_chart.h"
#include "classview/class_table_model.h"
#include "classview/mistakes_view.h"
#include "core/storage/players_folder.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"

#include <QChart>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Column = ClassTableModel::Column;

namespace {

// Plays `count` series for `name` in `folder` as another machine of the class does; false if
// they were not all recorded.
bool recordElsewhere(const QString& folder, const QString& name, int count)
{
    QProcess machine;
    machine.start(QStringLiteral(CLASS_MACHINE),
                  {u"record"_s, folder, name, QString::number(count), u"1"_s});
    return machine.waitForFinished(30000) && machine.exitCode() == 0;
}

} // namespace

class TestClassFollow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        // More children than the table shows at once, so that it scrolls.
        for (int i = 1; i <= 40; ++i)
            QVERIFY(writeFile(folder.filePath(u"Élève %1"_s.arg(i, 2, 10, QChar(u'0'))),
                              golden::registeredFile));
        QVERIFY(writeFile(folder.filePath(u"Léa"_s), golden::registeredFile));
        QVERIFY(opened.open({folder.path()}));
        opened.window->show();
    }

    void cleanup() { opened.window.reset(); }

    void aMachineRecordingIsFollowed()
    {
        ClassWindow& window = *opened.window;
        QTableView& table = *window.tableView();
        table.sortByColumn(int(Column::Name), Qt::DescendingOrder);
        window.selectChild(u"Léa"_s);
        QVERIFY(opened.settled());
        QScrollBar& scroll = *table.verticalScrollBar();
        QVERIFY(scroll.maximum() > 2);
        scroll.setValue(scroll.maximum() / 2);
        const int scrolled = scroll.value();
        // The view makes a new chart for each reading.
        const auto chartTitle = [&window] {
            return window.findChild<ChildChartView*>()->chart()->title();
        };
        QVERIFY(chartTitle().endsWith(u"aucune série enregistrée"_s));
        const MistakesView& mistakes = *window.findChild<MistakesView*>();
        QCOMPARE(mistakes.childSummary().right, 0);

        QVERIFY(recordElsewhere(folder.path(), u"Léa"_s, 1));
        QVERIFY(PlayersFolder(folder.path() + u'/').registerPlayer(u"Noé"_s));
        // What the follow timer does every few seconds.
        window.readChanges();
        QVERIFY(opened.settled());

        QCOMPARE(window.children().size(), 42);
        QCOMPARE(window.selectedChild()->name, u"Léa"_s);
        QCOMPARE(window.selectedChild()->series.size(), 1);
        QVERIFY2(!chartTitle().endsWith(u"aucune série enregistrée"_s), qPrintable(chartTitle()));
        // The machine's child answers right only: 8 points, 8 right answers.
        QCOMPARE(mistakes.childSummary().right, 8);
        QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), int(Column::Name));
        QCOMPARE(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(scroll.value(), scrolled);
        const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>();
        QVERIFY(std::ranges::any_of(labels, [](const QLabel* label) {
            return QRegularExpression(u"^Lu à \\d{1,2} h \\d\\d$"_s)
                .match(label->text())
                .hasMatch();
        }));

        // A series recorded since the last look is in the export all the same.
        QVERIFY(recordElsewhere(folder.path(), u"Léa"_s, 1));
        QTemporaryDir out;
        opened.answers.fileToSave = out.filePath(u"classe.csv"_s);
        opened.answers.saveFilter = u"CSV standard"_s;
        QVERIFY(opened.trigger(u"&Exporter en CSV…"_s));
        const QStringList rows = QString::fromUtf8(contentOf(out.filePath(u"classe.csv"_s)))
                                     .split(u"\r\n"_s, Qt::SkipEmptyParts)
                                     .filter(QRegularExpression(u"^Léa,"_s));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(window.selectedChild()->series.size(), 2);
    }

    // Looking costs a stamp per file: never while the teacher cannot see the window.
    void theFoldersAreFollowedOnlyInSight()
    {
        ClassWindow& window = *opened.window;
        QVERIFY(window.isFollowing());
        window.showMinimized();
        QTRY_VERIFY(!window.isFollowing());
        window.showNormal();
        QTRY_VERIFY(window.isFollowing());
        window.hide();
        QVERIFY(!window.isFollowing());
    }

private:
    QTemporaryDir folder;
    ClassWindowFixture opened;
};

QTEST_MAIN(TestClassFollow)
#include "test_class_follow.moc"
