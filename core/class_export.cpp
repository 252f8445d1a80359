// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_export.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace classexport {

QByteArray classCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect)
{
    QByteArray bytes = csv::exportStart(dialect);
    bytes += csv::exportRecord({u"élève"_s, u"série"_s, u"date"_s, u"niveau"_s,
                                u"premier nombre"_s, u"dernier nombre"_s, u"points"_s},
                               dialect);
    // A school exports a million rows: the export is sized once for the longest rows it can
    // have, each name is made harmless once per child, and the rows are written in place.
    const char separator = csv::separator(dialect);
    constexpr qsizetype cellsAfterName = 6;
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
            *at++ = '\r';
            *at++ = '\n';
        }
    }
    bytes.truncate(at - bytes.constData());
    return bytes;
}

QByteArray mistakesCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect)
{
    QByteArray bytes = csv::exportStart(dialect);
    bytes += csv::exportRecord({u"élève"_s, u"date"_s, u"niveau"_s, u"nombre demandé"_s,
                                u"réponse"_s, u"genre d'erreur"_s},
                               dialect);
    for (const classrecords::ChildRecord& child : children) {
        for (const mistakes::SeriesAnswers& series : child.answers) {
            for (const mistakes::WrongAnswer& wrong : series.wrong) {
                bytes += csv::exportRecord(
                    {child.name, series.playedAt, qint64(series.level), qint64(wrong.asked),
                     qint64(wrong.typed), mistakes::kindName(mistakes::kindOf(wrong.asked, wrong.typed))},
                    dialect);
            }
        }
    }
    return bytes;
}

} // namespace classexport
