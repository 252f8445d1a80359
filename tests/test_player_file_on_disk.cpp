// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Player files on disk: what counts as one, reading them, the safe rewrite that replaces them,
// the listing of the players' folder and the cleaning of stale temporary files.

#include "core/player_file.h"
#include "core/safe_rewrite.h"
#include "tests/file_helpers.h"
#include "tests/player_file_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

using namespace playerfile;

namespace {

// A players' folder holding one player file and one subfolder.
struct Fixture {
    QTemporaryDir root;
    QString players = root.filePath(u"players"_qs);
    QString player = root.filePath(u"players/Léa"_qs);
    QString subfolder = root.filePath(u"players/Max"_qs);
    QByteArray oldContent = "*_*\n1\nTes résultats :\n";

    bool prepare() const
    {
        return root.isValid() && QDir().mkpath(subfolder) && writeFile(player, oldContent) &&
               writeFile(subfolder + u"/note"_qs, "x");
    }
};

} // namespace

class TestPlayerFileOnDisk : public QObject {
    Q_OBJECT

private slots:
    void playerFileIsRegularFile();
    void readLinesKeepsTheBytes();
    void readLinesFailure_data();
    void readLinesFailure();
    void readLinesRefusesFilesAboveTheLimit_data();
    void readLinesRefusesFilesAboveTheLimit();
    void replaceFileCreatesFile_data();
    void replaceFileCreatesFile();
    void replaceFileReplacesWholeFile();
    void replaceFileReplacesLinkNotTarget();
    void replaceFileWorksInAFolderOnAnotherFileSystem();
    void replaceFileRefusesAReadOnlyFile_data();
    void replaceFileRefusesAReadOnlyFile();
    void replaceFileFailureKeepsOldFile_data();
    void replaceFileFailureKeepsOldFile();
    void listingLeavesOutReservedAndUnreachableNames();
    void staleTemporaryFilesAreRemoved();
};

void TestPlayerFileOnDisk::playerFileIsRegularFile()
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

void TestPlayerFileOnDisk::readLinesKeepsTheBytes()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(writeFile(fixture.player, "Niveau atteint :\r\n3\r\nTes r\xe9sultats :\r\n"
                                      "Niveau 2 - nombres 1 à 22 : 31 points."));
    const QByteArrayList expected = {
        "Niveau atteint :", "3", "Tes r\xe9sultats :", "Niveau 2 - nombres 1 à 22 : 31 points."};
    QCOMPARE(copiesOf(readLines(fixture.player)), expected);
}

void TestPlayerFileOnDisk::readLinesFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << u"players/Personne"_qs << u"fichier ou dossier introuvable"_qs;
    QTest::newRow("folder") << u"players/Max"_qs << u"c'est un dossier"_qs;
    // Opened without waiting for a writer that never comes.
    QTest::newRow("FIFO") << u"players/Fifo"_qs << u"ce n'est pas un fichier ordinaire"_qs;
    QTest::newRow("device") << u"players/Zero"_qs << u"ce n'est pas un fichier ordinaire"_qs;
}

void TestPlayerFileOnDisk::readLinesFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(name);
    QCOMPARE(::mkfifo(QFile::encodeName(fixture.root.filePath(u"players/Fifo"_qs)).constData(), 0644),
             0);
    QVERIFY(QFile::link(u"/dev/zero"_qs, fixture.root.filePath(u"players/Zero"_qs)));

    const std::optional<QString> message = messageThrown<FileError>([&] { readLines(path); });
    QCOMPARE(message, u"Impossible de lire le fichier « %1 » : %2."_qs.arg(path, reason));
}

void TestPlayerFileOnDisk::readLinesRefusesFilesAboveTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");

    QTest::newRow("at the limit") << maxFileBytes << false;
    QTest::newRow("one byte more") << maxFileBytes + 1 << true;
    QTest::newRow("200 MB") << qint64(200'000'000) << true;
}

void TestPlayerFileOnDisk::readLinesRefusesFilesAboveTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // A sparse file: its size costs no disk.
    QVERIFY(QFile::resize(fixture.player, size));

    const std::optional<QString> message =
        messageThrown<FileError>([&] { QCOMPARE(readLines(fixture.player).size(), 4); });
    if (refused)
        QCOMPARE(message, u"Impossible de lire le fichier « %1 » : il dépasse 16 Mio et ne peut "
                          u"pas être le fichier d'un joueur."_qs.arg(fixture.player));
    else
        QCOMPARE(message, std::nullopt);
}

