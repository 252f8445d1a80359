// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a message shows of a file: its path, absolute and clean, and a printable excerpt of what
// it holds, whatever bytes the file has.

#include "core/storage/bidi.h"
#include "core/storage/player_file.h"
#include "core/storage/shown.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

class ShownTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each excerpt is compared with its printable text, isolated: only what could not be read
    // changes.
    void excerpt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("printable");
        QTest::newRow("plain") << QByteArray("abc 12") << u"abc 12"_s;
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("French") << QByteArray("Niveau \xc3\xa9lev\xc3\xa9") << u"Niveau élevé"_s;
        QTest::newRow("NUL and tab") << QByteArray("1\0002\t3", 5) << u"1␀2␉3"_s;
        QTest::newRow("escape and delete") << QByteArray("\x1b[2J\x7f") << u"␛[2J␡"_s;
        QTest::newRow("carriage return") << QByteArray("12\r") << u"12␍"_s;
        // Bytes that are not UTF-8 are read as Latin-1, as Tikomar reads older files: the C1
        // controls among them cannot be shown.
        QTest::newRow("not UTF-8") << QByteArray("\x89PNG\x81\xe9") << u"�PNG�é"_s;
        QTest::newRow("noncharacter") << QByteArray("a\xef\xbf\xbf"
                                                    "b")
                                      << u"a�b"_s;
        QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8"
                                                      "b")
                                        << u"a�b"_s;
        QTest::newRow("emoji kept whole") << QByteArray("\xf0\x9f\x98\x80!") << u"😀!"_s;
        QTest::newRow("exactly long enough")
            << QByteArray(shown::maxExcerptLength, '7') << QString(shown::maxExcerptLength, u'7');
        QTest::newRow("long line cut")
            << QByteArray(5000, '7') << QString(shown::maxExcerptLength, u'7') + u'…';
        // A pair of surrogates counts as one character and is never split.
        QTest::newRow("long line of emoji")
            << QByteArray(5000, 'x').replace(0, 4 * 50, QByteArray("\xf0\x9f\x98\x80").repeated(50))
            << QString(u"😀"_s).repeated(shown::maxExcerptLength) + u'…';
    }

    void excerpt()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, printable);
        QCOMPARE(shown::excerpt(playerfile::decodeLine(line)), bidi::isolated(printable));
    }

    // A right-to-left override in the content stays inside the excerpt, and a lone surrogate,
    // which no file decodes to but a QString may hold, is not shown.
    void excerptKeepsItsDirectionToItself()
    {
        const QString hostile = u"12\u202e34"_s;
        const QString quoted = shown::excerpt(hostile);
        QCOMPARE(quoted, bidi::isolated(hostile));
        QCOMPARE(quoted.back(), QChar(0x2069));
        QCOMPARE(shown::excerpt(u"a"_s + QChar(0xd800) + u"b"_s), bidi::isolated(u"a�b"_s));
    }

    void pathIsAbsoluteAndClean_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        const QString here = QDir::currentPath();
        QTest::newRow("relative") << u"./Eleves/TALUG1/Lucas"_s << here + u"/Eleves/TALUG1/Lucas"_s;
        QTest::newRow("going up") << u"Eleves/../Lucas"_s << here + u"/Lucas"_s;
        QTest::newRow("doubled slashes") << u"/tmp//Eleves/./Lucas"_s << u"/tmp/Eleves/Lucas"_s;
        QTest::newRow("absolute") << u"/srv/classe/Lucas"_s << u"/srv/classe/Lucas"_s;
    }

    void pathIsAbsoluteAndClean()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(shown::path(given), expected);
    }
};

QTEST_GUILESS_MAIN(ShownTextTest)
#include "test_shown_text.moc"
