// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording stopped at each of its system calls, the lock, the reading again, the journal and
// the rewrite together: a forked machine killed there, or the call failing. The player file is
// whole, old or new; a series in the file is always dated as itself, never as another; the next
// recording takes over what a killed machine left at once; and a series that failed is recorded
// once with the next, never lost nor written twice, even when only the folder's sync failed.

#include "core/class/class_records.h"
#include "core/session.h"
#include "core/storage/recording_lock.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"
#include "tests/system_call_script.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray twoSeries = golden::recordedHead(2) +
                             "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.\n"
                             "Niveau 2 - nombres 1 \xc3\xa0 22 : 9 points.";
const QByteArray journalOfTwo = "date,niveau,premier nombre,dernier nombre,points,ligne\n"
                                "2026-12-01T09:00:00+01:00,1,1,17,25,4\n"
                                "2026-12-02T09:00:00+01:00,2,1,22,9,5\n";
const SeriesResult nine{2, 1, 22, 9, {}};

// Léa's file with two dated series, in a players' folder of its own.
struct Fixture {
    Fixture()
    {
        QVERIFY(QDir().mkpath(path + u".journal"_s));
        QVERIFY(writeFile(path + u"Léa"_s, twoSeries));
        QVERIFY(writeFile(path + u".journal/Léa.csv"_s, journalOfTwo));
    }

    Player loaded() const { return **PlayersFolder(path).load(u"Léa"_s); }
    QByteArray file() const { return contentOf(path + u"Léa"_s); }
    QByteArray withLines(const QList<int>& points) const
    {
        QByteArray bytes = twoSeries;
        for (int p : points)
            bytes += "\nNiveau 2 - nombres 1 \xc3\xa0 22 : " + QByteArray::number(p) + " points.";
        return bytes;
    }

    // Series in the file are dated as themselves: the first two as the journal says, any later
    // one with a date of today, or not at all.
    void checkDates(const QDateTime& start) const
    {
        const classrecords::PlayerReading reading = classrecords::readPlayer(path, u"Léa"_s);
        QVERIFY(reading.series.size() >= 2);
        QCOMPARE(reading.series[0].playedAt.iso(), QByteArray("2026-12-01T09:00:00+01:00"));
        QCOMPARE(reading.series[1].playedAt.iso(), QByteArray("2026-12-02T09:00:00+01:00"));
        for (qsizetype i = 2; i < reading.series.size(); ++i)
            QVERIFY(!reading.series[i].playedAt.isValid() ||
                    start.secsTo(reading.series[i].playedAt.toDateTime()) >= -1);
    }

    QTemporaryDir root;
    QString path = root.path() + u"/"_s;
};

SeriesResult played(int points)
{
    return {2, 1, 22, points, Moment::now()};
}

// The steps of one recording with nothing failing.
std::vector<std::string> recordingSteps()
{
    Fixture fixture;
    const Player loaded = fixture.loaded();
    script = {true, true, 0, false, {}, ENOSPC, {}};
    static_cast<void>(PlayersFolder(fixture.path).record(loaded, 2, {played(11)}));
    script.armed = false;
    return script.steps;
}

void addStepRows()
{
    QTest::addColumn<int>("stopAt");
    const std::vector<std::string> steps = recordingSteps();
    for (size_t step = 0; step < steps.size(); ++step)
        QTest::addRow("%zu %s", step + 1, steps[step].c_str()) << int(step + 1);
}

// A session at Léa's file, and what it takes to score points in a series.
struct PlayingSession {
    explicit PlayingSession(const Fixture& fixture) : session(PlayersFolder(fixture.path))
    {
        session.exercise().setTimeCount([] { return 0; });
        session.choosePlayer(u"Léa"_s);
        session.waitForFolder();
    }

    void score(int points)
    {
        session.prepareSeries();
        // The "playing here" mark is written before a step is counted.
        session.waitForFolder();
        session.startSeries();
        for (int point = 0; point < points; ++point)
            session.check(QString::number(session.exercise().question().number()));
    }

    Session session;
};

