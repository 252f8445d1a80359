// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One machine of a class, as a process of its own over a players' folder that others share:
//   class_machine record FOLDER NAME COUNT TAG [--reload] [--unique] [--pause-ms N]
//                        [--beat-ms N] [--stop-at WHERE:N[,WHERE:N...]]
//     plays COUNT series for NAME, each ended by its clock, and prints "recorded POINTS" once a
//     series is in the file ("kept POINTS" when it is not yet); --reload chooses the player
//     again before each series, as a child coming back would; --unique gives series i the
//     score TAG * 1000 + i + 1, so that every series of every machine can be found again;
//     --pause-ms waits N milliseconds before playing each series (once the player is chosen
//     again, with --reload), as a child who reads the screen first; --beat-ms then waits for
//     the next multiple of N milliseconds of the real-time clock, so that machines given the
//     same beat end their series together, as a class told to start at once.
//     --stop-at stops the process (SIGSTOP, until someone sends SIGCONT) at a moment of its
//     recordings, as a machine that hangs or sleeps there: "lock:N" right after it took its
//     Nth lock, before it read the child's file; "fsync:N" at the Nth fsync of a
//     rewrite in the players' folder, while it holds the lock and before the rename. It prints
//     "stopping at WHERE:N" first.
//   class_machine clean FOLDER
//     removes what crashes left, as Tikomar does when it starts.
//   class_machine rename FOLDER NAME NEW_NAME | retire FOLDER NAME | restore FOLDER NAME
//     changes the class list as the class view does (restore brings back the latest retired
//     child of that name), prints what it did and exits 1 if it did nothing.
// Exits 1 if any series could not be recorded by the end.

#include "core/class/roster.h"
#include "core/session.h"
#include "core/storage/player_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Where --stop-at stops this machine. class_machine is linked with the linker's --wrap=rename and
// --wrap=fsync (tests/CMakeLists.txt): Tikomar's own calls come through the functions below,
// which stop the process at the chosen moment and otherwise only count.
struct Stop {
    std::string where; // "lock" or "fsync"
    int nth = 0;
};
std::vector<Stop> stops;
int locksMade = 0;
int rewritesSynced = 0;
std::string playersFolder; // real path, without a trailing slash

void stopIfAsked(const char* where, int count)
{
    for (const Stop& stop : stops) {
        if (stop.where == where && stop.nth == count) {
            std::printf("stopping at %s:%d\n", where, count);
            std::fflush(stdout);
            ::raise(SIGSTOP);
        }
    }
}

bool isLockName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const QByteArray prefix = playerfile::lockPrefix.toLatin1();
    return std::strncmp(slash ? slash + 1 : path, prefix.constData(), size_t(prefix.size())) == 0;
}

// A rewrite's temporary file: a regular file right in the players' folder, named or not (an
// unnamed one reads "FOLDER/#INODE (deleted)").
bool isRewriteInFolder(int fd)
{
    struct stat status = {};
    if (playersFolder.empty() || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char target[PATH_MAX + 1] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, PATH_MAX);
    if (length <= 0)
        return false;
    const std::string path(target, size_t(length));
    const size_t slash = path.rfind('/');
    return slash != std::string::npos && path.compare(0, slash, playersFolder) == 0 &&
           slash == playersFolder.size();
}

bool parseStops(const QString& list)
{
    for (const QString& item : list.split(u',')) {
        const QStringList parts = item.split(u':');
        bool isNumber = false;
        const int nth = parts.value(1).toInt(&isNumber);
        if (parts.size() != 2 || !isNumber || nth < 1 ||
            (parts[0] != u"lock" && parts[0] != u"fsync"))
            return false;
        stops.push_back({parts[0].toStdString(), nth});
    }
    return true;
}

