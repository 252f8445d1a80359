// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/series_result.h"
#include "core/storage/class_settings.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"
#include "core/storage/player_file.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the class view knows of each child, read from one or several players' folders and
// followed as they change; never written.
namespace classrecords {

// The version of a file as it was read: it is read again only when this changes. Nothing when
// there was no file.
using Stamp = std::optional<playerfile::FileStamp>;

// One player file as read from one folder, with the stamps of the files it was read from.
struct PlayerReading {
    QString name;
    QString folder;
    std::optional<int> level;   // line 2, when it is a decimal integer
    QList<SeriesResult> series; // the result lines in file order, dated where the journal agrees
    QString problem;            // why the file or its level line could not be read
    QString journalProblem;     // why the journal could not be read wholly
    Stamp fileStamp;
    Stamp journalStamp;
    // The answers are read only where they are shown: their stamp alone tells they changed.
    Stamp answersStamp;
};

// One players' folder: its player files and the class's settings, or why it could not be listed.
struct FolderReading {
    QString folder;
    QList<PlayerReading> players;
    QString problem;
    classsettings::Settings settings;
    QString settingsProblem; // why its settings file could not be read wholly
    Stamp settingsStamp;
};

// One child, merged by name across the folders.
struct ChildRecord {
    QString name;
    QStringList sources;        // the folders holding a file of that name, in the order given
    std::optional<int> level;   // the highest level read from those files
    QList<SeriesResult> series; // every series of every source, see mergeSeries()
    QStringList problems;       // one per file that could not be read wholly
    QStringList remarks;        // one per journal that could not be read wholly
    // The sources whose class settings adapt the child's series, with how.
    QList<std::pair<QString, classsettings::Adaptations>> adaptedIn;
    QStringList classNames; // the class's name in its sources' settings, each once
};

// A result line of a player file and the line it stands on, counted from 1.
struct NumberedSeries {
    SeriesResult series;
    int line = 0;
};

// Dates `series` from `journal`, and tells how each series ended and how long it lasted. A journal
// line that names its line of the player file dates the
// series there when the results agree, the latest such line winning. Lines of earlier versions,
// which named none, date the series before the first one dated so: the longest run of them that
// ends those lines and matches the last of those series one for one. Any other series stays
// undated: a date is never guessed.
void dateFromJournal(QList<NumberedSeries>& series, const QList<journal::Entry>& journal);

// One player file of `folder`, with its journal. Never throws: a problem is told in `problem`.
PlayerReading readPlayer(const QString& folder, const QString& name);

// The class's name in each folder's settings, or the folder's name, each once.
QStringList classNames(const QList<FolderReading>& folders);

// Every player of every folder by name, with the class's settings; no player's file is read.
QList<FolderReading> listFolders(const QStringList& folders);
// Every player of every folder, the files read in parallel.
QList<FolderReading> readFolders(const QStringList& folders);

// The same folders as they are now, each file's stamp asked of its server: the players whose
// files changed, or who came, are read again; the others are kept as `previous` has them. Nothing
// when nothing changed.
std::optional<QList<FolderReading>> readChanges(const QList<FolderReading>& previous);

// What a child answered, every source's series oldest first, and why a source's answers could
// not be read wholly.
struct ChildAnswers {
    QList<mistakes::SeriesAnswers> series;
    QStringList problems;
};
ChildAnswers readAnswers(const ChildRecord& child,
                         mistakes::Keep keep = mistakes::Keep::Everything);

// The class's answers over a period, one tally per answers file, so that following the folders
// reads again only the files that changed.
struct ClassAnswers {
    Moment from; // the period's start; none: since the first series
    struct File {
        Stamp stamp;
        mistakes::Tally tally;
    };
    QHash<QString, File> byPath;

    mistakes::Summary summary() const;
};
// The answers of `children` from `from` on, read again where `previous` (of the same period) has
// another stamp or no tally.
ClassAnswers tallyAnswers(const QList<ChildRecord>& children, const Moment& from,
                          const ClassAnswers& previous = {});

// Each source's series in its own order, and between sources the earlier date first; an undated
// series goes before dated ones, as series without a date were played before the journal began.
QList<SeriesResult> mergeSeries(const QList<QList<SeriesResult>>& sources);

// One record per child name, in French alphabetical order.
QList<ChildRecord> mergeByChild(const QList<FolderReading>& folders);

// The figures the class table shows. The best, the mean and the trend are those of full series
// only: a series stopped after 15 seconds says nothing of what the child can do in a whole one,
// nor does one played without a time limit. A series whose journal does not say how it ended
// counts as full.
std::optional<int> bestPoints(const ChildRecord& child);
std::optional<double> meanOfLast(const ChildRecord& child, qsizetype count);
QList<int> lastPoints(const ChildRecord& child, qsizetype count);
qsizetype interruptedCount(const ChildRecord& child);
// Points gained per series over `points`, by least squares: the sign of the trend line.
double slope(const QList<int>& points);

// How a series ended, in the teacher's words: "complète", "niveau suivant", "Tikomar fermé"…;
// empty when the journal does not say.
QString endText(SeriesEnd end);

} // namespace classrecords