void TestPlayerFileOnDisk::replaceFileCreatesFile_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");

    QTest::newRow("umask 022") << 022 << 0644;
    QTest::newRow("umask 077") << 077 << 0600;
    QTest::newRow("umask 002") << 002 << 0664;
    QTest::newRow("umask 000") << 000 << 0666;
}

void TestPlayerFileOnDisk::replaceFileCreatesFile()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(u"players/Zoé"_qs);
    const QByteArray content = createdContent(u"1"_qs);

    {
        const Umask mask(umask);
        replaceFile(path, content);
    }

    QCOMPARE(contentOf(path), content);
    QCOMPARE(permissionsOf(path), mode_t(mode));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs, u"Zoé"_qs}));
}

void TestPlayerFileOnDisk::replaceFileReplacesWholeFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(writeFile(fixture.player, QByteArray(1000, 'x')));
    QVERIFY(setPermissions(fixture.player, 0640));
    const QByteArray content =
        rewrittenContent(2, Lines(fixture.oldContent), {resultLine(1, 1, 17, 25)});

    {
        // The file keeps its own mode, whatever the umask.
        const Umask mask(077);
        replaceFile(fixture.player, content);
    }

    QCOMPARE(contentOf(fixture.player), content);
    QCOMPARE(permissionsOf(fixture.player), mode_t(0640));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
}

void TestPlayerFileOnDisk::replaceFileReplacesLinkNotTarget()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString elsewhere = fixture.root.filePath(u"elsewhere"_qs);
    const QString link = fixture.root.filePath(u"players/Zoé"_qs);
    QVERIFY(writeFile(elsewhere, "outside"));
    // A world-writable target must not make a world-writable player file.
    QVERIFY(setPermissions(elsewhere, 0666));
    QVERIFY(QFile::link(elsewhere, link));
    const QByteArray content = createdContent(u"1"_qs);

    {
        const Umask mask(022);
        replaceFile(link, content);
    }

    QVERIFY(S_ISREG(statusOf(link).st_mode));
    QCOMPARE(permissionsOf(link), mode_t(0644));
    QCOMPARE(contentOf(link), content);
    QCOMPARE(contentOf(elsewhere), QByteArray("outside"));
    QCOMPARE(permissionsOf(elsewhere), mode_t(0666));
}

void TestPlayerFileOnDisk::replaceFileWorksInAFolderOnAnotherFileSystem()
{
    // The players' folder is a link to a folder of another file system, as a share or a key is.
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QTemporaryDir elsewhere(u"/dev/shm/tikomar-test-XXXXXX"_qs);
    if (!elsewhere.isValid())
        QSKIP("No /dev/shm here");
    struct stat here = {};
    struct stat there = {};
    QVERIFY(::stat(QFile::encodeName(fixture.root.path()).constData(), &here) == 0);
    QVERIFY(::stat(QFile::encodeName(elsewhere.path()).constData(), &there) == 0);
    if (here.st_dev == there.st_dev)
        QSKIP("/dev/shm is on the file system of the temporary folder");
    const QString linked = fixture.root.filePath(u"linked"_qs);
    QVERIFY(QFile::link(elsewhere.path(), linked));
    QVERIFY(writeFile(elsewhere.filePath(u"Léa"_qs), fixture.oldContent));

    replaceFile(linked + u"/Zoé"_qs, "new player");
    replaceFile(linked + u"/Léa"_qs, "recorded");

    QCOMPARE(contentOf(elsewhere.filePath(u"Zoé"_qs)), QByteArray("new player"));
    QCOMPARE(contentOf(elsewhere.filePath(u"Léa"_qs)), QByteArray("recorded"));
    QCOMPARE(entriesOf(elsewhere.path()), (QStringList{u"Léa"_qs, u"Zoé"_qs}));
    QCOMPARE(entriesOf(fixture.root.path()), (QStringList{u"linked"_qs, u"players"_qs}));
}

