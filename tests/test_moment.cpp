// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Moments as journals write and read them, and as exports write them: the same instant and the
// same clock time as Qt's own date arithmetic gives, across leap days, offsets and centuries.

#include "core/rules/moment.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Holds Moment against Qt's QDateTime, first on chosen texts, valid and not, then on one moment a
// day over four centuries, and last on the order of moments. The chosen texts go through parsing,
// writing back and the clock time, and the valid ones are then compared with Qt's reading. The
// tests share no state.
class TestMoment : public QObject {
    Q_OBJECT

private slots:
    void isoTextReadsBackAsQtReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text");
        // What iso() must give back, which is not always the text read.
        QTest::addColumn<QByteArray>("written"); // empty: no moment
        QTest::addColumn<QByteArray>("clockTime");

        QTest::newRow("winter in Paris")
            << QByteArray("2026-01-14T10:23:45+01:00") << QByteArray("2026-01-14T10:23:45+01:00")
            << QByteArray("2026-01-14 10:23:45");
        // In UTC this is already 03:29:59 on 15 March; the clock time must keep the day of its own
        // offset.
        QTest::newRow("half-hour offset west, just before midnight")
            << QByteArray("2026-03-14T23:59:59-03:30") << QByteArray("2026-03-14T23:59:59-03:30")
            << QByteArray("2026-03-14 23:59:59");
        QTest::newRow("leap day") << QByteArray("2024-02-29T12:00:00+00:00")
                                  << QByteArray("2024-02-29T12:00:00+00:00")
                                  << QByteArray("2024-02-29 12:00:00");
        // A century year is a leap year when 400 divides it. In UTC the instant still falls on 28
        // February.
        QTest::newRow("2000 was a leap year")
            << QByteArray("2000-02-29T00:00:00+14:00") << QByteArray("2000-02-29T00:00:00+14:00")
            << QByteArray("2000-02-29 00:00:00");
        // The clock shows 1969, but the instant is second 0 of the epoch: a valid moment, not to
        // be taken for the absence of one.
        QTest::newRow("before 1970")
            << QByteArray("1969-12-31T23:00:00-01:00") << QByteArray("1969-12-31T23:00:00-01:00")
            << QByteArray("1969-12-31 23:00:00");
        // Reading accepts more shapes than writing produces: Z comes back as +00:00.
        QTest::newRow("other ISO shapes: UTC as Z, milliseconds dropped")
            << QByteArray("2026-03-02T09:17:10.250Z") << QByteArray("2026-03-02T09:17:10+00:00")
            << QByteArray("2026-03-02 09:17:10");
        QTest::newRow("2026 is no leap year")
            << QByteArray("2026-02-29T12:00:00+00:00") << QByteArray() << QByteArray();
        // 4 divides 1900 but so does 100, and 400 does not.
        QTest::newRow("1900 was no leap year")
            << QByteArray("1900-02-29T12:00:00+00:00") << QByteArray() << QByteArray();
        // Refused, not carried over to midnight of the next day.
        QTest::newRow("hour 24") << QByteArray("2026-03-02T24:00:00+00:00") << QByteArray()
                                 << QByteArray();
        QTest::newRow("month 13") << QByteArray("2026-13-02T10:00:00+00:00") << QByteArray()
                                  << QByteArray();
        QTest::newRow("words") << QByteArray("hier") << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    }

    void isoTextReadsBackAsQtReadsIt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, clockTime);
        const Moment moment = Moment::fromIso(text);
        QCOMPARE(moment.isValid(), !written.isEmpty());
        // A moment that is not valid writes an empty text.
        QCOMPARE(moment.iso(), written);
        char buffer[Moment::maxTextLength];
        // The length comes from the end pointer returned, not from a terminating zero. Without a
        // valid moment nothing is written and the length is 0.
        QCOMPARE(QByteArray(buffer, moment.writeClockTime(buffer) - buffer), clockTime);
        // Qt's reading has nothing to be compared with when there is no moment.
        if (!moment.isValid())
            return;
        // The instant and the clock time agree with Qt's reading of the same text.
        const QDateTime qt = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
        QCOMPARE(moment.toSecsSinceEpoch(), qt.toSecsSinceEpoch());
        QCOMPARE(moment.offsetFromUtc(), qt.offsetFromUtc());
        // The first 19 characters run from the year to the seconds; the offset after them was
        // compared just above.
        QCOMPARE(moment.toDateTime().toString(Qt::ISODate).first(19),
                 qt.toString(Qt::ISODate).first(19));
        // Writing loses nothing that was kept: the milliseconds were already dropped when the text
        // was read.
        QCOMPARE(Moment::fromIso(moment.iso()), moment);
    }

    void everyDayOfFourCenturiesMatchesQt()
    {
        // One moment a day at 13:07:09, one offset after another, from 1900 to 2300.
        const int offsets[] = {0, 3600, -5 * 3600, 5 * 3600 + 1800, -9 * 3600 - 1800, 14 * 3600};
        int o = 0;
        // 400 years are one full cycle of the Gregorian calendar, 146,097 days, so each leap year
        // rule is met.
        for (QDate day(1900, 1, 1); day < QDate(2300, 1, 1); day = day.addDays(1)) {
            const int offset = offsets[o++ % 6];
            const QDateTime qt(day, QTime(13, 7, 9), Qt::OffsetFromUTC, offset);
            // The sign is written apart and the offset taken without it: -34200 seconds become
            // "-09:30".
            const QByteArray text =
                qt.toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1() + (offset < 0 ? '-' : '+') +
                QTime(0, 0).addSecs(std::abs(offset)).toString(u"HH:mm"_s).toLatin1();
            const Moment moment = Moment::fromIso(text);
            // A plain test, so that a failure names the very day and offset that went wrong.
            if (moment.toSecsSinceEpoch() != qt.toSecsSinceEpoch() || moment.iso() != text)
                QFAIL(text.constData());
        }
    }

    void noMomentComesFirst()
    {
        const Moment early = Moment::fromIso("2026-03-02T09:00:00+01:00");
        // The same clock time as the other, but 10:00 in UTC against 08:00: the instants are
        // compared, not the texts.
        const Moment late = Moment::fromIso("2026-03-02T09:00:00-01:00");
        QVERIFY(Moment().isBefore(early));
        QVERIFY(early.isBefore(late));
        QVERIFY(!late.isBefore(early));
        // The order is strict, as sorting needs: no moment comes before itself, not even a missing
        // one.
        QVERIFY(!Moment().isBefore(Moment()));
    }
};

// Dates need no graphical application, so the tests run without one.
QTEST_GUILESS_MAIN(TestMoment)
#include "test_moment.moc"
