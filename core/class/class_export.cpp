// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/class_export.h"

#include "core/class/export_rows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace classexport {

QList<Column> seriesColumns()
{
    return {{u"élève"_s, CellKind::Name},
            {u"série"_s, CellKind::Number},
            {u"date"_s, CellKind::Moment},
            {u"niveau"_s, CellKind::Number},
            {u"premier nombre"_s, CellKind::Number},
            {u"dernier nombre"_s, CellKind::Number},
            {u"points"_s, CellKind::Number},
            {u"fin"_s, CellKind::Word},
            {u"durée (s)"_s, CellKind::Number}};
}

QStringList seriesWords()
{
    QStringList words;
    for (const SeriesEnd end : {SeriesEnd::Unknown, SeriesEnd::Full, SeriesEnd::PreviousLevel,
                                SeriesEnd::NextLevel, SeriesEnd::ChangePlayer, SeriesEnd::Leaving,
                                SeriesEnd::GoalReached, SeriesEnd::Finished}) {
        Q_ASSERT(qsizetype(end) == words.size());
        words.append(classrecords::endText(end));
    }
    return words;
}

QList<Column> mistakeColumns()
{
    return {{u"élève"_s, CellKind::Name},     {u"date"_s, CellKind::Moment},
            {u"niveau"_s, CellKind::Number},  {u"nombre demandé"_s, CellKind::Number},
            {u"réponse"_s, CellKind::Number}, {u"genre d'erreur"_s, CellKind::Word}};
}

QStringList mistakeWords()
{
    QStringList words;
    for (int k = 0; k < mistakes::kindCount; ++k)
        words.append(mistakes::kindName(mistakes::Kind(k)));
    return words;
}

namespace {

// The rows as CSV, written in place: each name and each fixed word is made a cell once, and
// room is made for a row's longest cells before it is written, never one character at a time.
class CsvCells {
public:
    CsvCells(const QList<classrecords::ChildRecord>& children, const QList<Column>& columns,
             const QStringList& words, csv::Dialect dialect)
        : dialect(dialect), separator(csv::separator(dialect))
    {
        QList<csv::Cell> titles;
        for (const Column& column : columns)
            titles.append(column.title);
        bytes = csv::exportStart(dialect) + csv::exportRecord(titles, dialect);
        at = bytes.data() + bytes.size();
        qsizetype longestWord = 0;
        for (const QString& word : words) {
            wordCells.append(csv::exportText(word, dialect));
            longestWord = std::max(longestWord, wordCells.last().size());
        }
        for (const classrecords::ChildRecord& child : children)
            names.append(csv::exportText(child.name, dialect));
        // Numbers and moments take at most Moment::maxTextLength characters; each cell is
        // followed by its separator, the last by CR LF.
        roomAfterName =
            (columns.size() - 1) * (std::max<qsizetype>(Moment::maxTextLength, longestWord) + 1) +
            2;
    }

    // Room for the rows of `children`, `rowsOf` each, made at once.
    void makeRoom(const QList<classrecords::ChildRecord>& children,
                  const std::function<qsizetype(const classrecords::ChildRecord&)>& rowsOf)
    {
        qsizetype room = 0;
        for (qsizetype c = 0; c < children.size(); ++c)
            room += rowsOf(children[c]) * rowRoom(c);
        grow(room);
    }

    void name(qsizetype child)
    {
        if (bytes.constData() + bytes.size() - at < rowRoom(child))
            grow(std::max(qsizetype(at - bytes.constData()), rowRoom(child)));
        at = std::copy(names[child].begin(), names[child].end(), at);
        *at++ = separator;
    }
    void number(qint64 number)
    {
        at = csv::writeExportNumber(at, number);
        *at++ = separator;
    }
    void moment(const Moment& moment)
    {
        at = csv::writeExportMoment(at, moment, dialect);
        *at++ = separator;
    }
    void word(qsizetype word)
    {
        at = std::copy(wordCells[word].begin(), wordCells[word].end(), at);
        *at++ = separator;
    }
    void empty() { *at++ = separator; }
    void endRow()
    {
        at[-1] = '\r';
        *at++ = '\n';
    }

    // The bytes written since the start or the last restart().
    QByteArrayView written() const { return {bytes.constData(), at - bytes.constData()}; }
    // The next rows are written over the room of the last ones.
    void restart() { at = bytes.data(); }
    QByteArray take()
    {
        bytes.truncate(at - bytes.constData());
        return std::move(bytes);
    }

private:
    qsizetype rowRoom(qsizetype child) const { return names[child].size() + roomAfterName; }
    // `room` more bytes after what is written.
    void grow(qsizetype room)
    {
        const qsizetype done = at - bytes.constData();
        bytes.resize(done + room);
        at = bytes.data() + done;
    }

    csv::Dialect dialect;
    char separator;
    QList<QByteArray> names;
    QList<QByteArray> wordCells;
    qsizetype roomAfterName = 0;
    QByteArray bytes;
    char* at = nullptr; // where the next cell goes
};

} // namespace

QByteArray classCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect)
{
    CsvCells cells(children, seriesColumns(), seriesWords(), dialect);
    // A school exports a million rows: the export is sized once for the longest rows it can have.
    cells.makeRoom(children,
                   [](const classrecords::ChildRecord& child) { return child.series.size(); });
    writeSeriesRows(children, cells);
    return cells.take();
}

bool writeMistakesCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect,
                      QIODevice& out,
                      const std::function<void(const QString& name, const QString& remark)>& remark)
{
    // Written child by child: the rows of one child at most wait in memory.
    struct ChildByChild : CsvCells {
        using CsvCells::CsvCells;
        QIODevice* out = nullptr;
        bool childDone()
        {
            const QByteArrayView rows = written();
            const bool whole = out->write(rows.data(), rows.size()) == rows.size();
            restart();
            return whole;
        }
    } cells(children, mistakeColumns(), mistakeWords(), dialect);
    cells.out = &out;
    return writeMistakeRows(children, cells, remark) && cells.childDone();
}

} // namespace classexport
