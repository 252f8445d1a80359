// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal: the exact line of a series, appends that only ever add one line, failures that
// come back as a reason instead of an exception, and tolerant reading.

#include "core/journal.h"
#include "tests/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

#ifdef QT_WIDGETS_LIB
#error "the journal is tested without widgets"
#endif

namespace {

QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

SeriesResult series(int level, int first, int last, int points, const char* iso)
{
    return {level, first, last, points, at(iso)};
}

bool sameEntries(const QList<SeriesResult>& a, const QList<SeriesResult>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.sameResult(y) && x.playedAt == y.playedAt &&
               x.playedAt.offsetFromUtc() == y.playedAt.offsetFromUtc();
    });
}

} // namespace

Q_DECLARE_METATYPE(SeriesResult)

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void lineIsExact_data();
    void lineIsExact();
    void appendStartsWithHeaderThenAddsOneLineEach();
    void appendThroughLinkedPlayersFolderOnAnotherFileSystem();
    void appendFailureIsReturnedNotThrown_data();
    void appendFailureIsReturnedNotThrown();
    void appendFailingWriteKeepsEarlierLines();
    void parseReadsWhatItCan_data();
    void parseReadsWhatItCan();
    void readOfMissingJournalIsEmpty();
};

void TestJournal::lineIsExact_data()
{
    QTest::addColumn<SeriesResult>("entry");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("winter in Paris") << series(1, 1, 17, 25, "2026-01-14T10:23:45+01:00")
                                     << QByteArray("2026-01-14T10:23:45+01:00,1,1,17,25\n");
    QTest::newRow("UTC is written as an offset")
        << series(16, 1, 107, 30, "2026-06-01T08:00:00Z")
        << QByteArray("2026-06-01T08:00:00+00:00,16,1,107,30\n");
    QTest::newRow("half-hour offset west") << series(3, 3, 27, -2, "2026-03-14T23:59:59-03:30")
                                           << QByteArray("2026-03-14T23:59:59-03:30,3,3,27,-2\n");
}

void TestJournal::lineIsExact()
{
    QFETCH(SeriesResult, entry);
    QFETCH(QByteArray, line);
    QCOMPARE(journal::line(entry), line);
}

