// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A school's shared folder in the class view: 30 classes of 30 children with 1,000 series each
// (900 player files, 900,000 result lines, as many journal lines, and every answer kept as
// Tikomar keeps them). How long reading takes, how long the window waits for it, the longest
// pause of its event loop meanwhile, and how long one child's chart takes to appear; the CSV
// exports beside plain C++ reading the same lines, with the memory each needs.

#include "classview/child_chart.h"
#include "classview/class_window.h"
#include "core/class/class_records.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int classCount = 30;
constexpr int childrenPerClass = 30;
constexpr int seriesPerChild = 1000;

const QStringList firstNames = {u"Léa"_s,    u"Hugo"_s,  u"Émile"_s, u"Chloé"_s,   u"Louis"_s,
                                u"Jade"_s,   u"Noé"_s,   u"Inès"_s,  u"Gabriel"_s, u"Zoé"_s,
                                u"Jules"_s,  u"Manon"_s, u"Adam"_s,  u"Lina"_s,    u"Arthur"_s,
                                u"Rose"_s,   u"Paul"_s,  u"Anna"_s,  u"Tom"_s,     u"Alice"_s,
                                u"Nathan"_s, u"Eva"_s,   u"Théo"_s,  u"Lou"_s,     u"Sacha"_s,
                                u"Mila"_s,   u"Côme"_s,  u"Ambre"_s, u"Yanis"_s,   u"Juliette"_s};

