// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/presence.h"

#include "core/rules/moment.h"
#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace presence {
namespace {

// Keeps one small mark file per player in the shared folder, holding the host, process id and
// start time of whoever plays, one per line. claim() overwrites the mark whoever left it,
// playedElsewhere() reports a recent one of another process, and release() deletes it only while
// it still names this process. Failures to read or write a mark are not reported to the caller.
constexpr mode_t markMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

QByteArray markPath(const QString& folder, const QString& name)
{
    return QFile::encodeName(QDir(folder).filePath(playerfile::presencePrefix + name));
}

} // namespace

std::optional<Elsewhere> playedElsewhere(const QString& folder, const QString& name)
{
    if (!playerfile::isUsableName(name))
        return std::nullopt;
    const QByteArray path = markPath(folder, name);
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    // An unreadable mark becomes empty text, which fromMark() refuses for having fewer than three
    // lines.
    const QByteArray mark = playerfile::readSmallFile(path).value_or("");
    const std::optional<playerfile::Holder> holder = playerfile::Holder::fromMark(mark);
    // Tested before the clock is read, because folderClock() creates and removes a probe file in
    // the folder.
    if (!holder || *holder == playerfile::Holder::thisProcess() || holder->hasEnded())
        return std::nullopt;
    // Judged by the clock that dated the mark: machines' own clocks may disagree.
    const std::optional<std::timespec> now = playerfile::folderClock(folder);
    // With a mark dated 12:00:00, 12:03:00 still counts as fresh and anything later does not.
    if (!now || playerfile::sinceEpoch(*now) - playerfile::sinceEpoch(status.st_mtim) > freshFor)
        return std::nullopt;
    // "pc\n42\nT\n" splits into "pc", "42", "T" and an empty piece, so index 2 is the start time.
    return Elsewhere{holder->host, Moment::fromIso(mark.split('\n').value(2)).toDateTime()};
}

void claim(const QString& folder, const QString& name, const QDateTime& since)
{
    if (!playerfile::isUsableName(name))
        return;
    const QByteArray mark =
        playerfile::Holder::thisProcess().mark() + Moment::fromDateTime(since).iso() + '\n';
    // Read-write: an SMB client cannot tell the status of a file open for writing only.
    const playerfile::Descriptor file(
        ::open(markPath(folder, name).constData(),
               O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, markMode));
    struct stat status = {};
    // Writing also renews the modification time from which playedElsewhere() measures the age.
    if (file.isOpen() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
        playerfile::writeAll(file.get(), mark);
}

void release(const QString& folder, const QString& name)
{
    if (!playerfile::isUsableName(name))
        return;
    const QByteArray path = markPath(folder, name);
    const std::optional<QByteArray> mark = playerfile::readSmallFilePatiently(path);
    const std::optional<playerfile::Holder> holder =
        playerfile::Holder::fromMark(mark.value_or(""));
    // A mark that another process has since claimed stays.
    if (holder && *holder == playerfile::Holder::thisProcess())
        playerfile::removeEntry(path);
}

} // namespace presence
