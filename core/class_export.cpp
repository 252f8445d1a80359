// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_export.h"

using namespace Qt::StringLiterals;

namespace classexport {

QByteArray classCsv(const QList<classrecords::ChildRecord>& children, csv::Dialect dialect)
{
    QByteArray bytes = csv::exportStart(dialect);
    bytes += csv::exportRecord({u"élève"_s, u"série"_s, u"date"_s, u"niveau"_s,
                                u"premier nombre"_s, u"dernier nombre"_s, u"points"_s},
                               dialect);
    for (const classrecords::ChildRecord& child : children) {
        for (qsizetype i = 0; i < child.series.size(); ++i) {
            const SeriesResult& series = child.series[i];
            bytes += csv::exportRecord({child.name, qint64(i + 1), series.playedAt,
                                        qint64(series.level), qint64(series.first),
                                        qint64(series.last), qint64(series.points)},
                                       dialect);
        }
    }
    return bytes;
}

} // namespace classexport
