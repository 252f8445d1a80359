// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv.h"

#include "core/bidi.h"

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace csv {
namespace {

// The field, quoted when it holds the separator, a quote or a line end.
void appendField(QString& line, const QString& field, QChar separator)
{
    if (field.contains(separator) || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r'))
        line += u'"' + QString(field).replace(u'"', u"\"\""_s) + u'"';
    else
        line += field;
}

// Spreadsheets compute a cell that starts with a sign; some after blanks or invisible
// characters, some from the full-width signs of East Asian input, and a leading tab or line
// end can hide the sign from the eye.
bool spreadsheetWouldCompute(const QString& text)
{
    if (text.startsWith(u'\t') || text.startsWith(u'\r') || text.startsWith(u'\n'))
        return true;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Format)
            continue;
        return u"=+-@\uff1d\uff0b\uff0d\uff20"_s.contains(c);
    }
    return false;
}

QString harmlessText(const QString& text)
{
    const QString contained = bidi::hasDirectionalControls(text) ? bidi::isolated(text) : text;
    return spreadsheetWouldCompute(contained) ? u'\'' + contained : contained;
}

// The number written by `digits` characters from `at`, or nothing if one of them is no digit.
std::optional<int> digitsAt(QByteArrayView text, qsizetype at, qsizetype digits)
{
    int value = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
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
        appendField(line, fields[i], u',');
    }
    line += u'\n';
    return line.toUtf8();
}

QByteArray exportStart(Dialect dialect)
{
    return dialect == Dialect::FrenchSpreadsheet ? QByteArrayLiteral("\xef\xbb\xbf") : QByteArray();
}

QByteArray exportRecord(const QList<Cell>& cells, Dialect dialect)
{
    const QChar separator = dialect == Dialect::FrenchSpreadsheet ? u';' : u',';
    const auto text = [dialect](const Cell& cell) {
        if (const auto* typed = std::get_if<QString>(&cell))
            return harmlessText(*typed);
        if (const auto* number = std::get_if<qint64>(&cell))
            return QString::number(*number);
        const QDateTime& moment = std::get<QDateTime>(cell);
        if (dialect == Dialect::Standard || !moment.isValid())
            return isoDateTime(moment);
        return moment.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    };
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        appendField(line, text(cells[i]), separator);
    }
    line += u"\r\n"_s;
    return line.toUtf8();
}

void forEachRecord(QByteArrayView bytes,
                   const std::function<void(const QList<QByteArrayView>&)>& onRecord)
{
    const auto endsField = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    QList<QByteArrayView> fields;
    QList<QByteArray> unquoted; // the text of this record's quoted fields, which views point into
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        fields.clear();
        unquoted.clear();
        bool blank = true;
        for (;;) {
            if (i < n && bytes[i] == '"') {
                QByteArray text;
                for (++i; i < n; ++i) {
                    if (bytes[i] != '"')
                        text += bytes[i];
                    else if (i + 1 < n && bytes[i + 1] == '"')
                        text += bytes[++i];
                    else
                        break;
                }
                for (++i; i < n && !endsField(bytes[i]); ++i)
                    text += bytes[i];
                unquoted.append(text);
                fields.append(unquoted.last());
                blank = false;
            } else {
                const qsizetype start = i;
                while (i < n && !endsField(bytes[i]))
                    ++i;
                fields.append(bytes.sliced(start, i - start));
                blank = blank && i == start;
            }
            if (i >= n || bytes[i] != ',')
                break;
            blank = false;
            ++i;
        }
        if (i < n && bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            i += 2;
        else if (i < n)
            ++i;
        if (!blank)
            onRecord(fields);
    }
}

QString isoDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + (offset < 0 ? u'-' : u'+') +
           u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QDateTime parseIsoDateTime(QByteArrayView text)
{
    // The journal's own shape is read by hand: a school's shared folder holds a million of
    // these, and the general parser is many times slower.
    constexpr qsizetype ownShapeLength = 25;
    if (text.size() == ownShapeLength && text[4] == '-' && text[7] == '-' && text[10] == 'T' &&
        text[13] == ':' && text[16] == ':' && (text[19] == '+' || text[19] == '-') &&
        text[22] == ':') {
        const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2),
                   day = digitsAt(text, 8, 2), hour = digitsAt(text, 11, 2),
                   minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2),
                   offsetHours = digitsAt(text, 20, 2), offsetMinutes = digitsAt(text, 23, 2);
        if (year && month && day && hour && minute && second && offsetHours && offsetMinutes) {
            const int offset = (text[19] == '-' ? -60 : 60) * (*offsetHours * 60 + *offsetMinutes);
            const QDate date(*year, *month, *day);
            const QTime time(*hour, *minute, *second);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::OffsetFromUTC, offset);
            return {};
        }
    }
    return QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
}

} // namespace csv
