// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "players/player_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <limits>
#include <optional>

using namespace playerfile;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones included, since a temporary file may start with a dot.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The mode of the entry itself, not of what a link points to.
mode_t modeOf(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode;
}

constexpr mode_t permissionBits = 0777;

// The message of the E that `action` throws, or nothing when it throws none.
template <typename E, typename Action> std::optional<QString> messageThrown(Action action)
{
    try {
        action();
    } catch (const E& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

// A players' folder holding one player file and one subfolder, beside an empty scratch folder.
struct Fixture {
    QTemporaryDir root;
    QString players = root.filePath(u"players"_qs);
    QString scratch = root.filePath(u"scratch"_qs);
    QString player = root.filePath(u"players/Léa"_qs);
    QString subfolder = root.filePath(u"players/Max"_qs);
    QByteArray oldContent = "*_*\n1\nTes résultats :\n";

    bool prepare() const
    {
        return root.isValid() && QDir().mkpath(scratch) && QDir().mkpath(subfolder) &&
               writeFile(player, oldContent) && writeFile(subfolder + u"/note"_qs, "x");
    }
};

} // namespace

class TestPlayerFile : public QObject {
    Q_OBJECT

private slots:
    void createdContentIsExact();
    void rewrittenContentIsExact();
    void resultLineText_data();
    void resultLineText();
    void splitLinesEnds_data();
    void splitLinesEnds();
    void parseLevelAccepts_data();
    void parseLevelAccepts();
    void parseLevelRefuses_data();
    void parseLevelRefuses();
    void usableNames_data();
    void usableNames();
    void playerFileIsRegularFile();
    void readLinesDecodesFile();
    void readLinesFailure_data();
    void readLinesFailure();
    void replaceFileCreatesFile();
    void replaceFileReplacesWholeFile();
    void replaceFileReplacesLinkNotTarget();
    void replaceFileFailureKeepsOldFile_data();
    void replaceFileFailureKeepsOldFile();
};

void TestPlayerFile::createdContentIsExact()
{
    const QByteArray content = createdContent(u"1"_qs);
    QCOMPARE(content, QByteArray("*_*\n1\nTes résultats :\n"));
    QCOMPARE(content.size(), 23);
    QCOMPARE(parseLevel(splitLines(createdContent(u"12"_qs)).at(1)), 12);
}

void TestPlayerFile::rewrittenContentIsExact()
{
    const QByteArray first = rewrittenContent(2, {u"Tes résultats :"_qs}, resultLine(1, 1, 17, 25));
    QCOMPARE(first, QByteArray("Niveau atteint :\n2\nTes résultats :\n"
                               "Niveau 1 - nombres 1 à 17 : 25 points."));

    // The next rewrite carries everything after the level, as the program does.
    const QByteArray second =
        rewrittenContent(3, splitLines(first).mid(2), resultLine(2, 1, 22, -4));
    QCOMPARE(second, QByteArray("Niveau atteint :\n3\nTes résultats :\n"
                                "Niveau 1 - nombres 1 à 17 : 25 points.\n"
                                "Niveau 2 - nombres 1 à 22 : -4 points."));
}

void TestPlayerFile::resultLineText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("expected");

    QTest::newRow("positive") << 1 << 1 << 17 << 25 << u"Niveau 1 - nombres 1 à 17 : 25 points."_qs;
    QTest::newRow("negative") << 16 << 1 << 107 << -12
                              << u"Niveau 16 - nombres 1 à 107 : -12 points."_qs;
    QTest::newRow("zero") << 12 << 53 << 127 << 0 << u"Niveau 12 - nombres 53 à 127 : 0 points."_qs;
}

void TestPlayerFile::resultLineText()
{
    QFETCH(int, level);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, points);
    QFETCH(QString, expected);
    QCOMPARE(resultLine(level, first, last, points), expected);
}

