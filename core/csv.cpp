// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv.h"

#include <cstdlib>
#include <optional>

namespace csv {
namespace {

bool needsQuotes(const QString& field)
{
    return field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
           field.contains(u'\r');
}

// The number written by `digits` characters from `at`, or nothing if one of them is no digit.
std::optional<int> digitsAt(QStringView text, qsizetype at, qsizetype digits)
{
    int value = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QByteArray record(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        const QString& field = fields[i];
        if (needsQuotes(field))
            line += u'"' + QString(field).replace(u'"', u"\"\""_qs) + u'"';
        else
            line += field;
    }
    line += u'\n';
    return line.toUtf8();
}

QList<QStringList> parse(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool lineHasText = false;
    const auto endRecord = [&] {
        if (lineHasText) {
            fields.append(field);
            records.append(fields);
        }
        fields.clear();
        field.clear();
        lineHasText = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
            continue;
        }
        lineHasText = true;
        if (c == u',') {
            fields.append(field);
            field.clear();
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else {
            field += c;
        }
    }
    endRecord();
    return records;
}

QString isoDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss"_qs) + (offset < 0 ? u'-' : u'+') +
           u"%1:%2"_qs.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QDateTime parseIsoDateTime(QStringView text)
{
    // The journal's own shape is read by hand: a school's shared folder holds a million of
    // these, and the general parser is many times slower.
    constexpr qsizetype ownShapeLength = 25;
    if (text.size() == ownShapeLength && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':' && (text[19] == u'+' || text[19] == u'-') &&
        text[22] == u':') {
        const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2),
                   day = digitsAt(text, 8, 2), hour = digitsAt(text, 11, 2),
                   minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2),
                   offsetHours = digitsAt(text, 20, 2), offsetMinutes = digitsAt(text, 23, 2);
        if (year && month && day && hour && minute && second && offsetHours && offsetMinutes) {
            const int offset = (text[19] == u'-' ? -60 : 60) * (*offsetHours * 60 + *offsetMinutes);
            const QDate date(*year, *month, *day);
            const QTime time(*hour, *minute, *second);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::OffsetFromUTC, offset);
            return {};
        }
    }
    return QDateTime::fromString(text.toString(), Qt::ISODate);
}

} // namespace csv
