// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/class_records.h"

#include "core/class/class_log.h"
#include "core/rules/levels.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/safe_rewrite.h"
#include "core/storage/shown.h"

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
    // Built at the first reading, shared by the later ones, and kept until the program ends.
    static QThreadPool pool;
    return pool;
}

} // namespace

// Dates the series in two passes. Journal entries that carry a line number are matched by that
// number, newest first; entries without one are then paired backwards with the series that stand
// before the first one dated so. The series must come in the order of their lines, since the last
// one gives the size of the table.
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
    // The walk goes from the newest entry to the oldest, so prepending restores the journal's
    // order. The pointers lead into `journal` and serve only within this call.
    QList<const journal::Entry*> unnumbered;
    // Past the end as long as no numbered entry matches: the second pass then starts from the last
    // series.
    qsizetype firstNumbered = series.size();
    for (auto entry = journal.crbegin(); entry != journal.crend(); ++entry) {
        if (entry->line <= 0) {
            unnumbered.prepend(&*entry);
            continue;
        }
        const qsizetype i = entry->line <= lines ? seriesAtLine[entry->line] : -1;
        // Refused are a line without a series, a series that a later entry has dated already, and
        // an entry whose result differs from the one in the file.
        if (i < 0 || dated[i] || !entry->series.sameResult(series[i].series))
            continue;
        dated[i] = true;
        takeFrom(series[i].series, *entry);
        firstNumbered = std::min(firstNumbered, i);
    }
    // If the first series dated by number is at index 3, the last unnumbered entry is compared
    // with index 2, the one before with index 1, and so on. The first pair that differs ends the
    // pass and leaves the older series undated, since nothing tells any more which entry belongs
    // to which series.
    qsizetype s = firstNumbered;
    qsizetype j = unnumbered.size();
    while (s > 0 && j > 0 && series[s - 1].series.sameResult(unnumbered[j - 1]->series)) {
        --s;
        --j;
        takeFrom(series[s].series, *unnumbered[j]);
    }
}

namespace {

// The stamp of a file now, asked of its server; a file missing now is not waited for.
Stamp stampNow(const QString& path)
{
    return playerfile::stampOf(path, {playerfile::Links::WithinFolder, false});
}

void readSettings(FolderReading& folder)
{
    // Asked before the file is read: a change while it is read is seen at the next look.
    folder.settingsStamp = stampNow(classsettings::pathIn(folder.folder));
    classsettings::Reading settings = classsettings::read(folder.folder);
    folder.settings = std::move(settings.settings);
    folder.settingsProblem = std::move(settings.problem);
}

// Where a player stands in a list of folder readings: the folder's index, the player's.
using PlayerPlace = std::pair<qsizetype, qsizetype>;

// Reads again the players at `places`, in parallel, each in its place.
void readPlayers(QList<FolderReading>& folders, const QList<PlayerPlace>& places)
{
    // The call waits for all the workers and returns the results in the order of `places`, so
    // read[i] belongs to places[i]. The readings are put in place only afterwards, on the calling
    // thread.
    const QList<PlayerReading> read =
        QtConcurrent::blockingMapped(&readingPool(), places, [&folders](const PlayerPlace& place) {
            const PlayerReading& player = folders[place.first].players[place.second];
            return readPlayer(player.folder, player.name);
        });
    for (qsizetype i = 0; i < places.size(); ++i)
        folders[places[i].first].players[places[i].second] = read[i];
}

bool canList(FolderReading& folder)
{
    const QDir dir(folder.folder);
    if (!dir.exists())
        folder.problem = u"Le dossier « %1 » n'existe pas."_s.arg(shown::path(folder.folder));
    else if (!dir.isReadable())
        folder.problem =
            u"Le dossier « %1 » ne peut pas être lu."_s.arg(shown::path(folder.folder));
    // A problem noted here also makes readChanges pass over the folder: it takes a new listing to
    // bring it back.
    return folder.problem.isEmpty();
}

} // namespace