void TestPlayerFile::splitLinesEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QStringList abc = {u"a"_qs, u"b"_qs, u"c"_qs};
    QTest::newRow("LF, no end on the last line") << QByteArray("a\nb\nc") << abc;
    QTest::newRow("CRLF, trailing end") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << abc;
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\n") << abc;
    QTest::newRow("trailing LF") << QByteArray("a\n") << QStringList{u"a"_qs};
    QTest::newRow("empty input") << QByteArray() << QStringList();
    QTest::newRow("lone LF") << QByteArray("\n") << QStringList{QString()};
    QTest::newRow("blank lines kept")
        << QByteArray("a\n\n\r\n\rb\n") << QStringList{u"a"_qs, {}, {}, {}, u"b"_qs};
    QTest::newRow("LF then CR is two ends")
        << QByteArray("a\n\rb") << QStringList{u"a"_qs, {}, u"b"_qs};
    QTest::newRow("UTF-8") << QByteArray("Tes résultats :\nà")
                           << QStringList{u"Tes résultats :"_qs, u"à"_qs};
}

void TestPlayerFile::splitLinesEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(bytes), lines);
}

void TestPlayerFile::parseLevelAccepts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("level");

    QTest::newRow("one") << u"1"_qs << 1;
    QTest::newRow("two digits") << u"20"_qs << 20;
    QTest::newRow("minus") << u"-3"_qs << -3;
    QTest::newRow("plus") << u"+4"_qs << 4;
    QTest::newRow("leading zeros") << u"007"_qs << 7;
    QTest::newRow("largest") << u"2147483647"_qs << 2147483647;
    QTest::newRow("smallest") << u"-2147483648"_qs << std::numeric_limits<int>::min();
}

void TestPlayerFile::parseLevelAccepts()
{
    QFETCH(QString, line);
    QFETCH(int, level);
    QCOMPARE(parseLevel(line), level);
}

void TestPlayerFile::parseLevelRefuses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QString() << u"\"\" is an invalid integer"_qs;
    QTest::newRow("letters") << u"abc"_qs << u"\"abc\" is an invalid integer"_qs;
    QTest::newRow("decimal point") << u"1.5"_qs << u"\"1.5\" is an invalid integer"_qs;
    QTest::newRow("leading space") << u" 3"_qs << u"\" 3\" is an invalid integer"_qs;
    QTest::newRow("trailing space") << u"3 "_qs << u"\"3 \" is an invalid integer"_qs;
    QTest::newRow("sign alone") << u"-"_qs << u"\"-\" is an invalid integer"_qs;
    QTest::newRow("two signs") << u"+-3"_qs << u"\"+-3\" is an invalid integer"_qs;
    QTest::newRow("hexadecimal") << u"0x10"_qs << u"\"0x10\" is an invalid integer"_qs;
    QTest::newRow("exponent") << u"1e3"_qs << u"\"1e3\" is an invalid integer"_qs;
    QTest::newRow("non-Latin digit") << u"٣"_qs << u"\"٣\" is an invalid integer"_qs;
    QTest::newRow("above range") << u"2147483648"_qs << u"\"2147483648\" is an invalid integer"_qs;
    QTest::newRow("below range") << u"-2147483649"_qs
                                 << u"\"-2147483649\" is an invalid integer"_qs;
    QTest::newRow("far above range")
        << u"99999999999"_qs << u"\"99999999999\" is an invalid integer"_qs;
}

void TestPlayerFile::parseLevelRefuses()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    QCOMPARE(messageThrown<InvalidInteger>([&] { parseLevel(line); }), message);
}

void TestPlayerFile::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");

    QTest::newRow("plain") << u"Léa"_qs << true;
    QTest::newRow("two spaces") << u"  "_qs << true;
    QTest::newRow("null") << u"null"_qs << true;
    QTest::newRow("hidden") << u".hidden"_qs << true;
    QTest::newRow("three dots") << u"..."_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << u"."_qs << false;
    QTest::newRow("dot dot") << u".."_qs << false;
    QTest::newRow("slash inside") << u"a/b"_qs << false;
    QTest::newRow("slash alone") << u"/"_qs << false;
    QTest::newRow("NUL inside") << u"a"_qs + QChar::Null + u"b"_qs << false;
    // 120 characters either way: only the UTF-8 byte count tells them apart.
    QTest::newRow("239 bytes") << QString(119, u'é') + u'a' << true;
    QTest::newRow("240 bytes") << QString(120, u'é') << false;
}

void TestPlayerFile::usableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(isUsableName(name), usable);
}