void TestPlayerFileOnDisk::replaceFileRefusesAReadOnlyFile_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("r--r--r--") << 0444;
    QTest::newRow("r--rw-rw-") << 0466;
    QTest::newRow("---------") << 0000;
}

void TestPlayerFileOnDisk::replaceFileRefusesAReadOnlyFile()
{
    QFETCH(int, mode);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(setPermissions(fixture.player, mode_t(mode)));

    const std::optional<QString> message =
        messageThrown<FileError>([&] { replaceFile(fixture.player, "new"); });

    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : le fichier est en lecture "
                      u"seule."_qs.arg(fixture.player));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(permissionsOf(fixture.player), mode_t(mode));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
}

void TestPlayerFileOnDisk::replaceFileFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing target folder")
        << u"absent/Léa"_qs << u"fichier ou dossier introuvable"_qs;
    QTest::newRow("target is a folder") << u"players/Max"_qs << u"c'est un dossier"_qs;
}

void TestPlayerFileOnDisk::replaceFileFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(target);

    const std::optional<QString> message =
        messageThrown<FileError>([&] { replaceFile(path, "new"); });

    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : %2."_qs.arg(path, reason));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_qs, u"Max"_qs}));
    QCOMPARE(entriesOf(fixture.subfolder), QStringList{u"note"_qs});
    QVERIFY(!QFile::exists(fixture.root.filePath(u"absent"_qs)));
}

void TestPlayerFileOnDisk::listingLeavesOutReservedAndUnreachableNames()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QByteArray folder = QFile::encodeName(fixture.players) + '/';
    for (const QByteArray& name : {QByteArray(".tikomar-tmp-Ab12Cd"), QByteArray(".cache"),
                                   QByteArray("Ren\xe9"), QByteArray("Ren\xc3\xa9")})
        QVERIFY(::close(::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644)) == 0);
    QVERIFY(QDir().mkpath(fixture.players + u"/.tikomar-tmp-folder"_qs));
    QVERIFY(QFile::link(fixture.subfolder, fixture.players + u"/Lien"_qs));

    FolderEntries entries = listFolder(fixture.players);
    entries.players.sort();
    entries.folders.sort();
    // Qt reads "Ren\xe9" as "Ren\ufffd", a path that names no file: that name is left out.
    QCOMPARE(entries.players, (QStringList{u".cache"_qs, u"Léa"_qs, u"René"_qs}));
    QCOMPARE(entries.folders, (QStringList{u"."_qs, u".."_qs, u"Lien"_qs, u"Max"_qs}));
    QCOMPARE(listFolder(fixture.root.filePath(u"absent"_qs)).players, QStringList());
    // Nor can QTemporaryDir remove it.
    QCOMPARE(::unlink((folder + "Ren\xe9").constData()), 0);
}

void TestPlayerFileOnDisk::staleTemporaryFilesAreRemoved()
{
    using namespace std::chrono_literals;
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const auto inPlayers = [&](const QString& name) { return fixture.players + u'/' + name; };
    const QString outside = fixture.root.filePath(u"outside"_qs);
    QVERIFY(writeFile(outside, "kept"));
    for (const QString& name : {u".tikomar-tmp-fresh1"_qs, u".tikomar-tmp-stale1"_qs})
        QVERIFY(writeFile(inPlayers(name), "partial"));
    QVERIFY(QFile::link(outside, inPlayers(u".tikomar-tmp-stale2"_qs)));
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-tmp-stale3"_qs)));
    QVERIFY(setModificationTime(inPlayers(u".tikomar-tmp-fresh1"_qs), 9min));
    for (const QString& name : {u".tikomar-tmp-stale1"_qs, u".tikomar-tmp-stale2"_qs,
                                u".tikomar-tmp-stale3"_qs, u"Léa"_qs})
        QVERIFY(setModificationTime(inPlayers(name), 11min));

    removeStaleTemporaryFiles(fixture.players);

    // A younger one may still be being written; a folder was not made by Tikomar.
    QCOMPARE(
        entriesOf(fixture.players),
        (QStringList{u".tikomar-tmp-fresh1"_qs, u".tikomar-tmp-stale3"_qs, u"Léa"_qs, u"Max"_qs}));
    QCOMPARE(contentOf(outside), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(TestPlayerFileOnDisk)
#include "test_player_file_on_disk.moc"
