// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/moment.h"
#include "core/storage/failure.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

// What each child misreads: every wrong answer of a series (the number asked, what was typed,
// the ruler shown, when in the series) and how long each right answer took, kept beside the
// journal so that it travels with the players' folder. Never in the player file; never holding
// up nor failing a recording.
namespace mistakes {

// The kinds of mistakes a teacher can act on, as reading a ruler makes them.
enum class Kind {
    OneTickOff,    // 43 read as 44 or 42: the ticks counted from the wrong side of the pointer
    WrongLabel,    // 43 read as 48 or 38: counted from the wrong labelled tick
    SwappedDigits, // 43 written 34: tens and units swapped
    TenOff,        // 43 read as 33 or 53, 7 as 17: a ten missed or added
    Other,
};
constexpr int kindCount = 5;

// The kind of a wrong answer `typed` to the number `asked`.
Kind kindOf(int asked, int typed);
// In French, for a teacher: "une graduation d'écart", ...
QString kindName(Kind kind);

struct WrongAnswer {
    int rulerStart = 0; // the ruler shown: the number of its first tick
    int asked = 0;
    int typed = 0;
    int second = 0; // of the series when it was confirmed
};

// One series' answers.
struct SeriesAnswers {
    Moment playedAt; // the series' own date, as its journal line has it
    int level = 0;
    QList<WrongAnswer> wrong;
    QList<int> rightTenths; // how long each right answer took, in tenths of a second

    bool isEmpty() const { return wrong.isEmpty() && rightTenths.isEmpty(); }
};

// players/.journal/erreurs/NAME.csv
QString pathFor(const QString& playersFolder, const QString& name);

// Far beyond years of daily play once old series are let go: a file that would pass it keeps its
// newest half.
constexpr qint64 maxFileBytes = 512 * 1024;

// The lines of one series: one per wrong answer, then the times of the right ones, which end it.
QByteArray lines(const SeriesAnswers& answers);

// Appends a series' answers under the player's recording lock, as the journal's lines are, a
// torn last line ended first; a file grown past maxFileBytes is rewritten with its newest half.
// Nothing on success, otherwise why not; it never waits long.
std::optional<storage::Failure> append(const QString& playersFolder, const QString& name,
                                       const SeriesAnswers& answers);

// What a reading keeps of each series: everything, or its wrong answers alone, without the
// series that have none.
enum class Keep { Everything, WrongAnswers };

// Calls `take` with each series of a file's bytes, oldest first: what can be read of them. The
// lines are read in place, and a date once for all the lines of its series.
void forEachSeries(QByteArrayView bytes, const std::function<void(SeriesAnswers&&)>& take,
                   Keep keep = Keep::Everything);
// The same, kept in a list.
QList<SeriesAnswers> parse(QByteArrayView bytes, Keep keep = Keep::Everything);

// What a child's (or a class's) answers of a period say.
struct Summary {
    int wrong = 0;
    int right = 0;
    std::array<int, kindCount> byKind = {};
    // The numbers asked that were misread, most often first (then the smaller number), with how
    // often; at most `mostMisreadShown`.
    QList<std::pair<int, int>> mostMisread;
    // The latest mistake of each kind, to show as the child saw it.
    std::array<std::optional<WrongAnswer>, kindCount> example = {};

    // The kind of most mistakes, the more telling kind first where counts tie; nothing without a
    // mistake.
    std::optional<Kind> dominant() const;
    // The dominant kind when it is one of the usual ways of misreading a scale: nothing when
    // Kind::Other leads, which gathers the mistakes that fit none of them.
    std::optional<Kind> usualDominant() const;
    // The share of `kind` among the mistakes, from 0 to 1.
    double share(Kind kind) const;
};
constexpr qsizetype mostMisreadShown = 5;

// True when a series played `at` falls from `from` to `to` (either may be none: no bound).
bool withinPeriod(const Moment& at, const Moment& from, const Moment& to);

// What answers add up to before they are sorted and cut to a Summary: the tallies of each
// child's answers add up to the class's, which is then read again only where a file changed.
struct Tally {
    int wrong = 0;
    int right = 0;
    std::array<int, kindCount> byKind = {};
    QHash<int, int> misread; // how often each number asked was misread
    struct Example {
        Moment playedAt;
        WrongAnswer answer;
    };
    std::array<std::optional<Example>, kindCount> latest = {};

    void add(const SeriesAnswers& series);
    void add(const Tally& other);
    Summary summary() const;
};

// The answers of the series played from `from` to `to` (either may be none: no bound).
Summary summarize(const QList<SeriesAnswers>& series, const Moment& from = {},
                  const Moment& to = {});

// For the parents, in plain French: what kind of mistake the child makes most, or that there is
// none to tell. `name` is the child's.
QString dominantSentence(const Summary& summary, const QString& name);

// The bytes of the child's answers file; a missing file is empty. Never waits on a FIFO, never
// reads more than maxFileBytes.
storage::Result<QByteArray> readBytes(const QString& playersFolder, const QString& name);

struct Reading {
    QList<SeriesAnswers> series;
    std::optional<storage::Failure> problem; // why the file could not be read wholly
};
// The child's answers, as readBytes() reads them.
Reading read(const QString& playersFolder, const QString& name, Keep keep = Keep::Everything);

} // namespace mistakes