// Reads the player file, then its journal, and joins them by line number. A player file that
// cannot be read ends the reading with a problem and no series, while an illegible level is only
// noted and the series are still read. What goes wrong with the journal is kept apart, in
// journalProblem.
PlayerReading readPlayer(const QString& folder, const QString& name)
{
    PlayerReading reading;
    reading.name = name;
    reading.folder = folder;
    const QString path = QDir(folder).filePath(name);
    // Each stamp is asked before its file is read: a change meanwhile is seen at the next look.
    reading.fileStamp = stampNow(path);
    reading.journalStamp = stampNow(journal::pathFor(folder, name));
    reading.answersStamp = stampNow(mistakes::pathFor(folder, name));
    const storage::Result<playerfile::StampedLines> read = playerfile::readStampedLines(path);
    if (!read) {
        reading.problem = read.failure().message;
        qCDebug(lcClass).noquote() << reading.problem;
        return reading;
    }
    // The stamp that came with the lines replaces the one asked earlier, which remains only when
    // the reading failed.
    reading.fileStamp = read->stamp;
    const playerfile::Lines& lines = read->lines;
    // value() also copes with a file of fewer than two lines, which then fails as an illegible
    // level.
    const QString levelLine = playerfile::decodeLine(lines.value(1));
    if (const storage::Result<int> level = playerfile::parseLevel(levelLine))
        reading.level = *level;
    else
        reading.problem =
            u"Niveau illisible à la ligne 2 : « %1 »"_s.arg(shown::excerpt(levelLine));
    constexpr qsizetype headerLines = 2;
    QList<NumberedSeries> numbered;
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        if (const auto series = playerfile::parseResultLine(lines.at(i)))
            numbered.append({*series, int(i + 1)});
    }
    journal::Reading journal = journal::read(folder, name);
    if (journal.problem)
        reading.journalProblem = journal.problem->message;
    // The line numbers are needed up to here; the loop below drops them.
    dateFromJournal(numbered, journal.entries);
    reading.series.reserve(numbered.size());
    for (const NumberedSeries& series : numbered)
        reading.series.append(series.series);
    return reading;
}

QList<FolderReading> listFolders(const QStringList& folders)
{
    QList<FolderReading> readings;
    for (const QString& folder : folders) {
        // The reference holds until the next emplaceBack, so it must not outlive this turn of the
        // loop.
        FolderReading& reading = readings.emplaceBack();
        reading.folder = folder;
        // A folder that cannot be listed stays in the result with its problem and no players, so
        // the readings keep the order and number of `folders`.
        if (!canList(reading))
            continue;
        readSettings(reading);
        // The same players as Tikomar lists: never a folder, never a rewrite's temporary file.
        for (const QString& player : playerfile::listFolder(folder).players)
            reading.players.append({player, folder, {}, {}, {}, {}, {}, {}, {}});
    }
    return readings;
}

QList<FolderReading> readFolders(const QStringList& folders)
{
    QList<FolderReading> readings = listFolders(folders);
    // The players of all the folders are gathered first and read as one batch, so that a small
    // folder does not leave workers idle while another waits its turn.
    QList<PlayerPlace> places;
    for (qsizetype f = 0; f < readings.size(); ++f) {
        for (qsizetype p = 0; p < readings[f].players.size(); ++p)
            places.append({f, p});
    }
    readPlayers(readings, places);
    return readings;
}

// Compares stamps with those of the previous reading and reads again only what differs. Nothing
// comes back when nothing changed, so the caller can keep what it has.
std::optional<QList<FolderReading>> readChanges(const QList<FolderReading>& previous)
{
    QList<FolderReading> readings = previous;
    QList<PlayerPlace> places;
    bool changed = false;
    for (qsizetype f = 0; f < readings.size(); ++f) {
        FolderReading& reading = readings[f];
        // A folder out of reach keeps what was read of it: a share that stops answering for a
        // moment does not empty the class.
        if (!reading.problem.isEmpty() || !QDir(reading.folder).exists())
            continue;
        if (stampNow(classsettings::pathIn(reading.folder)) != reading.settingsStamp) {
            readSettings(reading);
            changed = true;
        }
        // The indexes refer to the old list of players, which stays in place until the new one is
        // complete.
        QHash<QString, qsizetype> before;
        for (qsizetype p = 0; p < reading.players.size(); ++p)
            before.insert(reading.players[p].name, p);
        const QStringList names = playerfile::listFolder(reading.folder).players;
        // A different count reveals a player who left. When one left and another came the count is
        // the same, but the new name is noticed below.
        changed = changed || names.size() != reading.players.size();
        QList<PlayerReading> players;
        players.reserve(names.size());
        for (const QString& name : names) {
            const auto found = before.constFind(name);
            if (found == before.cend()) {
                changed = true;
                // The size before the append is the index the player is about to take in the new
                // list.
                places.append({f, players.size()});
                players.append({name, reading.folder, {}, {}, {}, {}, {}, {}, {}});
                continue;
            }
            const PlayerReading& player = reading.players[*found];
            if (stampNow(QDir(reading.folder).filePath(name)) != player.fileStamp ||
                stampNow(journal::pathFor(reading.folder, name)) != player.journalStamp ||
                stampNow(mistakes::pathFor(reading.folder, name)) != player.answersStamp) {
                changed = true;
                // The old reading is still appended below, to hold the place until readPlayers
                // overwrites it.
                places.append({f, players.size()});
            }
            players.append(player);
        }
        // Must be done before readPlayers, since `places` counts in the new list.
        reading.players = std::move(players);
    }
    if (!changed)
        return std::nullopt;
    // `places` may be empty here, when only settings changed or a player left.
    readPlayers(readings, places);
    return readings;
}