int record(const QStringList& arguments)
{
    const QString folder = arguments.value(2) + u'/';
    const QString name = arguments.value(3);
    const int count = arguments.value(4).toInt();
    const int tag = arguments.value(5).toInt();
    const bool reload = arguments.contains(u"--reload"_s);
    const bool unique = arguments.contains(u"--unique"_s);
    const qsizetype pauseAt = arguments.indexOf(u"--pause-ms"_s);
    const int pauseMs = pauseAt < 0 ? 0 : arguments.value(pauseAt + 1).toInt();
    const qsizetype beatAt = arguments.indexOf(u"--beat-ms"_s);
    const qint64 beatMs = beatAt < 0 ? 0 : arguments.value(beatAt + 1).toLongLong();
    const qsizetype stopAt = arguments.indexOf(u"--stop-at"_s);
    if (stopAt >= 0) {
        if (!parseStops(arguments.value(stopAt + 1)))
            return 2;
        char real[PATH_MAX] = {};
        if (!::realpath(QFile::encodeName(arguments.value(2)).constData(), real))
            return 2;
        playersFolder = real;
    }

    Session session{PlayersFolder(folder)};
    session.exercise().setTimeCount([] { return 0; });
    QObject::connect(&session, &Session::problem, [](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    session.choosePlayer(name);
    session.waitForFolder();
    if (!session.player())
        return 2;
    for (int i = 0; i < count; ++i) {
        if (reload) {
            session.choosePlayer(name);
            session.waitForFolder();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (beatMs > 0) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::this_thread::sleep_for(std::chrono::milliseconds(beatMs - now.count() % beatMs));
        }
        const int points = unique ? tag * 1000 + i + 1 : 1 + (tag * 7 + i) % 20;
        session.prepareSeries();
        session.startSeries();
        for (int point = 0; point < points; ++point)
            session.check(QString::number(session.exercise().question().number()));
        const qsizetype unsavedBefore = session.unsavedSeries();
        while (session.isClockRunning())
            session.tick();
        session.waitForFolder();
        std::printf("%s %d\n", session.unsavedSeries() > unsavedBefore ? "kept" : "recorded",
                    points);
        std::fflush(stdout);
    }
    return session.recordBeforeLeaving(std::chrono::hours(1)) ? 1 : 0;
}

int changeClassList(const QStringList& arguments)
{
    const QString& command = arguments[1];
    const QString& folder = arguments[2];
    const QString& name = arguments[3];
    roster::Change change;
    if (command == u"rename") {
        change = roster::rename(folder, name, arguments.value(4));
    } else if (command == u"retire") {
        change = roster::retire(folder, name);
    } else {
        const QList<roster::RetiredChild> retired = roster::retiredChildren(folder);
        const auto latest = std::ranges::find(retired, name, &roster::RetiredChild::name);
        if (latest == retired.end())
            return 2;
        change = roster::restore(folder, *latest, name);
    }
    std::printf("%s\n", change.message.toUtf8().constData());
    return change.made ? 0 : 1;
}

} // namespace

extern "C" {
int __real_rename(const char* from, const char* to);
int __real_fsync(int fd);

int __wrap_rename(const char* from, const char* to)
{
    const int renamed = __real_rename(from, to);
    if (renamed == 0 && isLockName(to))
        stopIfAsked("lock", ++locksMade);
    return renamed;
}

int __wrap_fsync(int fd)
{
    if (!stops.empty() && isRewriteInFolder(fd))
        stopIfAsked("fsync", ++rewritesSynced);
    return __real_fsync(fd);
}
}

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"record" && arguments.size() >= 6)
        return record(arguments);
    if (arguments.value(1) == u"clean" && arguments.size() == 3) {
        PlayersFolder(arguments[2] + u'/').removeStaleTemporaryFiles();
        return 0;
    }
    const QStringList changes{u"rename"_s, u"retire"_s, u"restore"_s};
    if (changes.contains(arguments.value(1)) &&
        arguments.size() == (arguments[1] == u"rename" ? 5 : 4))
        return changeClassList(arguments);
    std::fputs("usage: class_machine record FOLDER NAME COUNT TAG [--reload] [--unique] "
               "[--pause-ms N] [--beat-ms N] [--stop-at lock:N|fsync:N,...]\n"
               "       class_machine clean FOLDER\n"
               "       class_machine rename FOLDER NAME NEW_NAME | retire FOLDER NAME | "
               "restore FOLDER NAME\n",
               stderr);
    return 2;
}