void TestJournal::appendStartsWithHeaderThenAddsOneLineEach()
{
    QTemporaryDir root;
    const QString players = root.filePath(u"TALUG1"_qs);
    QVERIFY(QDir().mkpath(players));
    const QString name = u"Dupont, \"Zaz\""_qs;

    QCOMPARE(journal::append(players, name, series(1, 1, 17, 25, "2026-03-02T09:15:00+01:00")),
             std::nullopt);
    QCOMPARE(journal::append(players, name, series(2, 1, 22, 3, "2026-03-02T09:17:10+01:00")),
             std::nullopt);

    const QString path = players + u"/.journal/Dupont, \"Zaz\".csv"_qs;
    QCOMPARE(journal::pathFor(players, name), path);
    QCOMPARE(contentOf(path), QByteArray("date,niveau,premier nombre,dernier nombre,points\n"
                                         "2026-03-02T09:15:00+01:00,1,1,17,25\n"
                                         "2026-03-02T09:17:10+01:00,2,1,22,3\n"));
    // The journal's folder is no player: nothing else appeared beside the player files.
    QCOMPARE(QDir(players).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(sameEntries(journal::read(players, name),
                        {series(1, 1, 17, 25, "2026-03-02T09:15:00+01:00"),
                         series(2, 1, 22, 3, "2026-03-02T09:17:10+01:00")}));

    // A journal left empty (a crash right after its creation) still gets its header.
    QVERIFY(writeFile(journal::pathFor(players, u"Léa"_qs), {}));
    QCOMPARE(journal::append(players, u"Léa"_qs, series(1, 1, 17, 4, "2026-03-03T11:00:00+01:00")),
             std::nullopt);
    QCOMPARE(contentOf(journal::pathFor(players, u"Léa"_qs)),
             journal::header + "2026-03-03T11:00:00+01:00,1,1,17,4\n");
}

void TestJournal::appendThroughLinkedPlayersFolderOnAnotherFileSystem()
{
    // Schools link the players' folder to a share; /dev/shm stands for another file system.
    if (!QFileInfo(u"/dev/shm"_qs).isWritable())
        QSKIP("no writable /dev/shm on this machine");
    QTemporaryDir elsewhere(u"/dev/shm/tikomar-journal-XXXXXX"_qs);
    QTemporaryDir root;
    QVERIFY(elsewhere.isValid() && root.isValid());
    const QString link = root.filePath(u"TALUG1"_qs);
    QVERIFY(QFile::link(elsewhere.path(), link));

    const SeriesResult played = series(4, 8, 32, 21, "2026-03-12T14:05:00+01:00");
    QCOMPARE(journal::append(link, u"Noé"_qs, played), std::nullopt);
    QCOMPARE(contentOf(elsewhere.filePath(u".journal/Noé.csv"_qs)),
             journal::header + journal::line(played));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(sameEntries(journal::read(link, u"Noé"_qs), {played}));
}

void TestJournal::appendFailureIsReturnedNotThrown_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reasonStart");

    QTest::newRow("no players' folder")
        << u"none"_qs << u"Léa"_qs << u"Impossible de créer le dossier du journal"_qs;
    QTest::newRow("journal folder is a file")
        << u"journal-file"_qs << u"Léa"_qs << u"Impossible d'ouvrir le journal"_qs;
    QTest::newRow("journal is a folder")
        << u"entry-folder"_qs << u"Léa"_qs << u"Impossible d'ouvrir le journal"_qs;
    QTest::newRow("journal is a link")
        << u"entry-link"_qs << u"Léa"_qs << u"Impossible d'ouvrir le journal"_qs;
    QTest::newRow("name with a slash")
        << u"folder"_qs << u"../Léa"_qs << u"Pas de journal pour le nom « ../Léa »"_qs;
    QTest::newRow("empty name") << u"folder"_qs << QString() << u"Pas de journal pour le nom"_qs;
}

void TestJournal::appendFailureIsReturnedNotThrown()
{
    QFETCH(QString, setUp);
    QFETCH(QString, name);
    QFETCH(QString, reasonStart);

    QTemporaryDir root;
    const QString players = root.filePath(u"TALUG1"_qs);
    const QString journals = players + u"/.journal"_qs;
    const QString target = root.filePath(u"elsewhere.csv"_qs);
    if (setUp != u"none")
        QVERIFY(QDir().mkpath(players));
    if (setUp == u"journal-file")
        QVERIFY(writeFile(journals, "not a folder"));
    if (setUp == u"entry-folder")
        QVERIFY(QDir().mkpath(journals + u"/Léa.csv"_qs));
    if (setUp == u"entry-link") {
        QVERIFY(QDir().mkpath(journals));
        QVERIFY(writeFile(target, "untouched"));
        QVERIFY(QFile::link(target, journals + u"/Léa.csv"_qs));
    }

    std::optional<QString> reason;
    try {
        reason = journal::append(players, name, series(1, 1, 17, 25, "2026-03-02T09:15:00+01:00"));
    } catch (...) {
        QFAIL("append threw");
    }
    QVERIFY(reason.has_value());
    QVERIFY2(reason->startsWith(reasonStart), qPrintable(*reason));
    if (setUp == u"entry-link")
        QCOMPARE(contentOf(target), QByteArray("untouched"));
    QVERIFY(!QFileInfo::exists(players + u"/Léa.csv"_qs));
}