ChildAnswers readAnswers(const ChildRecord& child, mistakes::Keep keep)
{
    ChildAnswers answers;
    for (const QString& source : child.sources) {
        // A source may give both answers and a problem; both are kept, so one bad file does not
        // hide what the others tell.
        mistakes::Reading read = mistakes::read(source, child.name, keep);
        answers.series += std::move(read.series);
        if (read.problem)
            answers.problems.append(read.problem->message);
    }
    // Answers from one source keep the order of their file. With several, the stable sort leaves
    // those of the same moment in the order of the sources.
    if (child.sources.size() > 1)
        std::stable_sort(
            answers.series.begin(), answers.series.end(),
            [](const auto& a, const auto& b) { return a.playedAt.isBefore(b.playedAt); });
    return answers;
}

mistakes::Summary ClassAnswers::summary() const
{
    mistakes::Tally all;
    for (const File& file : byPath)
        all.add(file.tally);
    return all.summary();
}

// Keeps one tally per answers file, so that a new call only reads the files whose stamp changed.
// The previous tallies can be empty: every file is then read.
ClassAnswers tallyAnswers(const QList<ChildRecord>& children, const Moment& from,
                          const ClassAnswers& previous)
{
    // Starting from nothing drops the files of children who are no longer in the list.
    ClassAnswers tallies{from, {}};
    QList<std::pair<QString, QString>> toRead; // folder, name
    QStringList paths;
    for (const ChildRecord& child : children) {
        for (const QString& source : child.sources) {
            const QString path = mistakes::pathFor(source, child.name);
            const Stamp stamp = stampNow(path);
            const auto known = previous.byPath.constFind(path);
            // A tally counts only the series since its own `from`, so with another start none of
            // the previous ones can serve, even for an unchanged file.
            if (previous.from == from && known != previous.byPath.cend() && known->stamp == stamp) {
                tallies.byPath.insert(path, *known);
                continue;
            }
            // The stamp asked before the reading is stored now, the tally after it. A file that
            // cannot be read keeps an empty tally under that stamp, and is tried again only once
            // the stamp changes.
            tallies.byPath.insert(path, {stamp, {}});
            toRead.append({source, child.name});
            paths.append(path);
        }
    }
    const QList<mistakes::Tally> read = QtConcurrent::blockingMapped(
        &readingPool(), toRead, [&from](const std::pair<QString, QString>& file) {
            mistakes::Tally tally;
            // A file that cannot be read counts as none: the child's own panel says why.
            const storage::Result<QByteArray> bytes = mistakes::readBytes(file.first, file.second);
            if (bytes) {
                mistakes::forEachSeries(*bytes, [&](mistakes::SeriesAnswers&& series) {
                    if (mistakes::withinPeriod(series.playedAt, from, {}))
                        tally.add(series);
                });
            }
            return tally;
        });
    // `paths` and `toRead` were filled side by side, so the same index means the same file.
    for (qsizetype i = 0; i < paths.size(); ++i)
        tallies.byPath[paths[i]].tally = read[i];
    return tallies;
}

// Merges lists that are each in order already, by taking again and again the earliest of their
// next series. The order within a source never changes, even where some of its series are undated.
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
        // Only a strictly earlier series displaces the one chosen, so equal moments go to the
        // source that comes first. With 1 and 5 March in one source and 3 March in another, the
        // turns choose the first, the second, then the first again.
        for (qsizetype s = 0; s < sources.size(); ++s) {
            if (next[s] < sources[s].size() &&
                (chosen < 0 || earlier(sources[s][next[s]], sources[chosen][next[chosen]])))
                chosen = s;
        }
        // All the sources are used up, or there were none.
        if (chosen < 0)
            return merged;
        merged.append(sources[chosen][next[chosen]++]);
    }
}