void TestPlayerFile::playerFileIsRegularFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString link = fixture.root.filePath(u"players/Zoé"_qs);
    const QString danglingLink = fixture.root.filePath(u"players/Noé"_qs);
    QVERIFY(QFile::link(fixture.player, link));
    QVERIFY(QFile::link(fixture.root.filePath(u"absent"_qs), danglingLink));

    QVERIFY(isPlayerFile(fixture.player));
    QVERIFY(isPlayerFile(link));
    QVERIFY(!isPlayerFile(fixture.subfolder));
    QVERIFY(!isPlayerFile(danglingLink));
    QVERIFY(!isPlayerFile(fixture.root.filePath(u"players/Personne"_qs)));
}

void TestPlayerFile::readLinesDecodesFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(writeFile(fixture.player, "Niveau atteint :\r\n3\r\nTes résultats :\r\n"
                                      "Niveau 2 - nombres 1 à 22 : 31 points."));
    const QStringList expected = {u"Niveau atteint :"_qs, u"3"_qs, u"Tes résultats :"_qs,
                                  u"Niveau 2 - nombres 1 à 22 : 31 points."_qs};
    QCOMPARE(readLines(fixture.player), expected);
}

void TestPlayerFile::readLinesFailure_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing file") << u"players/Personne"_qs;
    QTest::newRow("folder") << u"players/Max"_qs;
}

void TestPlayerFile::readLinesFailure()
{
    QFETCH(QString, name);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(name);

    const std::optional<QString> message = messageThrown<FileError>([&] { readLines(path); });
    QVERIFY(message);
    QVERIFY2(message->contains(path), qPrintable(*message));
}

void TestPlayerFile::replaceFileCreatesFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(u"players/Zoé"_qs);
    const QByteArray content = createdContent(u"1"_qs);

    // The new file is rw-r--r-- whatever the umask.
    const mode_t savedMask = ::umask(077);
    replaceFile(path, content, fixture.scratch);
    ::umask(savedMask);

    QCOMPARE(contentOf(path), content);
    QCOMPARE(modeOf(path) & permissionBits, mode_t(0644));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs, u"Zoé"_qs}));
    QCOMPARE(entriesOf(fixture.scratch), QStringList());
}

void TestPlayerFile::replaceFileReplacesWholeFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(writeFile(fixture.player, QByteArray(1000, 'x')));
    QVERIFY(::chmod(QFile::encodeName(fixture.player).constData(), 0640) == 0);
    const QByteArray content =
        rewrittenContent(2, {u"Tes résultats :"_qs}, resultLine(1, 1, 17, 25));

    replaceFile(fixture.player, content, fixture.scratch);

    QCOMPARE(contentOf(fixture.player), content);
    QCOMPARE(modeOf(fixture.player) & permissionBits, mode_t(0640));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
    QCOMPARE(entriesOf(fixture.scratch), QStringList());
}

void TestPlayerFile::replaceFileReplacesLinkNotTarget()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString elsewhere = fixture.root.filePath(u"elsewhere"_qs);
    const QString link = fixture.root.filePath(u"players/Zoé"_qs);
    QVERIFY(writeFile(elsewhere, "outside"));
    QVERIFY(QFile::link(elsewhere, link));
    const QByteArray content = createdContent(u"1"_qs);

    replaceFile(link, content, fixture.scratch);

    QVERIFY(S_ISREG(modeOf(link)));
    QCOMPARE(contentOf(link), content);
    QCOMPARE(contentOf(elsewhere), QByteArray("outside"));
}

void TestPlayerFile::replaceFileFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("scratch");

    QTest::newRow("missing scratch folder") << u"players/Léa"_qs << u"absent"_qs;
    QTest::newRow("missing target folder") << u"absent/Léa"_qs << u"scratch"_qs;
    QTest::newRow("target is a folder") << u"players/Max"_qs << u"scratch"_qs;
}

void TestPlayerFile::replaceFileFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, scratch);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(target);

    const std::optional<QString> message =
        messageThrown<FileError>([&] { replaceFile(path, "new", fixture.root.filePath(scratch)); });

    QVERIFY(message);
    QVERIFY2(message->contains(path), qPrintable(*message));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
    QCOMPARE(entriesOf(fixture.subfolder), QStringList{u"note"_qs});
    QCOMPARE(entriesOf(fixture.scratch), QStringList());
    QVERIFY(!QFile::exists(fixture.root.filePath(u"absent"_qs)));
}

QTEST_GUILESS_MAIN(TestPlayerFile)
#include "test_player_file.moc"
