// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_export.h"

#include "core/csv.h"

namespace classexport {

QByteArray classCsv(const QList<classrecords::ChildRecord>& children)
{
    QByteArray bytes = header;
    for (const classrecords::ChildRecord& child : children) {
        for (qsizetype i = 0; i < child.series.size(); ++i) {
            const SeriesResult& series = child.series[i];
            bytes +=
                csv::record({child.name, QString::number(i + 1), csv::isoDateTime(series.playedAt),
                             QString::number(series.level), QString::number(series.first),
                             QString::number(series.last), QString::number(series.points)});
        }
    }
    return bytes;
}

} // namespace classexport
