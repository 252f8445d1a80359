// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe rewrite of a player file, stopped at each of its system calls: a forked child killed
// there, or the call failing. Whatever happens, the player file is the whole old content or the
// whole new one, nothing else is ever listed as a player, and what a crash leaves goes at the
// next start. The calls are caught with the linker's --wrap, which reaches Tikomar's own code
// only.

#include "core/storage/player_file.h"
#include "core/storage/safe_rewrite.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"
#include "tests/system_call_script.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace playerfile;

namespace {

const std::vector<std::string> unnamedSteps = {
    "create unnamed", "write",  "chmod",       "sync file",   "link",
    "close file",     "rename", "open folder", "sync folder", "close folder"};
const std::vector<std::string> namedSteps = {"create named", "write",       "chmod",
                                             "sync file",    "close file",  "rename",
                                             "open folder",  "sync folder", "close folder"};

// Ages every entry, as if the next start came long after the crash.
bool ageEntries(const QString& folder)
{
    const QStringList entries = entriesOf(folder);
    return std::all_of(entries.begin(), entries.end(), [&folder](const QString& name) {
        return setModificationTime(folder + u'/' + name, std::chrono::hours(1));
    });
}

// A players' folder with one player, Léa, and a subfolder; a rewrite of Léa's file, or the
// creation of Zoé's, with a megabyte of new content.
struct Fixture {
    QTemporaryDir root;
    QString players = root.filePath(u"players"_s);
    QByteArray oldContent = golden::registeredFile;
    QByteArray newContent = "Niveau atteint :\n2\n" + QByteArray(1 << 20, 'x');
    QString target;

    bool prepare(const QString& name)
    {
        target = players + u'/' + name;
        return root.isValid() && QDir().mkpath(players + u"/Max"_s) &&
               writeFile(players + u"/Léa"_s, oldContent);
    }

    storage::Result<storage::Written> rewrite() { return replaceFile(target, newContent); }
};

void addStepRows()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stopAt");

    for (const bool unnamed : {true, false}) {
        const std::vector<std::string>& steps = unnamed ? unnamedSteps : namedSteps;
        for (const QString& name : {u"Léa"_s, u"Zoé"_s}) {
            for (size_t step = 0; step < steps.size(); ++step)
                QTest::addRow("%s, %s, %s", unnamed ? "unnamed" : "named",
                              name == u"Léa" ? "rewrite" : "creation", steps[step].c_str())
                    << unnamed << name << int(step + 1);
        }
    }
}

// The step at which the new content takes the player file's name.
int renameStep(bool unnamed)
{
    const std::vector<std::string>& steps = unnamed ? unnamedSteps : namedSteps;
    return int(std::find(steps.begin(), steps.end(), "rename") - steps.begin()) + 1;
}

// The players once the rewrite stopped at `stopAt`: Zoé's new file exists once renamed.
QStringList playersAfter(const QString& name, int stopAt, bool unnamed)
{
    if (name == u"Zoé" && stopAt > renameStep(unnamed))
        return {u"Léa"_s, u"Zoé"_s};
    return {u"Léa"_s};
}

} // namespace

class TestSafeRewrite : public QObject {
    Q_OBJECT

private slots:
    void init() { script = {}; }

