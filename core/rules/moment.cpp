// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/moment.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, counting in eras of 400
// years that start on 1 March, so that the leap day ends its year.
qint64 daysSinceEpoch(int year, int month, int day)
{
    constexpr int daysPerEra = 146097;
    constexpr int epochFromEraStart = 719468; // 0000-03-01 to 1970-01-01
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * daysPerEra + dayOfEra - epochFromEraStart;
}

// The two digits at `at`.
int twoDigits(const char* text, int at)
{
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Writes `value` in `count` digits at `at`; returns the next position.
char* writeDigits(char* at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    return at + count;
}

// The clock time of the moment: date, then hours, minutes and seconds, with `between` between
// them, written at `at`; returns the next position. A million of them are written by an export:
// digits go to a buffer, never one character at a time to the text.
char* writeDateAndTime(char* at, qint64 clockSeconds, char between)
{
    const qint64 days = clockSeconds >= 0 ? clockSeconds / secondsPerDay
                                          : -((-clockSeconds + secondsPerDay - 1) / secondsPerDay);
    const int ofDay = int(clockSeconds - days * secondsPerDay);
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    at = writeDigits(at, int(date.year()), 4);
    *at++ = '-';
    at = writeDigits(at, int(unsigned(date.month())), 2);
    *at++ = '-';
    at = writeDigits(at, int(unsigned(date.day())), 2);
    *at++ = between;
    at = writeDigits(at, ofDay / 3600, 2);
    *at++ = ':';
    at = writeDigits(at, ofDay / 60 % 60, 2);
    *at++ = ':';
    return writeDigits(at, ofDay % 60, 2);
}

} // namespace

Moment::Moment(qint64 secondsSinceEpoch, int offsetFromUtc)
    : seconds(secondsSinceEpoch), offset(offsetFromUtc)
{
}

Moment Moment::fromDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    return {moment.toSecsSinceEpoch(), moment.offsetFromUtc()};
}

Moment Moment::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

QDateTime Moment::toDateTime() const
{
    if (!isValid())
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, offset);
}

char* Moment::writeIso(char* at) const
{
    if (!isValid())
        return at;
    at = writeDateAndTime(at, seconds + offset, 'T');
    const int minutes = std::abs(offset) / 60;
    *at++ = offset < 0 ? '-' : '+';
    at = writeDigits(at, minutes / 60, 2);
    *at++ = ':';
    return writeDigits(at, minutes % 60, 2);
}

QByteArray Moment::iso() const
{
    char text[maxTextLength];
    return QByteArray(text, writeIso(text) - text);
}

char* Moment::writeClockTime(char* at) const
{
    return isValid() ? writeDateAndTime(at, seconds + offset, ' ') : at;
}

Moment Moment::fromIso(QByteArrayView text)
{
    // "2026-03-14T10:23:45+01:00", as Tikomar writes it.
    static constexpr char shape[] = "0000-00-00T00:00:00+00:00";
    constexpr qsizetype shapeLength = sizeof shape - 1;
    const char* const c = text.data();
    bool ownShape = text.size() == shapeLength;
    for (qsizetype i = 0; ownShape && i < shapeLength; ++i) {
        ownShape = shape[i] == '0'   ? c[i] >= '0' && c[i] <= '9'
                   : shape[i] == '+' ? c[i] == '+' || c[i] == '-'
                                     : c[i] == shape[i];
    }
    if (!ownShape)
        return fromDateTime(QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate));

    const int year = twoDigits(c, 0) * 100 + twoDigits(c, 2), month = twoDigits(c, 5),
              day = twoDigits(c, 8), hour = twoDigits(c, 11), minute = twoDigits(c, 14),
              second = twoDigits(c, 17);
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 59)
        return {};
    const int offset = (c[19] == '-' ? -60 : 60) * (twoDigits(c, 20) * 60 + twoDigits(c, 23));
    return {daysSinceEpoch(year, month, day) * secondsPerDay + hour * 3600 + minute * 60 + second -
                offset,
            offset};
}
