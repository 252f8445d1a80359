// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal.h"

#include "core/csv.h"
#include "core/decimal.h"
#include "core/player_file.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace journal {
namespace {

constexpr mode_t folderMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
constexpr mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

QString failure(const QString& what, const QString& path)
{
    return what.arg(path) + u" : "_qs + playerfile::systemReason(errno);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString pathFor(const QString& playersFolder, const QString& name)
{
    return QDir(playersFolder).filePath(folderName + u'/' + name + u".csv"_qs);
}

QByteArray line(const SeriesResult& series)
{
    return csv::record({csv::isoDateTime(series.playedAt), QString::number(series.level),
                        QString::number(series.first), QString::number(series.last),
                        QString::number(series.points)});
}

std::optional<QString> append(const QString& playersFolder, const QString& name,
                              const SeriesResult& series)
{
    if (!playerfile::isUsableName(name))
        return u"Pas de journal pour le nom « %1 »"_qs.arg(name);

    const QString folder = QDir(playersFolder).filePath(folderName);
    if (::mkdir(QFile::encodeName(folder).constData(), folderMode) != 0 && errno != EEXIST)
        return failure(u"Impossible de créer le dossier du journal « %1 »"_qs, folder);

    const QString path = pathFor(playersFolder, name);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, fileMode);
    if (fd < 0)
        return failure(u"Impossible d'ouvrir le journal « %1 »"_qs, path);

    // A new (or empty) journal starts with its header, in the same write as its first line.
    struct stat status = {};
    QByteArray bytes = line(series);
    if (::fstat(fd, &status) == 0 && status.st_size == 0)
        bytes.prepend(header);
    const bool written = writeAll(fd, bytes);
    const QString writeFailure =
        written ? QString() : failure(u"Impossible d'écrire dans le journal « %1 »"_qs, path);
    if (::close(fd) != 0 && written)
        return failure(u"Impossible de fermer le journal « %1 »"_qs, path);
    if (!written)
        return writeFailure;
    return std::nullopt;
}

QList<SeriesResult> parse(const QByteArray& bytes)
{
    constexpr qsizetype columns = 5;
    QList<SeriesResult> entries;
    entries.reserve(bytes.count('\n'));
    csv::forEachRecord(bytes, [&entries](const QList<QByteArrayView>& fields) {
        if (fields.size() < columns)
            return;
        const auto level = decimal::parse(fields[1]), first = decimal::parse(fields[2]),
                   last = decimal::parse(fields[3]), points = decimal::parse(fields[4]);
        if (level && first && last && points)
            entries.append({*level, *first, *last, *points, csv::parseIsoDateTime(fields[0])});
    });
    return entries;
}

QList<SeriesResult> read(const QString& playersFolder, const QString& name)
{
    QFile file(pathFor(playersFolder, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

} // namespace journal
