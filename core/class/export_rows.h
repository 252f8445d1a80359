// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the class exports, whatever form they are written in (CSV, a spreadsheet file):
// their columns, in order, and what each row holds. A form is a writer of cells handed to the
// walks below, which are templates so that an export of a million rows pays no call per cell.
//
// A writer of cells writes the row's cells left to right with
//   name(qsizetype child)    the name of children[child]; every row starts with it
//   number(qint64)           a whole number
//   moment(const Moment&)    a date and time in the child's clock, an empty cell for no moment
//   word(qsizetype word)     one of the export's fixed words (seriesWords(), mistakeWords())
//   empty()                  an empty cell
// and ends each row with endRow().

#include "core/class/class_records.h"
#include "core/storage/mistakes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace classexport {

// What a column holds, for a form that writes each kind its own way.
enum class CellKind {
    Name,   // the child's name: text that anyone who can write to the share may choose
    Number, // a whole number
    Moment, // a date and time
    Word,   // one of the export's fixed words, or empty
};

struct Column {
    QString title;
    CellKind kind;
};

// "élève, série, date, niveau, premier nombre, dernier nombre, points, fin, durée (s)".
QList<Column> seriesColumns();
// How a series ended, in French, by the value of its SeriesEnd.
QStringList seriesWords();

// "élève, date, niveau, nombre demandé, réponse, genre d'erreur".
QList<Column> mistakeColumns();
// The kinds of mistakes, in French, by the value of their mistakes::Kind.
QStringList mistakeWords();

// For each child in the given order, each series in order, numbered from 1. A journal that
// does not say how the series ended does not say how long it lasted: both cells stay empty.
template <typename Cells>
void writeSeriesRows(const QList<classrecords::ChildRecord>& children, Cells& cells)
{
    for (qsizetype c = 0; c < children.size(); ++c) {
        const QList<SeriesResult>& series = children[c].series;
        for (qsizetype i = 0; i < series.size(); ++i) {
            const SeriesResult& s = series[i];
            cells.name(c);
            cells.number(i + 1);
            cells.moment(s.playedAt);
            for (const int number : {s.level, s.first, s.last, s.points})
                cells.number(number);
            cells.word(qsizetype(s.ending));
            if (s.ending != SeriesEnd::Unknown)
                cells.number(s.seconds);
            else
                cells.empty();
            cells.endRow();
        }
    }
}

// Every wrong answer, child by child in the given order, oldest first. Each child's answers are
// read when their turn comes, `remark` is told with the child's name why they could not be read
// wholly, and then cells.childDone() is called: false stops the walk and gives false. A
// school's answers never stand in memory at once.
template <typename Cells>
bool writeMistakeRows(const QList<classrecords::ChildRecord>& children, Cells& cells,
                      const std::function<void(const QString& name, const QString& remark)>& remark)
{
    for (qsizetype c = 0; c < children.size(); ++c) {
        const classrecords::ChildAnswers answers =
            classrecords::readAnswers(children[c], mistakes::Keep::WrongAnswers);
        for (const QString& problem : answers.problems)
            remark(children[c].name, problem);
        for (const mistakes::SeriesAnswers& series : answers.series) {
            for (const mistakes::WrongAnswer& wrong : series.wrong) {
                cells.name(c);
                cells.moment(series.playedAt);
                for (const int number : {series.level, wrong.asked, wrong.typed})
                    cells.number(number);
                cells.word(qsizetype(mistakes::kindOf(wrong.asked, wrong.typed)));
                cells.endRow();
            }
        }
        if (!cells.childDone())
            return false;
    }
    return true;
}

} // namespace classexport