void TestJournal::appendFailingWriteKeepsEarlierLines()
{
    QTemporaryDir root;
    const QString players = root.path();
    const SeriesResult first = series(1, 1, 17, 25, "2026-03-02T09:15:00+01:00");
    QCOMPARE(journal::append(players, u"Léa"_qs, first), std::nullopt);
    const QByteArray before = contentOf(journal::pathFor(players, u"Léa"_qs));

    // A file-size limit at the journal's size makes the next write fail as a full disk would.
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(before.size());
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto reason =
        journal::append(players, u"Léa"_qs, series(1, 1, 17, 26, "2026-03-02T09:17:00+01:00"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    QVERIFY(reason.has_value());
    QVERIFY2(reason->startsWith(u"Impossible d'écrire dans le journal"_qs), qPrintable(*reason));
    QCOMPARE(contentOf(journal::pathFor(players, u"Léa"_qs)), before);
}

void TestJournal::parseReadsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<SeriesResult>>("entries");

    const SeriesResult a = series(1, 1, 17, 25, "2026-03-02T09:15:00+01:00");
    const SeriesResult b = series(2, 1, 22, -3, "2026-03-02T09:17:10+01:00");
    const QByteArray lines = "2026-03-02T09:15:00+01:00,1,1,17,25\n"
                             "2026-03-02T09:17:10+01:00,2,1,22,-3\n";
    QTest::newRow("as written") << journal::header + lines << QList{a, b};
    QTest::newRow("no header, CRLF, no last end")
        << QByteArray("2026-03-02T09:15:00+01:00,1,1,17,25\r\n"
                      "2026-03-02T09:17:10+01:00,2,1,22,-3")
        << QList{a, b};
    QTest::newRow("lone CR ends, blank lines")
        << QByteArray("\r\n2026-03-02T09:15:00+01:00,1,1,17,25\r\r\n\n2026-03-02T09:17:10+01:00,2,"
                      "1,22,-3\r")
        << QList{a, b};
    QTest::newRow("quoted fields, blank line")
        << QByteArray("\"2026-03-02T09:15:00+01:00\",\"1\",1,17,25\n\n" + lines.mid(36) +
                      "\"2026-03-02T09:17:11+01:00\",\"2\"\"\",1,22,-3\n")
        << QList{a, b};
    QTest::newRow("broken lines skipped")
        << journal::header + "garbage\n2026-03-02T09:15:00+01:00,1,x,17,25\n1,2\n" + lines
        << QList{a, b};
    QTest::newRow("unreadable date leaves the series undated")
        << QByteArray("hier,1,1,17,25\n2026-02-30T09:15:00+01:00,2,1,22,-3\n")
        << QList{SeriesResult{1, 1, 17, 25, {}}, SeriesResult{2, 1, 22, -3, {}}};
    QTest::newRow("other ISO shapes")
        << QByteArray("2026-03-02T08:15:00Z,1,1,17,25\n2026-03-02T09:17:10.250+01:00,2,1,22,-3\n")
        << QList{SeriesResult{1, 1, 17, 25, at("2026-03-02T08:15:00Z")},
                 SeriesResult{2, 1, 22, -3, at("2026-03-02T09:17:10.250+01:00")}};
}

void TestJournal::parseReadsWhatItCan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<SeriesResult>, entries);
    const QList<SeriesResult> parsed = journal::parse(bytes);
    QCOMPARE(parsed.size(), entries.size());
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        QVERIFY2(parsed[i].sameResult(entries[i]), qPrintable(QString::number(i)));
        QCOMPARE(parsed[i].playedAt, entries[i].playedAt);
        QCOMPARE(parsed[i].playedAt.isValid(), entries[i].playedAt.isValid());
    }
}

void TestJournal::readOfMissingJournalIsEmpty()
{
    QTemporaryDir root;
    QVERIFY(journal::read(root.path(), u"Léa"_qs).isEmpty());
    QVERIFY(journal::read(root.filePath(u"absent"_qs), u"Léa"_qs).isEmpty());
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
