// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Several machines of a class recording at once into one players' folder, each a process of its
// own (class_machine): the same child or different children, machines killed at any moment, a
// machine whose clock runs ahead. Every series a machine recorded is in the file once, files are
// never torn, and every journal line names its own series.

#include "core/class/class_records.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Machine {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    void start(const QString& folder, const QString& name, int count, int tag,
               const QStringList& options = {})
    {
        process->start(QStringLiteral(CLASS_MACHINE),
                       QStringList{u"record"_s, folder, name, QString::number(count),
                                   QString::number(tag), u"--unique"_s} +
                           options);
    }
    // The scores it said were recorded.
    QList<int> recorded() const
    {
        QList<int> points;
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("recorded "))
                points.append(line.mid(9).toInt());
        }
        return points;
    }
    bool finish()
    {
        // Already ended while the test waited, or ending now.
        const bool ended =
            process->state() == QProcess::NotRunning || process->waitForFinished(120'000);
        output += process->readAllStandardOutput();
        errors += process->readAllStandardError();
        return ended;
    }

    QByteArray output;
    QByteArray errors;
};

// The scores of a player file's result lines, and whether every line after the header is one.
struct FileScores {
    QList<int> points;
    bool whole = true;
};

FileScores scoresOf(const QString& path)
{
    FileScores scores;
    const playerfile::Lines lines = playerfile::readLines(path).value_or({});
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const auto series = playerfile::parseResultLine(lines.at(i));
        scores.whole = scores.whole && series.has_value();
        if (series)
            scores.points.append(series->points);
    }
    return scores;
}

// Every series in the file has a journal line that names its line. A recording dates its series
// before the rename: one killed in between leaves a journal line naming where its series would
// have gone, which the next series takes; the journal's reader keeps the line that holds the
// same result, so such a line dates nothing.
void checkJournal(const QString& folder, const QString& name)
{
    const playerfile::Lines lines = playerfile::readLines(folder + name).value_or({});
    const journal::Reading reading = journal::read(folder, name);
    QVERIFY(!reading.problem);
    QSet<int> dated;
    for (const journal::Entry& entry : reading.entries) {
        const auto series = playerfile::parseResultLine(lines.value(entry.line - 1));
        if (series && series->sameResult(entry.series))
            dated.insert(entry.line);
    }
    QCOMPARE(dated.size(), lines.size() - 3);
}

// Nothing of Tikomar's own is left once every machine has stopped.
void checkNothingLeft(const QString& folder)
{
    for (const QString& entry : entriesOf(folder))
        QVERIFY2(!entry.startsWith(u".tikomar-"_s), qPrintable(entry));
}

} // namespace

