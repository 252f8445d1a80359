// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One series recorded into a player file of many results, again and again, each time onto the
// player that the previous recording returned, as a session does. Beside it, the system calls
// that any recording needs, made bare on a file of the same size: a lock folder taken, the file
// opened and read, a temporary file written, synced and renamed over it, the lock given back.
// Prints the processor time of both per recording, their ratio, and the bytes a recording read
// when no other machine wrote the file. FOLDER may be a network share's mount point.

#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/posix_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Processor time of the process, user and system: on a machine shared with other work the
// wall clock alone says little.
double processorMilliseconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The bytes the process has read so far, through any system call.
qint64 bytesRead()
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

bool fail(const char* what, const QString& path)
{
    std::fprintf(stderr, "bench_recording: %s %s\n", what, qPrintable(path));
    return false;
}

// The system calls of a recording alone, on the file at `path`: its content read, then
// written back with `line` after it.
bool bareRecording(const QByteArray& path, const QByteArray& lockPath, const QByteArray& line)
{
    if (::mkdir(lockPath.constData(), 0755) != 0)
        return fail("cannot make", QFile::decodeName(lockPath));
    QByteArray content;
    {
        const playerfile::Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
        struct stat status = {};
        if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
            return fail("cannot open", QFile::decodeName(path));
        // Room for the new line too: the bare calls copy the file's bytes no more than once.
        content.reserve(status.st_size + 1 + line.size());
        content.resize(status.st_size);
        if (::read(file.get(), content.data(), size_t(content.size())) != content.size())
            return fail("cannot read", QFile::decodeName(path));
    }
    content += '\n';
    content += line;
    const QByteArray temporary = path + ".tmp";
    playerfile::Descriptor written(
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!written.isOpen() || !playerfile::writeAll(written.get(), content) ||
        ::fsync(written.get()) != 0 || ::close(written.release()) != 0 ||
        ::rename(temporary.constData(), path.constData()) != 0)
        return fail("cannot write", QFile::decodeName(path));
    if (::rmdir(lockPath.constData()) != 0)
        return fail("cannot remove", QFile::decodeName(lockPath));
    return true;
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions(
        {{u"results"_s, u"Result lines in the player file."_s, u"N"_s, u"100000"_s},
         {u"recordings"_s, u"Series recorded, one at a time."_s, u"N"_s, u"100"_s},
         {u"folder"_s, u"The players' folder (a new one by default)."_s, u"FOLDER"_s}});
    parser.process(application);
    const int results = parser.value(u"results"_s).toInt();
    const int recordings = std::max(1, parser.value(u"recordings"_s).toInt());
    QTemporaryDir scratch;
    const QString folder =
        (parser.isSet(u"folder"_s) ? parser.value(u"folder"_s) : scratch.path()) + u'/';

    // The recorded player, and a file of the same size for the bare calls.
    const QString name = u"Léa"_s;
    const QString bareName = u"Témoin"_s;
    QByteArray content = "Niveau atteint :\n5\nTes r\xc3\xa9sultats :";
    for (int i = 0; i < results; ++i)
        content += '\n' + playerfile::resultLine(5, 10, 34, i % 26).toUtf8();
    for (const QString& file : {name, bareName}) {
        QFile out(folder + file);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
            fail("cannot write", folder + file);
            return 1;
        }
    }

    const PlayersFolder players(folder);
    Player player = **players.load(name);
    const SeriesResult series{5, 10, 34, 12, Moment::now()};
    const QByteArray line =
        playerfile::resultLine(series.level, series.first, series.last, series.points).toUtf8();
    const QByteArray barePath = QFile::encodeName(folder + bareName);
    const QByteArray bareLock = QFile::encodeName(folder + u".tikomar-lock-bare"_s);

    // Taken in turns, so that both see the same machine and files of the same size.
    std::vector<double> recordingTimes, bareTimes, recordingWall, bareWall;
    qint64 readByRecordings = 0;
    QElapsedTimer wall;
    for (int i = 0; i < recordings; ++i) {
        const qint64 readBefore = bytesRead();
        double start = processorMilliseconds();
        wall.start();
        player = players.record(player, player.level, {series})->player;
        recordingWall.push_back(double(wall.nsecsElapsed()) / 1e6);
        recordingTimes.push_back(processorMilliseconds() - start);
        readByRecordings += bytesRead() - readBefore;

        start = processorMilliseconds();
        wall.start();
        if (!bareRecording(barePath, bareLock, line))
            return 1;
        bareWall.push_back(double(wall.nsecsElapsed()) / 1e6);
        bareTimes.push_back(processorMilliseconds() - start);
    }

    std::printf(
        "player file: %d result lines, %lld bytes at the end; %d recordings of one series\n",
        results, qlonglong(QFileInfo(folder + name).size()), recordings);
    std::printf("processor ms per recording: median %.3f, mean %.3f (wall median %.3f)\n",
                median(recordingTimes), mean(recordingTimes), median(recordingWall));
    std::printf("processor ms of the bare calls: median %.3f, mean %.3f (wall median %.3f)\n",
                median(bareTimes), mean(bareTimes), median(bareWall));
    std::printf("recording / bare calls: %.2f\n", median(recordingTimes) / median(bareTimes));
    std::printf("bytes read per recording, nobody else writing: %lld\n",
                qlonglong(readByRecordings / recordings));
    return 0;
}
