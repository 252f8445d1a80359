// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/class_records.h"

#include "core/class/class_log.h"
#include "core/storage/journal.h"
#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/safe_rewrite.h"

#include <QCollator>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace classrecords {
namespace {

// Player files are read on a pool of their own: Qt's global pool also helps paint the window,
// which must never wait behind a school's worth of files.
QThreadPool& readingPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

void dateFromJournal(QList<NumberedSeries>& series, const QList<journal::Entry>& journal)
{
    // By line of the file: a journal line naming a line the file does not have dates nothing.
    const int lines = series.isEmpty() ? 0 : series.last().line;
    QList<qsizetype> seriesAtLine(lines + 1, -1);
    for (qsizetype i = 0; i < series.size(); ++i)
        seriesAtLine[series[i].line] = i;
    // What the journal knows and the player file does not.
    const auto takeFrom = [](SeriesResult& series, const journal::Entry& entry) {
        series.playedAt = entry.series.playedAt;
        series.ending = entry.series.ending;
        series.seconds = entry.series.seconds;
    };
    // The latest line of the same result wins: a line dated for a series that never reached the
    // file (its machine stopped, or lost its lock) names a line that another series took.
    QList<bool> dated(series.size(), false);
    QList<const journal::Entry*> unnumbered;
    qsizetype firstNumbered = series.size();
    for (auto entry = journal.crbegin(); entry != journal.crend(); ++entry) {
        if (entry->line <= 0) {
            unnumbered.prepend(&*entry);
            continue;
        }
        const qsizetype i = entry->line <= lines ? seriesAtLine[entry->line] : -1;
        if (i < 0 || dated[i] || !entry->series.sameResult(series[i].series))
            continue;
        dated[i] = true;
        takeFrom(series[i].series, *entry);
        firstNumbered = std::min(firstNumbered, i);
    }
    qsizetype s = firstNumbered;
    qsizetype j = unnumbered.size();
    while (s > 0 && j > 0 && series[s - 1].series.sameResult(unnumbered[j - 1]->series)) {
        --s;
        --j;
        takeFrom(series[s].series, *unnumbered[j]);
    }
}

PlayerReading readPlayer(const QString& folder, const QString& name)
{
    PlayerReading reading;
    reading.name = name;
    reading.folder = folder;
    const QString path = QDir(folder).filePath(name);
    const storage::Result<playerfile::Lines> read = playerfile::readLines(path);
    if (!read) {
        reading.problem = read.failure().message;
        qCDebug(lcClass).noquote() << reading.problem;
        return reading;
    }
    const playerfile::Lines& lines = *read;
    const QString levelLine = playerfile::decodeLine(lines.value(1));
    if (const storage::Result<int> level = playerfile::parseLevel(levelLine))
        reading.level = *level;
    else
        reading.problem = u"Niveau illisible à la ligne 2 : « %1 »"_s.arg(levelLine);
    constexpr qsizetype headerLines = 2;
    QList<NumberedSeries> numbered;
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        if (const auto series = playerfile::parseResultLine(lines.at(i)))
            numbered.append({*series, int(i + 1)});
    }
    journal::Reading journal = journal::read(folder, name);
    if (journal.problem)
        reading.journalProblem = journal.problem->message;
    mistakes::Reading answers = mistakes::read(folder, name);
    reading.answers = std::move(answers.series);
    if (answers.problem)
        reading.answersProblem = answers.problem->message;
    dateFromJournal(numbered, journal.entries);
    reading.series.reserve(numbered.size());
    for (const NumberedSeries& series : numbered)
        reading.series.append(series.series);
    return reading;
}

QList<FolderReading> readFolders(const QStringList& folders)
{
    QList<FolderReading> readings;
    QList<std::pair<qsizetype, QString>> files; // folder index, player name
    for (const QString& folder : folders) {
        FolderReading reading{folder, {}, {}, {}, {}};
        const QDir dir(folder);
        if (!dir.exists()) {
            reading.problem = u"Le dossier « %1 » n'existe pas."_s.arg(folder);
        } else if (!dir.isReadable()) {
            reading.problem = u"Le dossier « %1 » ne peut pas être lu."_s.arg(folder);
        } else {
            classsettings::Reading settings = classsettings::read(folder);
            reading.settings = std::move(settings.settings);
            reading.settingsProblem = std::move(settings.problem);
            // The same players as Tikomar lists: never a folder, never a rewrite's temporary file.
            for (const QString& player : playerfile::listFolder(folder).players)
                files.append({readings.size(), player});
        }
        readings.append(reading);
    }

    const QList<PlayerReading> players = QtConcurrent::blockingMapped(
        &readingPool(), files, [&readings](const std::pair<qsizetype, QString>& file) {
            return readPlayer(readings[file.first].folder, file.second);
        });
    for (qsizetype i = 0; i < files.size(); ++i)
        readings[files[i].first].players.append(players[i]);
    return readings;
}