// The steps of a session's recording with nothing failing: the series, then its answers.
std::vector<std::string> sessionRecordingSteps()
{
    Fixture fixture;
    PlayingSession playing(fixture);
    playing.score(11);
    script = {true, true, 0, false, {}, ENOSPC, {}};
    playing.session.changePlayer();
    playing.session.waitForFolder();
    script.armed = false;
    return script.steps;
}

} // namespace

class TestRecordingSteps : public QObject {
    Q_OBJECT

private slots:
    void init() { script = {}; }

    void stepsOfARecording()
    {
        // The lock first, the journal before the rename, the lock given back last.
        const std::vector<std::string> steps = recordingSteps();
        QVERIFY(steps.size() > 10);
        QCOMPARE(steps.front(), "create named");
        QCOMPARE(steps.back(), "unlink");
        // The lock is renamed into place first, the player file last.
        const auto rename = std::find(steps.rbegin(), steps.rend(), "rename").base() - 1;
        QVERIFY(std::count(steps.begin(), steps.end(), "rename") == 2);
        QVERIFY(std::count(steps.begin(), rename, "write") >= 3); // lock, journal, content
    }

    // The machine stands still while it holds the lock (a lid closed, a share stalled) until
    // another takes the lock over as stale and records: nothing is renamed over that series,
    // which this machine's is recorded after, once.
    void lockTakenOverMeanwhile_data() { addStepRows(); }

    void lockTakenOverMeanwhile()
    {
        QFETCH(int, stopAt);
        Fixture fixture;
        const QString lockFile = fixture.path + u".tikomar-lock-Léa"_s;
        bool lockWasHeld = false;
        const Player loaded = fixture.loaded();
        script = {true, true, stopAt, false, {}, ENOSPC, [&] {
                      lockWasHeld = QFileInfo::exists(lockFile);
                      if (!lockWasHeld)
                          return;
                      QVERIFY(QDir(lockFile).removeRecursively());
                      QVERIFY(QDir().mkpath(lockFile));
                      QVERIFY(writeFile(lockFile + u"/qui"_s, "poste-12\n4242\n"));
                      // It reads the file again under the lock, as every machine does.
                      QVERIFY(writeFile(fixture.path + u"Léa"_s,
                                        fixture.file() +
                                            "\nNiveau 2 - nombres 1 \xc3\xa0 22 : 7 points."));
                      QVERIFY(QDir(lockFile).removeRecursively());
                  }};
        const storage::Result<PlayersFolder::Recorded> recorded =
            PlayersFolder(fixture.path).record(loaded, 2, {played(11)});
        script.armed = false;
        QVERIFY2(recorded, qPrintable(failureMessage(recorded).value_or(QString())));
        // Both series once, whichever came first; the session follows the file as it is. What
        // remains is the moment between opening the lock a last time to read its mark and the
        // rename: a machine that stops right there may still rename over the other's series.
        const QByteArray file = fixture.file();
        const std::vector<std::string> steps = recordingSteps();
        const auto rename = std::find(steps.rbegin(), steps.rend(), "rename").base() - 1;
        const auto lastOpen = std::find(std::make_reverse_iterator(rename), steps.rend(), "open");
        const int windowStart = int(steps.rend() - lastOpen);
        const int windowEnd = int(rename - steps.begin()) + 1;
        QVERIFY2(windowEnd - windowStart <= 3, "only the reading of the lock's mark may remain");
        if (stopAt > windowStart && stopAt <= windowEnd)
            QVERIFY(file == fixture.withLines({11}) || file == fixture.withLines({7, 11}));
        else if (lockWasHeld)
            QVERIFY2(file == fixture.withLines({7, 11}) || file == fixture.withLines({11, 7}),
                     file.constData());
        else
            QCOMPARE(file, fixture.withLines({11}));
        if (file.endsWith(" 11 points."))
            QCOMPARE(recorded->player.lines.size(), playerfile::Lines(file).size());
        QVERIFY(!QFileInfo::exists(lockFile));
    }

    void killedAtAnyStep_data() { addStepRows(); }

