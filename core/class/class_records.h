// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/series_result.h"
#include "core/storage/class_settings.h"
#include "core/storage/journal.h"
#include "core/storage/mistakes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the class view knows of each child: read once from one or several players' folders,
// never written.
namespace classrecords {

// One player file as read from one folder.
struct PlayerReading {
    QString name;
    QString folder;
    std::optional<int> level;   // line 2, when it is a decimal integer
    QList<SeriesResult> series; // the result lines in file order, dated where the journal agrees
    QString problem;            // why the file or its level line could not be read
    QString journalProblem;     // why the journal could not be read wholly
    QList<mistakes::SeriesAnswers> answers; // what the child answered, series by series
    QString answersProblem;                 // why those answers could not be read wholly
};

// One players' folder: its player files and the class's settings, or why it could not be listed.
struct FolderReading {
    QString folder;
    QList<PlayerReading> players;
    QString problem;
    classsettings::Settings settings;
    QString settingsProblem; // why its settings file could not be read wholly
};

// One child, merged by name across the folders.
struct ChildRecord {
    QString name;
    QStringList sources;        // the folders holding a file of that name, in the order given
    std::optional<int> level;   // the highest level read from those files
    QList<SeriesResult> series; // every series of every source, see mergeSeries()
    QStringList problems;       // one per file that could not be read wholly
    QStringList remarks;        // one per journal or answers that could not be read wholly
    QList<mistakes::SeriesAnswers> answers; // every source's, oldest first
    QStringList extraTimeIn; // the sources whose class settings give the child extra time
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

// Every player of every folder, the files read in parallel.
QList<FolderReading> readFolders(const QStringList& folders);

// Each source's series in its own order, and between sources the earlier date first; an undated
// series goes before dated ones, as series without a date were played before the journal began.
QList<SeriesResult> mergeSeries(const QList<QList<SeriesResult>>& sources);

// One record per child name, in French alphabetical order.
QList<ChildRecord> mergeByChild(const QList<FolderReading>& folders);

// The figures the class table shows. The best, the mean and the trend are those of full series
// only: a series stopped after 15 seconds says nothing of what the child can do in a whole one.
// A series whose journal does not say how it ended counts as full.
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