class TestMachines : public QObject {
    Q_OBJECT

private slots:
    void machinesRecordTogether_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("the same child on two machines")
            << QStringList{u"Léa"_s, u"Léa"_s} << QStringList();
        QTest::newRow("the same child, loaded again before each series")
            << QStringList{u"Léa"_s, u"Léa"_s} << QStringList{u"--reload"_s};
        QTest::newRow("three machines, two children")
            << QStringList{u"Léa"_s, u"Noé"_s, u"Léa"_s} << QStringList();
    }

    void machinesRecordTogether()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, options);
        constexpr int seriesEach = 60;
        QTemporaryDir root;
        const QString folder = root.path() + u'/';
        for (const QString& name : names)
            QVERIFY(writeFile(folder + name, golden::registeredFile));

        std::vector<Machine> machines(names.size());
        for (qsizetype m = 0; m < names.size(); ++m)
            machines[m].start(root.path(), names[m], seriesEach, int(m) + 1, options);
        QMap<QString, QList<int>> recorded;
        for (qsizetype m = 0; m < names.size(); ++m) {
            QVERIFY(machines[m].finish());
            QCOMPARE(machines[m].process->exitCode(), 0);
            QCOMPARE(machines[m].errors, QByteArray());
            QCOMPARE(machines[m].recorded().size(), seriesEach);
            recorded[names[m]] += machines[m].recorded();
        }
        for (auto it = recorded.begin(); it != recorded.end(); ++it) {
            FileScores scores = scoresOf(folder + it.key());
            QVERIFY(scores.whole);
            std::sort(scores.points.begin(), scores.points.end());
            std::sort(it->begin(), it->end());
            QCOMPARE(scores.points, *it);
            checkJournal(folder, it.key());
            // Beside the journal, each series' answers once and whole: a line of as many right
            // answers as points. Read raw: these series are far longer than a child's.
            QList<int> answered;
            for (const QByteArray& line :
                 contentOf(mistakes::pathFor(folder, it.key())).split('\n')) {
                if (line.startsWith("justes,"))
                    answered.append(int(line.split(',').value(3).split(' ').size()));
            }
            std::sort(answered.begin(), answered.end());
            QCOMPARE(answered, *it);
            // Every series raised the level: it is the highest, never an older copy's.
            QCOMPARE(playerfile::readLines(folder + it.key()).value_or({}).value(1),
                     QByteArrayView("17"));
        }
        checkNothingLeft(folder);
    }

    // A machine killed at any moment of its recordings (a child who pulls the plug) loses at most
    // the series it was recording; the other machine never waits long for the lock it left.
    void aMachineKilledAtAnyMomentLosesNothingRecorded()
    {
        QTemporaryDir root;
        const QString folder = root.path() + u'/';
        QVERIFY(writeFile(folder + u"Léa"_s, golden::registeredFile));

        Machine steady;
        steady.start(root.path(), u"Léa"_s, 80, 1);
        QList<int> recordedByKilled;
        for (int round = 0; round < 6; ++round) {
            Machine killed;
            killed.start(root.path(), u"Léa"_s, 100, 2 + round);
            QVERIFY(killed.process->waitForStarted());
            QTest::qWait(50 + QRandomGenerator::global()->bounded(400));
            ::kill(pid_t(killed.process->processId()), SIGKILL);
            QVERIFY(killed.finish());
            recordedByKilled += killed.recorded();
        }
        QVERIFY(steady.finish());
        QCOMPARE(steady.process->exitCode(), 0);
        QCOMPARE(steady.recorded().size(), 80);

        const FileScores scores = scoresOf(folder + u"Léa"_s);
        QVERIFY(scores.whole);
        for (int points : steady.recorded() + recordedByKilled)
            QCOMPARE(scores.points.count(points), 1);
        checkJournal(folder, u"Léa"_s);

        // What the killed machines left goes when the next one starts, once stale.
        for (const QString& entry : entriesOf(folder)) {
            if (entry.startsWith(u".tikomar-"_s))
                QVERIFY(setModificationTime(folder + entry, std::chrono::hours(1)));
        }
        QProcess clean;
        clean.start(QStringLiteral(CLASS_MACHINE), {u"clean"_s, root.path()});
        QVERIFY(clean.waitForFinished());
        checkNothingLeft(folder);
    }

    // A machine whose clock runs fifteen minutes ahead judges another machine's rewrite in
    // progress by the folder's clock, and leaves it alone.
    void aClockAheadLeavesAnotherMachinesRewrite()
    {
        const QString faketime = QStandardPaths::findExecutable(u"faketime"_s);
        if (faketime.isEmpty())
            QSKIP("faketime is not installed");
        QTemporaryDir root;
        const QString young = root.filePath(u".tikomar-tmp-young1"_s);
        const QString old = root.filePath(u".tikomar-tmp-old123"_s);
        QVERIFY(writeFile(young, "being written by another machine"));
        QVERIFY(writeFile(old, "left by a crash"));
        QVERIFY(setModificationTime(old, std::chrono::hours(1)));

        QProcess clean;
        // Only the machine's own clock is ahead: the times the folder gives its files are true.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"NO_FAKE_STAT"_s, u"1"_s);
        // faketime preloads its library, which AddressSanitizer otherwise wants to come after.
        const QString sanitizer = environment.value(u"ASAN_OPTIONS"_s);
        environment.insert(u"ASAN_OPTIONS"_s, (sanitizer.isEmpty() ? QString() : sanitizer + u':') +
                                                  u"verify_asan_link_order=0"_s);
        clean.setProcessEnvironment(environment);
        clean.start(faketime,
                    {u"-f"_s, u"+15m"_s, QStringLiteral(CLASS_MACHINE), u"clean"_s, root.path()});
        QVERIFY(clean.waitForFinished());
        QCOMPARE(clean.exitCode(), 0);
        QVERIFY(QFileInfo::exists(young));
        QVERIFY(!QFileInfo::exists(old));
    }
};

QTEST_GUILESS_MAIN(TestMachines)
#include "test_machines.moc"
