// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/journal.h"

#include "core/storage/append_log.h"
#include "core/storage/csv.h"
#include "core/storage/decimal.h"
#include "core/storage/folders.h"
#include "core/storage/posix_file.h"
#include "core/storage/shown.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

using namespace Qt::StringLiterals;

namespace journal {
namespace {

// Longer than any line Tikomar writes by far: anything longer is not a journal line.
constexpr qsizetype maxLineBytes = 256;
// The columns a line must have, from the date to the points. The three after them (line, end,
// seconds) may be missing, as in the journals of earlier versions.
constexpr qsizetype columns = 5;

// The fields of a journal line that count; later versions may add more.
using Fields = std::array<QByteArrayView, columns + 3>;
// These words are stored in the journals: one that is changed here makes the lines already written
// with it read as Unknown. Unknown itself has no word, so it is written as an empty field and
// reads back as Unknown.
constexpr std::array<std::pair<SeriesEnd, QByteArrayView>, 7> endWords = {{
    {SeriesEnd::Full, "complete"},
    {SeriesEnd::PreviousLevel, "niveau-precedent"},
    {SeriesEnd::NextLevel, "niveau-suivant"},
    {SeriesEnd::ChangePlayer, "changement-de-joueur"},
    {SeriesEnd::Leaving, "fermeture"},
    {SeriesEnd::GoalReached, "sans-limite-reussie"},
    {SeriesEnd::Finished, "sans-limite-j-ai-fini"},
}};

std::optional<Entry> entryOf(const Fields& fields, qsizetype count)
{
    if (count < columns)
        return std::nullopt;
    const auto level = decimal::parse(fields[1]), first = decimal::parse(fields[2]),
               last = decimal::parse(fields[3]), points = decimal::parse(fields[4]);
    // This is also how the header is dropped: its "niveau" is not a number. An unreadable date
    // does not refuse the line.
    if (!level || !first || !last || !points)
        return std::nullopt;
    // A column counts only when the line reaches it: field 5 needs six fields, field 7 needs
    // eight. One that is missing or unreadable ends as 0 and never costs the series.
    const std::optional<int> line = count > columns ? decimal::parse(fields[5]) : 0;
    const std::optional<int> seconds = count > columns + 2 ? decimal::parse(fields[7]) : 0;
    // The seconds are clamped before they are narrowed to 16 bits, where a large value would wrap:
    // 40000 is kept as 32767, and -5 as 0.
    return Entry{{*level, *first, *last, *points, Moment::fromIso(fields[0]),
                  count > columns + 1 ? endOfWord(fields[6]) : SeriesEnd::Unknown,
                  qint16(std::clamp(seconds.value_or(0), 0, int(SHRT_MAX)))},
                 line.value_or(0)};
}

std::optional<Entry> parseLine(QByteArrayView text)
{
    if (text.size() > maxLineBytes)
        return std::nullopt;
    // Tikomar never quotes a journal field: a line without quotes is split as it stands, and
    // one that a spreadsheet saved with quotes is read as CSV.
    if (text.contains('"')) {
        std::optional<Entry> entry;
        // The fields are views that end with the callback, so the entry is made inside it.
        csv::forEachRecord(text, [&entry](const QList<QByteArrayView>& record) {
            Fields quoted;
            // Columns beyond the eighth are left out, as in the split below.
            const qsizetype count = std::min<qsizetype>(record.size(), quoted.size());
            std::copy_n(record.begin(), count, quoted.begin());
            entry = entryOf(quoted, count);
        });
        return entry;
    }
    Fields fields;
    qsizetype count = 0;
    const char* const begin = text.data();
    const char* start = begin;
    // Each comma closes the field before it, and the loop stops once eight fields are filled,
    // whatever follows.
    for (const char* c = begin; c != begin + text.size() && count < qsizetype(fields.size()); ++c) {
        if (*c == ',') {
            fields[count++] = QByteArrayView(start, c - start);
            start = c + 1;
        }
    }
    // The last field has no comma behind it. In "d,2,10,20,15" the four commas close four fields
    // and "15" is added here as the fifth. With eight fields already closed, the rest of the line
    // belongs to later columns and is ignored.
    if (count < qsizetype(fields.size()))
        fields[count++] = QByteArrayView(start, begin + text.size() - start);
    return entryOf(fields, count);
}

} // namespace

QByteArrayView endWord(SeriesEnd end)
{
    for (const auto& [known, word] : endWords) {
        if (known == end)
            return word;
    }
    // Reached for Unknown, which is written as an empty column.
    return {};
}

SeriesEnd endOfWord(QByteArrayView word)
{
    for (const auto& [end, known] : endWords) {
        if (known == word)
            return end;
    }
    return SeriesEnd::Unknown;
}

QString pathFor(const QString& playersFolder, const QString& name)
{
    return QDir(playersFolder).filePath(folderName + u'/' + name + u".csv"_s);
}

// The order here must stay that of the header and of the indexes in entryOf(). The numbers and end
// words hold no comma or quote, so they are written unquoted and parseLine() can split them
// without the CSV reader.
QByteArray line(const Entry& entry)
{
    const SeriesResult& series = entry.series;
    return csv::record({QString::fromLatin1(series.playedAt.iso()), QString::number(series.level),
                        QString::number(series.first), QString::number(series.last),
                        QString::number(series.points), QString::number(entry.line),
                        QString::fromLatin1(endWord(series.ending)),
                        QString::number(series.seconds)});
}

std::optional<storage::Failure> append(const QString& playersFolder, const QString& name,
                                       const QList<Entry>& entries)
{
    // Checked before anything is touched: a refused name leaves neither a folder nor a file
    // behind.
    if (!playerfile::isUsableName(name))
        return storage::Failure{u"Pas de journal pour le nom « %1 »"_s.arg(name), EINVAL, {}};

    const QString folder = QDir(playersFolder).filePath(folderName);
    // Runs at each append, since a folder that is already there counts as success. Only this one
    // level is made: the players' folder itself must exist.
    if (const int error = folders::makeOne(folder))
        return appendlog::failure(u"Impossible de créer le dossier du journal « %1 »"_s, folder,
                                  error);

    const QString path = pathFor(playersFolder, name);
    std::optional<appendlog::Opened> log = appendlog::openToAdd(path);
    if (!log)
        return appendlog::failure(u"Impossible d'ouvrir le journal « %1 »"_s, path);
    // All the lines are joined first, so that the whole list goes to the log in a single call.
    QByteArray lines;
    for (const Entry& entry : entries)
        lines += line(entry);
    if (!appendlog::add(*log, header, lines))
        return appendlog::failure(u"Impossible d'écrire dans le journal « %1 »"_s, path);
    return std::nullopt;
}

QList<Entry> parse(QByteArrayView bytes)
{
    // The newline count is only an upper estimate, with one more for a last line without its end;
    // the header and skipped lines leave some room unused.
    QList<Entry> entries;
    // A line a series: room for them all at once, rather than grown a line at a time.
    entries.reserve(bytes.count('\n') + 1);
    playerfile::forEachLine(bytes, [&entries](QByteArrayView line) {
        if (const std::optional<Entry> entry = parseLine(line))
            entries.append(*entry);
    });
    return entries;
}

Reading read(const QString& playersFolder, const QString& name)
{
    const QString path = pathFor(playersFolder, name);
    const playerfile::Descriptor file = appendlog::openToRead(path);
    // errno is looked at right after the opening, before another call can change it. A player
    // without a journal yet is no problem; any other failure is reported below.
    if (!file.isOpen() && errno == ENOENT)
        return {};
    const QString cannotRead = u"Impossible de lire le journal « %1 »"_s;
    struct stat status = {};
    // The size is asked of the open descriptor rather than of the path, so it is that of the very
    // file being read.
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
        return {{}, appendlog::failure(cannotRead, path)};

    // A journal too large to be real is read from its end, where the latest series are.
    const std::optional<QByteArray> bytes = appendlog::readTail(file.get(), maxReadBytes);
    if (!bytes)
        return {{}, appendlog::failure(cannotRead, path)};
    // A journal of exactly maxReadBytes still fits and was read whole.
    if (status.st_size <= maxReadBytes)
        return {parse(*bytes), {}};
    // Here both halves of the reading are filled: the problem says that older series are missing,
    // yet the entries are good to use. A caller that drops them on any problem would lose the
    // latest series. The limit is shown as 8 Mio.
    return {parse(*bytes),
            storage::Failure{
                u"Le journal « %1 » dépasse %2 Mio : seules ses dernières séries sont lues."_s
                    .arg(shown::path(path))
                    .arg(maxReadBytes / (1024 * 1024)),
                EFBIG, path}};
}

} // namespace journal
