// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/class_export.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace classexport {

QByteArray classCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect)
{
    QByteArray bytes = csv::exportStart(dialect);
    bytes += csv::exportRecord({u"élève"_s, u"série"_s, u"date"_s, u"niveau"_s, u"premier nombre"_s,
                                u"dernier nombre"_s, u"points"_s, u"fin"_s, u"durée (s)"_s},
                               dialect);
    // A school exports a million rows: the export is sized once for the longest rows it can
    // have, each name and each way of ending is made a cell once, and the rows are written in
    // place.
    const char separator = csv::separator(dialect);
    constexpr std::array ends = {SeriesEnd::Unknown,     SeriesEnd::Full,
                                 SeriesEnd::PreviousLevel, SeriesEnd::NextLevel,
                                 SeriesEnd::ChangePlayer,  SeriesEnd::Leaving,
                                 SeriesEnd::GoalReached,   SeriesEnd::Finished};
    std::array<QByteArray, ends.size()> endCells;
    for (const SeriesEnd end : ends) {
        QByteArray& cell = endCells.at(size_t(end));
        cell = csv::exportText(classrecords::endText(end), dialect);
        Q_ASSERT(cell.size() <= Moment::maxTextLength); // within the room sized for each cell
    }
    constexpr qsizetype cellsAfterName = 8;
    constexpr qsizetype longestRowAfterName = cellsAfterName * (Moment::maxTextLength + 1) + 2;
    QList<QByteArray> names;
    qsizetype size = bytes.size();
    for (const classrecords::ChildRecord& child : children) {
        names.append(csv::exportText(child.name, dialect));
        size += child.series.size() * (names.last().size() + longestRowAfterName);
    }
    const qsizetype headerSize = bytes.size();
    bytes.resize(size);
    char* at = bytes.data() + headerSize;
    for (qsizetype c = 0; c < children.size(); ++c) {
        const classrecords::ChildRecord& child = children[c];
        const QByteArray& name = names[c];
        for (qsizetype i = 0; i < child.series.size(); ++i) {
            const SeriesResult& series = child.series[i];
            at = std::copy(name.begin(), name.end(), at);
            *at++ = separator;
            at = csv::writeExportNumber(at, i + 1);
            *at++ = separator;
            at = csv::writeExportMoment(at, series.playedAt, dialect);
            for (const int number : {series.level, series.first, series.last, series.points}) {
                *at++ = separator;
                at = csv::writeExportNumber(at, number);
            }
            *at++ = separator;
            const QByteArray& end = endCells.at(size_t(series.ending));
            at = std::copy(end.begin(), end.end(), at);
            *at++ = separator;
            // A journal that does not say how the series ended does not say how long it lasted.
            if (series.ending != SeriesEnd::Unknown)
                at = csv::writeExportNumber(at, series.seconds);
            *at++ = '\r';
            *at++ = '\n';
        }
    }
    bytes.truncate(at - bytes.constData());
    return bytes;
}

bool writeMistakesCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect,
                      QIODevice& out,
                      const std::function<void(const QString& name, const QString& remark)>& remark)
{
    QByteArray bytes = csv::exportStart(dialect);
    bytes += csv::exportRecord({u"élève"_s, u"date"_s, u"niveau"_s, u"nombre demandé"_s,
                                u"réponse"_s, u"genre d'erreur"_s},
                               dialect);
    const char separator = csv::separator(dialect);
    std::array<QByteArray, mistakes::kindCount> kindCells;
    for (int k = 0; k < mistakes::kindCount; ++k)
        kindCells.at(size_t(k)) = csv::exportText(mistakes::kindName(mistakes::Kind(k)), dialect);
    for (const classrecords::ChildRecord& child : children) {
        const classrecords::ChildAnswers answers =
            classrecords::readAnswers(child, mistakes::Keep::WrongAnswers);
        for (const QString& problem : answers.problems)
            remark(child.name, problem);
        const QByteArray name = csv::exportText(child.name, dialect);
        for (const mistakes::SeriesAnswers& series : answers.series) {
            // The cells a series' rows share, made once: the name, the date and the level.
            char shared[Moment::maxTextLength * 2 + 2];
            char* sharedEnd = csv::writeExportMoment(shared, series.playedAt, dialect);
            *sharedEnd++ = separator;
            sharedEnd = csv::writeExportNumber(sharedEnd, series.level);
            for (const mistakes::WrongAnswer& wrong : series.wrong) {
                bytes += name;
                bytes += separator;
                bytes.append(shared, sharedEnd - shared);
                char numbers[Moment::maxTextLength * 2 + 3];
                char* at = numbers;
                for (const int number : {wrong.asked, wrong.typed}) {
                    *at++ = separator;
                    at = csv::writeExportNumber(at, number);
                }
                *at++ = separator;
                bytes.append(numbers, at - numbers);
                bytes += kindCells.at(size_t(mistakes::kindOf(wrong.asked, wrong.typed)));
                bytes += "\r\n";
            }
        }
        // Written child by child: the bytes of one child at most wait in memory.
        if (out.write(bytes) != bytes.size())
            return false;
        bytes.resize(0); // its room is kept for the next child
    }
    return out.write(bytes) == bytes.size();
}

} // namespace classexport