QList<SeriesResult> mergeSeries(const QList<QList<SeriesResult>>& sources)
{
    // Most children play on one machine: their list is shared with its reading, not copied.
    if (sources.size() == 1)
        return sources.front();
    QList<SeriesResult> merged;
    QList<qsizetype> next(sources.size(), 0);
    // An undated series has no moment, before any.
    const auto earlier = [](const SeriesResult& a, const SeriesResult& b) {
        return a.playedAt.isBefore(b.playedAt);
    };
    for (;;) {
        qsizetype chosen = -1;
        for (qsizetype s = 0; s < sources.size(); ++s) {
            if (next[s] < sources[s].size() &&
                (chosen < 0 || earlier(sources[s][next[s]], sources[chosen][next[chosen]])))
                chosen = s;
        }
        if (chosen < 0)
            return merged;
        merged.append(sources[chosen][next[chosen]++]);
    }
}

QList<ChildRecord> mergeByChild(const QList<FolderReading>& folders)
{
    QList<ChildRecord> children;
    QList<QList<QList<SeriesResult>>> seriesBySource;
    QList<QStringList> problemsBySource;
    QHash<QString, qsizetype> indexOf;
    for (const FolderReading& folder : folders) {
        for (const PlayerReading& player : folder.players) {
            auto found = indexOf.constFind(player.name);
            if (found == indexOf.constEnd()) {
                found = indexOf.insert(player.name, children.size());
                ChildRecord child;
                child.name = player.name;
                children.append(std::move(child));
                seriesBySource.emplaceBack();
                problemsBySource.emplaceBack();
            }
            ChildRecord& child = children[*found];
            child.sources.append(player.folder);
            if (player.level)
                child.level =
                    std::max(child.level.value_or(std::numeric_limits<int>::min()), *player.level);
            seriesBySource[*found].append(player.series);
            problemsBySource[*found].append(player.problem);
            for (const QString& remark : {player.journalProblem, player.answersProblem}) {
                if (!remark.isEmpty())
                    child.remarks.append(remark);
            }
            child.answers += player.answers;
            if (folder.settings.hasExtraTime(player.name))
                child.extraTimeIn.append(player.folder);
        }
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        ChildRecord& child = children[i];
        child.series = mergeSeries(seriesBySource[i]);
        if (child.sources.size() > 1)
            std::stable_sort(
                child.answers.begin(), child.answers.end(),
                [](const auto& a, const auto& b) { return a.playedAt.isBefore(b.playedAt); });
        // With several sources, each reason says which folder it comes from.
        for (qsizetype s = 0; s < child.sources.size(); ++s) {
            const QString& problem = problemsBySource[i][s];
            if (!problem.isEmpty())
                child.problems.append(
                    child.sources.size() == 1 ? problem : child.sources[s] + u" : "_s + problem);
        }
    }

    const FrenchOrder french;
    std::sort(children.begin(), children.end(),
              [&french](const auto& a, const auto& b) { return french(a.name, b.name); });
    return children;
}

namespace {

bool isFull(const SeriesResult& series)
{
    return !series.isInterrupted();
}

} // namespace

std::optional<int> bestPoints(const ChildRecord& child)
{
    std::optional<int> best;
    for (const SeriesResult& series : child.series) {
        if (isFull(series))
            best = std::max(best.value_or(series.points), series.points);
    }
    return best;
}

QList<int> lastPoints(const ChildRecord& child, qsizetype count)
{
    QList<int> points;
    for (auto series = child.series.crbegin();
         series != child.series.crend() && points.size() < count; ++series) {
        if (isFull(*series))
            points.prepend(series->points);
    }
    return points;
}

std::optional<double> meanOfLast(const ChildRecord& child, qsizetype count)
{
    const QList<int> points = lastPoints(child, count);
    if (points.isEmpty())
        return std::nullopt;
    return std::accumulate(points.begin(), points.end(), 0.0) / double(points.size());
}

qsizetype interruptedCount(const ChildRecord& child)
{
    return std::count_if(child.series.begin(), child.series.end(),
                         [](const SeriesResult& series) { return series.isInterrupted(); });
}

QString endText(SeriesEnd end)
{
    switch (end) {
    case SeriesEnd::Full:
        return u"complète"_s;
    case SeriesEnd::PreviousLevel:
        return u"niveau précédent"_s;
    case SeriesEnd::NextLevel:
        return u"niveau suivant"_s;
    case SeriesEnd::ChangePlayer:
        return u"changement de joueur"_s;
    case SeriesEnd::Leaving:
        return u"Tikomar fermé"_s;
    case SeriesEnd::Unknown:
        break;
    }
    return {};
}

double slope(const QList<int>& points)
{
    const qsizetype n = points.size();
    if (n < 2)
        return 0.0;
    const double meanX = double(n - 1) / 2.0;
    const double meanY = std::accumulate(points.begin(), points.end(), 0.0) / double(n);
    double covariance = 0.0;
    double variance = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        covariance += (double(i) - meanX) * (double(points[i]) - meanY);
        variance += (double(i) - meanX) * (double(i) - meanX);
    }
    return covariance / variance;
}

} // namespace classrecords
