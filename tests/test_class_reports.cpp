// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the teacher hands out, read back as the reader gets it: a child's page in PDF holds that
// child alone, the class report has its heading, numbered pages, whole titles and remarks, the
// unreadable row in its colour and no empty chart; and a chart's level labels never overlap, while
// every band names its level under the pointer.

#include "classview/child_chart.h"
#include "classview/class_window.h"
#include "classview/level_bands.h"
#include "classview/report_painter.h"
#include "core/rules/french_words.h"
#include "tests/class_fixture.h"
#include "tests/class_window_fixture.h"
#include "tests/file_helpers.h"

#include <QBuffer>
#include <QChart>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;
using classrecords::ChildRecord;

namespace {

const QString& fixture = classFixture;

// Runs one of poppler's tools; an empty result when it failed.
QByteArray poppler(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s is missing: scripts/tikomar.sh installs poppler-utils", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The text of each page, in the order it was drawn, ligatures undone and every run of white
// space made one space, so that a wrapped title reads as one.
QStringList pagesText(const QString& pdf)
{
    const QString text = QString::fromUtf8(poppler(u"pdftotext"_s, {u"-raw"_s, pdf, u"-"_s}))
                             .normalized(QString::NormalizationForm_KC);
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

// A child whose level changes 16 times: ten series at level 1, one at each level up to 16, then
// three at 15.
ChildRecord restlessChild()
{
    ChildRecord child;
    child.name = u"Zoé"_s;
    child.level = 16;
    QList<int> levels(10, 1);
    for (int level = 2; level <= 16; ++level)
        levels.append(level);
    levels.append({15, 15, 15});
    for (qsizetype i = 0; i < levels.size(); ++i)
        child.series.append({levels[i], 1, 17, int(10 + i % 12), {}});
    return child;
}

} // namespace

class TestClassReports : public QObject {
    Q_OBJECT

private slots:
    void levelLabelsNeverOverlap_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide window") << 1200;
        QTest::newRow("window") << 800;
        QTest::newRow("narrow") << 420;
    }

    void levelLabelsNeverOverlap()
    {
        QFETCH(int, width);
        ChildChartView view;
        view.resize(width, 400);
        view.showChild(restlessChild());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QChart& chart = *view.chart();
        const LevelBands* bands = levelBandsOf(chart);
        QVERIFY(bands);
        QCOMPARE(bands->runs().size(), 17);
        // Levels are bands, not points: the chart draws the points and the threshold, with the
        // points' axis alone on the side.
        QCOMPARE(chart.series().size(), 2);
        QCOMPARE(chart.axes(Qt::Vertical).size(), 1);

        const QList<LevelBands::Label> labels = bands->labels();
        const QList<QRectF> areas = bands->bands();
        const QRectF plot = chart.plotArea();
        QVERIFY(plot.width() > 100);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY2(plot.contains(labels[i].area), qPrintable(labels[i].text));
            QVERIFY(std::any_of(areas.begin(), areas.end(),
                                [&](const QRectF& band) { return band.contains(labels[i].area); }));
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].area.intersects(labels[j].area),
                         qPrintable(labels[i].text + u" / "_s + labels[j].text));
        }
        // The ten series at level 1 always leave room for their label.
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first().text, u"niveau 1"_s);
        QVERIFY(labels.first().area.left() > plot.left());
    }

    // A band too narrow for its label still names its level under the pointer.
    void bandNamesItsLevelUnderThePointer()
    {
        ChildChartView view;
        view.resize(420, 400);
        view.showChild(restlessChild());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        LevelBands* bands = levelBandsOf(*view.chart());
        QVERIFY(bands);
        const QList<QRectF> areas = bands->bands();
        const auto pointAt = [&](qsizetype band) {
            return view.mapFromScene(bands->mapToScene(areas[band].center()));
        };
        QTest::mouseMove(view.viewport(), pointAt(0));
        QCOMPARE(bands->toolTip(), u"Niveau 1 : séries 1 à 10"_s);
        QTest::mouseMove(view.viewport(), pointAt(12));
        QCOMPARE(bands->toolTip(), u"Niveau 13 : série 22"_s);
    }

    // An interrupted series says how it ended under the pointer; a full one beside it does not.
    void bandTellsHowAnInterruptedSeriesEnded()
    {
        ChildRecord child;
        child.name = u"Émile"_s;
        child.series = {{1, 1, 17, 22, {}, SeriesEnd::Full, 107},
                        {1, 1, 17, 9, {}, SeriesEnd::NextLevel, 15},
                        {2, 1, 22, 3, {}, SeriesEnd::Unknown, 0}};
        ChildChartView view;
        view.resize(600, 400);
        view.showChild(child);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        LevelBands* bands = levelBandsOf(*view.chart());
        QVERIFY(bands);
        const QRectF level1 = bands->bands().first();
        const auto moveTo = [&](qreal x) {
            QTest::mouseMove(view.viewport(),
                             view.mapFromScene(bands->mapToScene(QPointF(x, level1.center().y()))));
        };
        moveTo(level1.left() + level1.width() * 0.75);
        QCOMPARE(bands->toolTip(), u"Niveau 1 : séries 1 à 2\nSérie 2 : 9 points, interrompue "
                                   "après 15 s (niveau suivant)"_s);
        moveTo(level1.left() + level1.width() * 0.25);
        QCOMPARE(bands->toolTip(), u"Niveau 1 : séries 1 à 2"_s);
    }

    // Every point says its series under the pointer, full or hollow, and so does every band
    // between the points; each tooltip goes once the pointer leaves what it names.
    void pointsAndBandsSayWhatIsUnderThePointer()
    {
        ChildRecord child;
        child.name = u"Émile"_s;
        child.series = {{1, 1, 17, 22, {}, SeriesEnd::Full, 107},
                        {1, 1, 17, 9, {}, SeriesEnd::NextLevel, 15},
                        {2, 1, 22, 3, {}, SeriesEnd::Unknown, 0},
                        {2, 1, 22, 14, {}, SeriesEnd::ChangePlayer, 40}};
        ChildChartView view;
        view.resize(600, 400);
        view.showChild(child);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QChart& chart = *view.chart();
        QAbstractSeries* line = nullptr;
        for (QAbstractSeries* series : chart.series()) {
            if (series->name() == u"Points de chaque série"_s)
                line = series;
        }
        QVERIFY(line);
        // The pointer moves to `at`, in the chart's coordinates; resting there, it shows the
        // tooltip returned, if any.
        const auto moveTo = [&](QPointF at) {
            const QPoint pos = view.mapFromScene(chart.mapToScene(at));
            QTest::mouseMove(view.viewport(), pos);
            return pos;
        };
        const auto restAt = [&](QPointF at) {
            const QPoint pos = moveTo(at);
            QHelpEvent rest(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(view.viewport(), &rest);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const QStringList pointTips = {
            u"Série 1 : 22 points, complète"_s,
            u"Série 2 : 9 points, interrompue après 15 s (niveau suivant)"_s,
            u"Série 3 : 3 points"_s,
            u"Série 4 : 14 points, interrompue après 40 s (changement de joueur)"_s};
        for (qsizetype i = 0; i < child.series.size(); ++i) {
            const QPointF point =
                chart.mapToPosition({double(i + 1), double(child.series[i].points)}, line);
            QCOMPARE(restAt(point), pointTips[i]);
            // Off the point, over its band: the point's words go, the band's come.
            const QPointF overBand = point - QPointF(0, 30);
            moveTo(overBand);
            QTRY_VERIFY(!QToolTip::isVisible());
            const QString band = restAt(overBand);
            QVERIFY2(band.startsWith(i < 2 ? u"Niveau 1 : séries 1 à 2"_s
                                           : u"Niveau 2 : séries 3 à 4"_s),
                     qPrintable(band));
        }
        // Out of the bands, left of the plot: the band's words go.
        moveTo(chart.plotArea().center() - QPointF(chart.plotArea().width() / 2 + 20, 0));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void childPageHoldsThatChildAlone()
    {
        ClassWindowFixture opened;
        QVERIFY(opened.open({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s}));
        ClassWindow& window = *opened.window;
        QTemporaryDir out;
        const QString path = out.filePath(u"fiche.pdf"_s);
        opened.answers.fileToSave = path;
        QVERIFY(!opened.trigger(childPageCommand)); // no child chosen yet
        QVERIFY(!QFile::exists(path));

        opened.selectRow(4);
        QCOMPARE(window.selectedChild()->name, u"Léa"_s);
        QVERIFY(opened.trigger(childPageCommand));
        QCOMPARE(opened.answers.proposedFile, QDir::home().filePath(u"Fiche Léa.pdf"_s));
        QVERIFY(window.statusBar()->currentMessage().startsWith(
            u"Fiche de l'élève enregistrée dans « "_s));
        const QStringList pages = pagesText(path);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages.first();
        for (const QString& line :
             {u"Léa"_s, u"Classe : poste-a ; poste-b"_s,
              u"Année scolaire : "_s + french::schoolYear(QDate::currentDate()),
              u"Période : du 02/03/2026 au 09/03/2026 (et 1 série sans date)"_s,
              u"Niveau 4 sur 16 : lire les nombres de 8 à 32 sur une règle graduée."_s,
              u"Dernière série : 12 points au niveau 3, le 09/03/2026 à 09:20"_s,
              u"Le plus souvent (50 % des erreurs), Léa se trompe d'une graduation : il faut "
              "compter les traits à partir du bon côté du repère."_s,
              u"Série Jouée le Niveau Nombres Points"_s, u"4 09/03/2026 à 09:20 3 de 3 à 27 12"_s})
            QVERIFY2(page.contains(line), qPrintable(line + u"\nnot in\n"_s + page));
        for (const QString& other : {u"anne"_s, u"Dupont"_s, u"Émile"_s, u"Hugo"_s, u"Noé"_s})
            QVERIFY2(!page.contains(other), qPrintable(other));
        QVERIFY(!page.contains(u'…'));
        QVERIFY(opened.warnings.isEmpty());
    }

    // Émile's page, for his parents: his extra time, and his second series as it ended.
    void childPageTellsHowSeriesEnded()
    {
        ClassWindowFixture opened;
        QVERIFY(opened.open({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s}));
        ClassWindow& window = *opened.window;
        opened.selectRow(2);
        QCOMPARE(window.selectedChild()->name, u"Émile"_s);
        QTemporaryDir out;
        const QString path = out.filePath(u"fiche.pdf"_s);
        opened.answers.fileToSave = path;
        QVERIFY(opened.trigger(childPageCommand));
        const QString page = pagesText(path).value(0);
        for (const QString& line :
             {u"Adaptations : tiers-temps, gros caractères."_s,
              u"Séries jouées : 2, dont 1 interrompue avant la fin"_s,
              u"Dernière série : 9 points au niveau 2, le 11/03/2026 à 10:03, interrompue après "
              "15 s (Tikomar fermé)"_s,
              u"Série Jouée le Niveau Nombres Points Fin"_s,
              u"1 11/03/2026 à 10:00 1 de 1 à 17 22 complète"_s,
              u"2 11/03/2026 à 10:03 2 de 1 à 22 9 interrompue après 15 s (Tikomar fermé)"_s})
            QVERIFY2(page.contains(line), qPrintable(line + u"\nnot in\n"_s + page));
        // Léa's journals do not say how her series ended: her page has no such column.
        opened.selectRow(4);
        QVERIFY(opened.trigger(childPageCommand));
        QVERIFY(!pagesText(path).value(0).contains(u"Fin"_s));
        // Noé's file holds a level past the last: every level is done.
        opened.selectRow(5);
        QVERIFY(opened.trigger(childPageCommand));
        const QString noe = pagesText(path).value(0);
        QVERIFY2(noe.contains(u"Niveau 16 sur 16 : les 16 niveaux sont réussis."_s),
                 qPrintable(noe));
    }

    // The pages name the class as the teacher set it, the same class on two machines once, and
    // each PDF's title says what it holds.
    void pagesNameTheClassAndTheirContent()
    {
        QTemporaryDir work;
        const QByteArray lea = "Niveau atteint :\n7\nTes résultats :\n"
                               "Niveau 7 - nombres 18 à 47 : 12 points.\n";
        for (const QString& machine : {u"poste-1"_s, u"poste-2"_s}) {
            QVERIFY(QDir(work.path()).mkpath(machine));
            QVERIFY(writeFile(work.filePath(machine + u"/.tikomar-reglages"_s),
                              "nom-de-la-classe= CE1 B, école Jean-Macé \n"));
        }
        QVERIFY(writeFile(work.filePath(u"poste-1/Léa"_s), lea));
        QVERIFY(writeFile(work.filePath(u"poste-2/Léa"_s), lea));
        ClassWindowFixture opened;
        QVERIFY(opened.open({work.filePath(u"poste-1"_s), work.filePath(u"poste-2"_s)}));
        const QString path = work.filePath(u"sortie.pdf"_s);
        opened.answers.fileToSave = path;
        const auto title = [&path] {
            for (const QString& line :
                 QString::fromUtf8(poppler(u"pdfinfo"_s, {path})).split(u'\n')) {
                if (line.startsWith(u"Title:"_s))
                    return line.mid(6).trimmed();
            }
            return QString();
        };

        opened.selectRow(0);
        QVERIFY(opened.trigger(childPageCommand));
        const QString page = pagesText(path).value(0);
        for (const QString& line :
             {u"Classe : CE1 B, école Jean-Macé Année scolaire"_s,
              u"Niveau 7 sur 16 : lire les nombres de 18 à 47 sur une règle graduée."_s})
            QVERIFY2(page.contains(line), qPrintable(line + u"\nnot in\n"_s + page));
        QCOMPARE(title(), u"Fiche de Léa – CE1 B, école Jean-Macé"_s);

        QVERIFY(opened.trigger(u"Enregistrer en &PDF…"_s));
        QVERIFY(
            pagesText(path).value(0).contains(u"Suivi de la classe – CE1 B, école Jean-Macé "_s));
        QCOMPARE(title(), u"Suivi de la classe – CE1 B, école Jean-Macé"_s);
    }

    // However many rows a table has, its last page never holds one alone when the page before
    // can spare one, and the pages the report counts are the pages it paints.
    void tableNeverEndsOnALoneRow()
    {
        QBuffer pdf;
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        QPdfWriter writer(&pdf);
        ReportPainter painter(writer, u"pied"_s);
        painter.heading(u"Suivi de la classe"_s, u"Période"_s);
        ReportPainter::Table table{{{u"Élève"_s, 1.0, Qt::AlignLeft}}, {}};
        int pagesSeen = 1;
        for (int rows = 1; pagesSeen < 4; ++rows) {
            table.rows.append({{{u"Léa"_s, std::nullopt}}, {}});
            const QList<int> firstRows = painter.rowsBeginningAPage(table);
            pagesSeen = int(firstRows.size()) + 1;
            QCOMPARE(painter.pagesFor(table), pagesSeen);
            if (!firstRows.isEmpty())
                QVERIFY2(rows - firstRows.last() >= 2,
                         qPrintable(u"%1 rows: the last page begins at row %2"_s.arg(rows).arg(
                             firstRows.last())));
        }
        painter.finish();
    }

    void classReportIsWholeAndNumbered()
    {
        ClassWindowFixture opened;
        QVERIFY(opened.open({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s}));
        QTemporaryDir out;
        const QString path = out.filePath(u"classe.pdf"_s);
        opened.answers.fileToSave = path;
        QVERIFY(opened.trigger(u"Enregistrer en &PDF…"_s));
        QCOMPARE(opened.answers.proposedFile, QDir::home().filePath(u"classe.pdf"_s));
        QCOMPARE(opened.window->statusBar()->currentMessage(),
                 u"Bilan de la classe enregistré dans « \u2068%1\u2069 »."_s.arg(path));

        // The table's page, then the charts two a page; anne, who never played, has none.
        const QStringList pages = pagesText(path);
        QCOMPARE(pages.size(), 4);
        for (
            const QString& expected :
            {u"Suivi de la classe – poste-a ; poste-b"_s,
             u"Période : du 02/03/2026 au 11/03/2026 (et 4 séries sans date) · 6 élèves · "
             "imprimé le "_s,
             u"Meilleure, moyenne et tendance : séries complètes seulement. Une série "
             "interrompue (« Niveau précédent », « Niveau suivant », « Changer de joueur » ou "
             "Tikomar fermé avant la fin) est comptée à part."_s,
             u"Élève Niveau Adaptations Séries Interrompues Dernière série Jouée le Meilleure "
             "Moyenne des 5 dernières Tendance Remarque Dossier"_s,
             u"Émile 2 tiers-temps, gros caractères 2 1 9 (interrompue) 11/03/2026 10:03 22 22,0"_s,
             u"Hugo 1 8 8 8,0 Niveau illisible à la ligne 2 : « abc »"_s})
            QVERIFY2(pages[0].contains(expected),
                     qPrintable(expected + u"\nnot in\n"_s + pages[0]));
        const QList<QStringList> chartsOnPage = {
            {}, {u"Dupont, \"Zaz\""_s, u"Émile"_s}, {u"Hugo"_s, u"Léa"_s}, {u"Noé"_s}};
        for (qsizetype p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(u"Page %1 sur 4"_s.arg(p + 1)), qPrintable(pages[p]));
            QVERIFY(!pages[p].contains(u'…'));
            for (const QString& name : chartsOnPage[p])
                QVERIFY2(pages[p].contains(name), qPrintable(name));
            if (p > 0)
                QVERIFY(!pages[p].contains(u"anne"_s));
        }

        // Hugo's row, whose file has an unreadable level, is as orange on paper as on screen.
        const QString image = out.filePath(u"page"_s);
        poppler(u"pdftoppm"_s, {u"-r"_s, u"30"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s,
                                u"-singlefile"_s, path, image});
        const QImage page(image + u".png"_s);
        QVERIFY(!page.isNull());
        qsizetype orange = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                orange += page.pixelColor(x, y) == QColor(0xff, 0xe4, 0xc4) ? 1 : 0;
        }
        QVERIFY2(orange > page.width() * 2, qPrintable(QString::number(orange)));
    }

    // Printing hands the same documents to the printer the teacher chose, each the right way
    // round; a print dialog given up prints nothing.
    void printingGoesToThePrinterChosen()
    {
        ClassWindowFixture opened;
        QVERIFY(opened.open({fixture + u"/poste-a"_s, fixture + u"/poste-b"_s}));
        QTemporaryDir out;
        QList<QPageLayout::Orientation> orientations;
        opened.answers.print = [&](QPrinter& printer) {
            orientations.append(printer.pageLayout().orientation());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out.filePath(u"%1.pdf"_s.arg(orientations.size())));
            return orientations.size() < 3;
        };
        QVERIFY(opened.trigger(u"&Imprimer…"_s));
        opened.selectRow(4);
        QVERIFY(opened.trigger(u"Imprimer la fic&he de l'élève…"_s));
        QVERIFY(opened.trigger(u"&Imprimer…"_s));
        QCOMPARE(orientations,
                 (QList{QPageLayout::Landscape, QPageLayout::Portrait, QPageLayout::Landscape}));
        QCOMPARE(pagesText(out.filePath(u"1.pdf"_s)).size(), 4);
        const QStringList childPage = pagesText(out.filePath(u"2.pdf"_s));
        QCOMPARE(childPage.size(), 1);
        QVERIFY2(childPage.first().contains(u"Niveau 4 sur 16"_s), qPrintable(childPage.first()));
        QVERIFY(!QFile::exists(out.filePath(u"3.pdf"_s)));
    }

private:
    const QString childPageCommand = QStringLiteral("&Fiche de l'élève…");
};

QTEST_MAIN(TestClassReports)
#include "test_class_reports.moc"