// Processor time of the whole program: on a machine shared with other work the wall clock
// alone says little about the reading itself.
qint64 processorMilliseconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The memory the process holds now.
qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class BenchClass : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(school.isValid());
        const QDateTime start(QDate(2025, 9, 2), QTime(9, 0), Qt::OffsetFromUTC, 7200);
        for (int c = 0; c < classCount; ++c) {
            const QString folder =
                school.filePath(u"classe-%1/Eleves/TALUG1"_s.arg(c + 1, 2, 10, QChar(u'0')));
            QVERIFY(QDir().mkpath(folder + u"/.journal/erreurs"_s));
            folders.append(folder);
            for (int k = 0; k < childrenPerClass; ++k) {
                const QString name = u"%1 %2"_s.arg(firstNames[k]).arg(c + 1);
                QStringList lines = {u"Tes résultats :"_s};
                QByteArray journalBytes = journal::header;
                QByteArray answersBytes;
                int level = 1;
                for (int s = 0; s < seriesPerChild; ++s) {
                    const int points = 8 + (s * 7 + k * 3 + c) % 20;
                    const SeriesResult series{
                        level, 1, 17 + level, points,
                        Moment::fromDateTime(start.addSecs(qint64(s) * 3600 * 5))};
                    lines.append(playerfile::resultLine(series.level, series.first, series.last,
                                                        series.points));
                    // The line this series takes: the two header lines, "Tes résultats :", then
                    // one per series.
                    journalBytes += journal::line({series, 4 + s});
                    // A few mistakes a series, and the time of each right answer.
                    mistakes::SeriesAnswers answers{series.playedAt, level, {}, {}};
                    for (int w = 0; w < (s + k) % 4; ++w)
                        answers.wrong.append({10 * w + 1, 17 + w, 18 + w + (s % 3) * 9, 5 * w});
                    for (int right = 0; right < points; ++right)
                        answers.rightTenths.append(25 + (right * 37 + s) % 90);
                    answersBytes += mistakes::lines(answers);
                    if (points >= 21 && level < 16)
                        ++level;
                }
                const QString last = lines.takeLast();
                // The file as registered, then rewritten with every series but the last.
                const playerfile::Lines old((u"*_*\n1\n"_s + lines.join(u'\n')).toUtf8());
                QVERIFY(writeFile(folder + u'/' + name,
                                  playerfile::rewrittenContent(level, old, {last}).bytes()));
                QVERIFY(writeFile(journal::pathFor(folder, name), journalBytes));
                QVERIFY(writeFile(mistakes::pathFor(folder, name), answersBytes));
            }
        }
    }

    void readingTheSchool()
    {
        const qint64 processorBefore = processorMilliseconds();
        QElapsedTimer clock;
        clock.start();
        const QList<classrecords::ChildRecord> children =
            classrecords::mergeByChild(classrecords::readFolders(folders));
        qInfo("reading and merging: %lld ms, %lld ms of processor time, %d threads",
              clock.elapsed(), processorMilliseconds() - processorBefore,
              QThread::idealThreadCount());
        QCOMPARE(children.size(), classCount * childrenPerClass);
        QCOMPARE(children.first().series.size(), seriesPerChild);
        QVERIFY(children.first().series.last().playedAt.isValid());
    }

    // The class as CSV for scripts, by the program itself, beside the floor: the same files read
    // line by line by plain C++, doing nothing with the lines. The answers are no part of it.
    void exportingTheSchool()
    {
        exportBesideTheFloor({u"--csv"_s}, [](const QString& folder, const QString& name) {
            return QStringList{folder + u'/' + name, journal::pathFor(folder, name)};
        });
    }

    // Every wrong answer as CSV, beside plain C++ reading the answers' lines.
    void exportingTheMistakes()
    {
        exportBesideTheFloor({u"--erreurs-csv"_s}, [](const QString& folder, const QString& name) {
            return QStringList{mistakes::pathFor(folder, name)};
        });
    }

    // The same rows as a spreadsheet file, beside the same floor as the CSV.
    void exportingTheSchoolToASpreadsheet()
    {
        QTemporaryDir out;
        exportBesideTheFloor(
            {u"--xlsx"_s, out.filePath(u"classe.xlsx"_s)},
            [](const QString& folder, const QString& name) {
                return QStringList{folder + u'/' + name, journal::pathFor(folder, name)};
            });
        qInfo("classe.xlsx: %lld kB", QFileInfo(out.filePath(u"classe.xlsx"_s)).size() / 1000);
    }

    void openingInTheWindow()
    {
        const qint64 residentBefore = residentBytes();
        ClassWindow window;
        window.show();
        QSignalSpy finished(&window, &ClassWindow::folderReadingFinished);

        // A timer that fires as often as it can: the longest gap between two of its ticks is the
        // longest moment the window could not have answered the teacher.
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestPause = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        connect(&heartbeat, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        heartbeat.start();
        window.openFolders(folders, ClassWindow::Opening::Replace);
        QVERIFY(finished.wait(60000));
        const qint64 opened = clock.elapsed();
        QCoreApplication::processEvents(); // the table's first paint after the reset
        heartbeat.stop();
        QTableView& table = *window.tableView();
        const int shown = table.model()->rowCount();
        qInfo("window: %d children shown %lld ms after the folders were asked for; "
              "longest pause of the event loop meanwhile: %lld ms; the class holds %.1f MiB",
              shown, opened, longestPause,
              double(residentBytes() - residentBefore) / (1024 * 1024));
        QCOMPARE(shown, classCount * childrenPerClass);

        int row = 0;
        QBENCHMARK
        {
            table.selectRow(row++ % shown);
            // Laid out and painted, as the teacher sees it.
            window.findChild<ChildChartView*>()->grab();
        }
    }

private:
    // Runs tikomar-classe with `options` on the school, and reads the files `filesOf` each child
    // line by line as the floor; prints both times, their ratio and the most memory the program
    // held.
    void
    exportBesideTheFloor(const QStringList& options,
                         const std::function<QStringList(const QString&, const QString&)>& filesOf)
    {
        QElapsedTimer clock;
        clock.start();
        qsizetype lines = 0;
        for (const QString& folder : std::as_const(folders)) {
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                for (const QString& path : filesOf(folder, name)) {
                    std::ifstream file(QFile::encodeName(path).toStdString());
                    for (std::string line; std::getline(file, line);)
                        ++lines;
                }
            }
        }
        const qint64 floor = clock.elapsed();

        // The program runs under time(1) when it is there, which tells its own peak memory.
        QProcess csv;
        csv.setStandardOutputFile(QProcess::nullDevice());
        const QString memory = QDir::temp().filePath(u"bench_class_memory"_s);
        clock.restart();
        csv.start(u"/usr/bin/time"_s,
                  QStringList{u"-f"_s, u"%M"_s, u"-o"_s, memory, QStringLiteral(TIKOMAR_CLASSE)} +
                      options + folders);
        QVERIFY(csv.waitForFinished(300'000));
        const qint64 exported = clock.elapsed();
        QCOMPARE(csv.exitCode(), 0);
        QFile peak(memory);
        const double mebibytes =
            peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toDouble() / 1024 : 0.0;
        qInfo("%s: %lld ms, %.0f MiB at most; line-reading floor: %lld ms for %lld lines; "
              "ratio %.1f",
              qPrintable(options.first()), exported, mebibytes, floor, qlonglong(lines),
              double(exported) / double(std::max<qint64>(floor, 1)));
    }

    QTemporaryDir school;
    QStringList folders;
};

QTEST_MAIN(BenchClass)
#include "bench_class.moc"