    void stepsComeInTheSafeOrder_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed temporary file") << true;
        QTest::newRow("named temporary file") << false;
    }

    void stepsComeInTheSafeOrder()
    {
        QFETCH(bool, unnamed);
        Fixture fixture;
        QVERIFY(fixture.prepare(u"Léa"_s));
        script.refuseUnnamed = !unnamed;
        script.armed = true;
        const storage::Result<storage::Written> written = fixture.rewrite();
        script.armed = false;
        QVERIFY(written && !written->folderNotSynced);

        // Synced before it takes the name, and the folder synced after.
        QCOMPARE(script.steps, unnamed ? unnamedSteps : namedSteps);
        QCOMPARE(contentOf(fixture.target), fixture.newContent);
        QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_s, u"Max"_s}));
    }

    void crashAtAnyStepLeavesTheOldOrTheNewFile_data() { addStepRows(); }

    void crashAtAnyStepLeavesTheOldOrTheNewFile()
    {
        QFETCH(bool, unnamed);
        QFETCH(QString, name);
        QFETCH(int, stopAt);
        Fixture fixture;
        QVERIFY(fixture.prepare(name));
        const QByteArray before = contentOf(fixture.target);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            script = {true, !unnamed, stopAt, true, {}, ENOSPC, {}};
            static_cast<void>(fixture.rewrite());
            ::_exit(EXIT_SUCCESS);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the child never got there");

        QCOMPARE(contentOf(fixture.target),
                 stopAt > renameStep(unnamed) ? fixture.newContent : before);
        const QStringList players = playersAfter(name, stopAt, unnamed);
        FolderEntries listed = listFolder(fixture.players);
        listed.players.sort();
        QCOMPARE(listed.players, players);

        // The next start, long after, removes what the crash left.
        QVERIFY(ageEntries(fixture.players));
        removeStaleTemporaryFiles(fixture.players);
        QStringList left = players + QStringList{u"Max"_s};
        left.sort();
        QCOMPARE(entriesOf(fixture.players), left);
    }

    void modeIsOnlyAWishWhereTheFileSystemKeepsNone_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("recorded");
        // A FAT key through FUSE, a share mounted without modes; a real failure still stops.
        QTest::newRow("ENOSYS") << ENOSYS << true;
        QTest::newRow("EPERM") << EPERM << true;
        QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << true;
        QTest::newRow("EIO") << EIO << false;
    }

    void modeIsOnlyAWishWhereTheFileSystemKeepsNone()
    {
        QFETCH(int, error);
        QFETCH(bool, recorded);
        Fixture fixture;
        QVERIFY(fixture.prepare(u"Léa"_s));
        const QByteArray before = contentOf(fixture.target);
        const int chmodStep = int(std::find(unnamedSteps.begin(), unnamedSteps.end(), "chmod") -
                                  unnamedSteps.begin()) +
                              1;
        script = {true, false, chmodStep, false, {}, error, {}};
        const storage::Result<storage::Written> written = fixture.rewrite();
        script.armed = false;
        QCOMPARE(bool(written), recorded);
        if (written)
            QVERIFY(!written->folderNotSynced);
        QCOMPARE(contentOf(fixture.target), recorded ? fixture.newContent : before);
    }

    void failureAtAnyStepLeavesNothingBehind_data() { addStepRows(); }

    void failureAtAnyStepLeavesNothingBehind()
    {
        QFETCH(bool, unnamed);
        QFETCH(QString, name);
        QFETCH(int, stopAt);
        Fixture fixture;
        QVERIFY(fixture.prepare(name));
        const QByteArray before = contentOf(fixture.target);

        script = {true, !unnamed, stopAt, false, {}, ENOSPC, {}};
        const storage::Result<storage::Written> written = fixture.rewrite();
        script.armed = false;
        // Once renamed, what failed is a folder not synced: the new file is there.
        const std::optional<QString> message =
            written ? failureMessage(written->folderNotSynced) : failureMessage(written);
        QVERIFY(!written || stopAt > renameStep(unnamed) || !message);

        const std::vector<std::string>& steps = unnamed ? unnamedSteps : namedSteps;
        const std::string& step = steps.at(stopAt - 1);
        const QString reason = u"il n'y a plus de place sur le disque"_s;
        if (stopAt <= renameStep(unnamed)) {
            QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : %2."_s.arg(
                                  fixture.target, reason));
            QCOMPARE(contentOf(fixture.target), before);
        } else {
            // Only the folder's sync is left: the new file is in place. A folder opened to be
            // synced has nothing to lose when it is closed.
            if (step == "close folder")
                QCOMPARE(message, std::nullopt);
            else
                QCOMPARE(message,
                         u"Le fichier « %1 » a été enregistré, mais son dossier n'a pas "
                         u"pu être écrit sur le disque : %2."_s.arg(fixture.target, reason));
            QCOMPARE(contentOf(fixture.target), fixture.newContent);
        }
        // Nothing is left behind, even before the next start.
        QStringList left = playersAfter(name, stopAt, unnamed) + QStringList{u"Max"_s};
        left.sort();
        QCOMPARE(entriesOf(fixture.players), left);
    }
};

QTEST_GUILESS_MAIN(TestSafeRewrite)
#include "test_safe_rewrite.moc"