QStringList classNames(const QList<FolderReading>& folders)
{
    QStringList names;
    for (const FolderReading& folder : folders) {
        const QString name = classsettings::classNameOf(folder.settings, folder.folder);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Joins the players of all the folders by name: the same name in two folders makes one child with
// two sources. The first loop gathers what each folder knows; the second merges the series and
// words the problems, once the number of sources is known.
QList<ChildRecord> mergeByChild(const QList<FolderReading>& folders)
{
    QList<ChildRecord> children;
    // Both lists run parallel to `children`, and `indexOf` gives the common index, so a new child
    // must be added to all three at once.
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
            // The highest level read in any folder counts. The smallest int stands for no level
            // yet, so the first one read wins; a child whose level nobody could read keeps none.
            if (player.level)
                child.level =
                    std::max(child.level.value_or(std::numeric_limits<int>::min()), *player.level);
            seriesBySource[*found].append(player.series);
            // Appended even when empty, so that the problem at s belongs to the source at s.
            problemsBySource[*found].append(player.problem);
            if (!player.journalProblem.isEmpty())
                child.remarks.append(player.journalProblem);
            if (const classsettings::Adaptations adaptations =
                    folder.settings.adaptationsOf(player.name);
                !adaptations.isUsual())
                child.adaptedIn.append({player.folder, adaptations});
            const QString className = classsettings::classNameOf(folder.settings, folder.folder);
            if (!child.classNames.contains(className))
                child.classNames.append(className);
        }
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        ChildRecord& child = children[i];
        child.series = mergeSeries(seriesBySource[i]);
        // With several sources, each reason says which folder it comes from.
        for (qsizetype s = 0; s < child.sources.size(); ++s) {
            const QString& problem = problemsBySource[i][s];
            if (!problem.isEmpty())
                child.problems.append(
                    child.sources.size() == 1 ? problem : child.sources[s] + u" : "_s + problem);
        }
    }

    const FrenchOrder french;
    // Sorting comes last: it breaks the match between `children` and the lists and indexes above.
    std::sort(children.begin(), children.end(),
              [&french](const auto& a, const auto& b) { return french(a.name, b.name); });
    return children;
}

// Only full series count, and none gives no value. The best starts from a real score instead of 0,
// so a single full series of -3 points would give -3.
std::optional<int> bestPoints(const ChildRecord& child)
{
    std::optional<int> best;
    for (const SeriesResult& series : child.series) {
        if (series.isFull())
            best = std::max(best.value_or(series.points), series.points);
    }
    return best;
}

QList<int> lastPoints(const ChildRecord& child, qsizetype count)
{
    QList<int> points;
    // Walks back from the newest series and prepends, so the points come out oldest first. Series
    // that are not full are passed over without using up the count: with 3 asked, full series of
    // 4, 6, 8 and 5 points give 6, 8, 5, whatever stands between them.
    for (auto series = child.series.crbegin();
         series != child.series.crend() && points.size() < count; ++series) {
        if (series->isFull())
            points.prepend(series->points);
    }
    return points;
}

std::optional<double> meanOfLast(const ChildRecord& child, qsizetype count)
{
    const QList<int> points = lastPoints(child, count);
    // No full series gives no mean, since 0 could be taken for a score.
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
    // There is no default case, so that a compiler can warn when a new ending has no text. An
    // unknown ending gives an empty one.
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
    case SeriesEnd::GoalReached:
        return u"sans limite, %1 points"_s.arg(levels::levelUpScore);
    case SeriesEnd::Finished:
        return u"sans limite, j'ai fini"_s;
    case SeriesEnd::Unknown:
        break;
    }
    return {};
}

// The slope of the least-squares line through the points, in points per series, taking the series
// as evenly spaced whatever their dates.
double slope(const QList<int>& points)
{
    const qsizetype n = points.size();
    // A single point would make the variance 0 and the division below meaningless.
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
    // For 4, 6, 8 the means are 1 and 6, the covariance sum is 2 + 0 + 2 = 4 and the variance sum
    // 1 + 0 + 1 = 2: a gain of 2 points per series. Neither sum is divided by n, which would
    // cancel out.
    return covariance / variance;
}

} // namespace classrecords
