// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <limits>

// A moment as the clock of a classroom machine read it: the instant, to the second, and that
// clock's offset from UTC, so that the child's own clock time is known wherever it is read. A
// school's shared folder holds a million of them: sixteen bytes each, never on the heap, where a
// QDateTime with an offset takes an allocation of its own.
class Moment {
public:
    // No moment: a series whose date is not known.
    Moment() = default;
    Moment(qint64 secondsSinceEpoch, int offsetFromUtc);
    // Milliseconds are dropped; an invalid QDateTime gives no moment.
    static Moment fromDateTime(const QDateTime& moment);
    static Moment now();

    bool isValid() const { return seconds != none; }
    qint64 toSecsSinceEpoch() const { return seconds; }
    int offsetFromUtc() const { return offset; }
    // With its offset; invalid for no moment.
    QDateTime toDateTime() const;

    // "2026-03-14T10:23:45+01:00", always with a numeric offset; nothing for no moment.
    QByteArray iso() const;
    // The same written at `at`, which has room for maxTextLength characters; returns the end.
    static constexpr int maxTextLength = 25;
    char* writeIso(char* at) const;
    // "2026-03-14 10:23:45", the child's own clock time, as spreadsheets read a date; nothing for
    // no moment. Returns the end.
    char* writeClockTime(char* at) const;
    // The moment of an ISO 8601 date and time, or no moment. Tikomar's own shape is read by
    // hand, many times faster than the general reader that takes the others.
    static Moment fromIso(QByteArrayView text);

    // The same instant read by the same clock.
    bool operator==(const Moment&) const = default;
    // Earlier instant first, whatever the clocks; no moment before any.
    bool isBefore(const Moment& other) const { return seconds < other.seconds; }

private:
    static constexpr qint64 none = std::numeric_limits<qint64>::min();
    qint64 seconds = none;
    int offset = 0;
};