    void killedAtAnyStep()
    {
        QFETCH(int, stopAt);
        Fixture fixture;
        const QDateTime start = QDateTime::currentDateTime();
        const pid_t machine = ::fork();
        QVERIFY(machine >= 0);
        if (machine == 0) {
            const Player loaded = fixture.loaded();
            script = {true, true, stopAt, true, {}, ENOSPC, {}};
            static_cast<void>(PlayersFolder(fixture.path).record(loaded, 2, {played(11)}));
            ::_exit(EXIT_SUCCESS);
        }
        int status = 0;
        QCOMPARE(::waitpid(machine, &status, 0), machine);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the machine never got there");

        const bool written = fixture.file() == fixture.withLines({11});
        QVERIFY(written || fixture.file() == twoSeries);
        fixture.checkDates(start);
        if (written) // dated before the rename: a series in the file has its journal line
            QVERIFY(classrecords::readPlayer(fixture.path, u"Léa"_s).series[2].playedAt.isValid());

        // The next machine takes over soon whatever the killed one held (a lock it made but
        // could not yet name, after a few seconds), and its series takes the next line whatever
        // the killed one left in the journal.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(PlayersFolder(fixture.path).record(fixture.loaded(), 2, {played(12)}));
        QVERIFY(std::chrono::milliseconds(clock.elapsed()) <
                playerfile::unnamedLockStaleAfter + std::chrono::seconds(2));
        QCOMPARE(fixture.file(), written ? fixture.withLines({11, 12}) : fixture.withLines({12}));
        fixture.checkDates(start);
        const classrecords::PlayerReading reading =
            classrecords::readPlayer(fixture.path, u"Léa"_s);
        QVERIFY(reading.series.last().playedAt.isValid());
    }

    // Every step of the series' recording and of its answers' fails in turn, with a full disk,
    // a quota reached or a file-size limit.
    void failingAtAnyStep_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("error");
        const std::vector<std::string> steps = sessionRecordingSteps();
        QVERIFY(std::count(steps.begin(), steps.end(), "rename") >= 3); // lock, file, lock
        for (const auto& [name, error] : {std::pair{"ENOSPC", ENOSPC}, std::pair{"EDQUOT", EDQUOT},
                                          std::pair{"EFBIG", EFBIG}}) {
            for (size_t step = 0; step < steps.size(); ++step)
                QTest::addRow("%zu %s %s", step + 1, steps[step].c_str(), name)
                    << int(step + 1) << error;
        }
    }

    void failingAtAnyStep()
    {
        QFETCH(int, stopAt);
        QFETCH(int, error);
        Fixture fixture;
        const QDateTime start = QDateTime::currentDateTime();
        PlayingSession playing(fixture);
        Session& session = playing.session;
        QSignalSpy problems(&session, &Session::problem);

        playing.score(11);
        script = {true, true, stopAt, false, {}, error, {}};
        session.changePlayer();
        session.waitForFolder();
        script.armed = false;
        // Whatever failed, the lock is given back and no temporary file stays; only a
        // temporary file whose removal itself failed remains, for the clean-up at start.
        QStringList leftovers =
            entriesOf(fixture.path).filter(QRegularExpression(u"^\\.tikomar-(lock|tmp)-"_s));
        if (script.steps.at(size_t(stopAt) - 1) == "unlink")
            leftovers = leftovers.filter(u".tikomar-lock-"_s);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
        const bool written = fixture.file() == fixture.withLines({11});
        QVERIFY(written || fixture.file() == twoSeries);
        // Told when it failed; kept until it is in the file.
        QCOMPARE(session.unsavedSeries(), written ? 0 : 1);
        QVERIFY(written || problems.count() == 1);
        if (written && problems.count() == 1)
            QVERIFY2(problems.at(0).at(0).toString().contains(u"a été enregistré"_s),
                     qPrintable(problems.at(0).at(0).toString()));
        // The session follows the file on the disk.
        QCOMPARE(session.player()->lines.size(), written ? 6 : 5);
        fixture.checkDates(start);

        playing.score(12);
        session.changePlayer();
        session.waitForFolder();
        QCOMPARE(fixture.file(), fixture.withLines({11, 12}));
        QCOMPARE(session.unsavedSeries(), 0);
        fixture.checkDates(start);
    }
};

QTEST_GUILESS_MAIN(TestRecordingSteps)
#include "test_recording_steps.moc"
