// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Player files on disk: what counts as one, reading them, the safe rewrite that replaces them,
// the listing of the players' folder and the cleaning of stale temporary files.

#include "core/storage/player_file.h"
#include "core/storage/safe_rewrite.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

using namespace Qt::StringLiterals;

using namespace playerfile;

namespace {

// A players' folder holding one player file and one subfolder.
struct Fixture {
    // Members are initialised in the order they are declared, so root has to stay first: the paths
    // below are built from it. Its destructor removes the whole tree, which gives each test a
    // folder of its own.
    QTemporaryDir root;
    QString players = root.filePath(u"players"_s);
    QString player = root.filePath(u"players/Léa"_s);
    QString subfolder = root.filePath(u"players/Max"_s);
    QByteArray oldContent = golden::registeredFile;

    // Making the subfolder also makes the players' folder above it, so mkpath has to run before
    // the first writeFile. The note inside the subfolder lets a test see that a refused rewrite
    // did not empty it. It returns false at the first step that fails, for the caller's QVERIFY.
    bool prepare() const
    {
        return root.isValid() && QDir().mkpath(subfolder) && writeFile(player, oldContent) &&
               writeFile(subfolder + u"/note"_s, "x");
    }
};

} // namespace

// Each test prepares a fresh Fixture, adds the entries it needs, calls one of the storage
// functions directly and then looks at the disk itself: bytes, mode and names. The comparisons
// with entriesOf take in hidden names too, so a temporary file left behind by a rewrite makes them
// fail. Qt Test runs a function ending in _data before the test of the same name, which then runs
// once per row with a new Fixture. Failures are compared as whole French messages, so changing a
// wording in the storage code means changing it here.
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
    const QString link = fixture.root.filePath(u"players/Zoé"_s);
    const QString danglingLink = fixture.root.filePath(u"players/Noé"_s);
    // Both links sit in the players' folder. The first leads to a player there and counts as one;
    // the second leads to a name that is never created, and so counts as absent, like Personne
    // below.
    QVERIFY(QFile::link(fixture.player, link));
    QVERIFY(QFile::link(fixture.root.filePath(u"absent"_s), danglingLink));

    QVERIFY(isPlayerFile(fixture.player));
    QVERIFY(isPlayerFile(link));
    QVERIFY(!isPlayerFile(fixture.subfolder));
    QVERIFY(!isPlayerFile(danglingLink));
    QVERIFY(!isPlayerFile(fixture.root.filePath(u"players/Personne"_s)));
    // A link to another player of the folder reads as that player.
    QCOMPARE(copiesOf(readLines(link).value_or({})),
             copiesOf(readLines(fixture.player).value_or({})));
}

void TestPlayerFileOnDisk::readLinesKeepsTheBytes()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // The bytes mix a Latin-1 é (\xe9, not valid UTF-8) with a UTF-8 à, and both must come back
    // unchanged. Each CRLF goes as a whole, leaving no carriage return at the end of a line, and
    // the last line counts though nothing ends it: three line ends, four lines.
    QVERIFY(writeFile(fixture.player, "Niveau atteint :\r\n3\r\nTes r\xe9sultats :\r\n"
                                      "Niveau 2 - nombres 1 à 22 : 31 points."));
    const QByteArrayList expected = {
        "Niveau atteint :", "3", "Tes r\xe9sultats :", "Niveau 2 - nombres 1 à 22 : 31 points."};
    QCOMPARE(copiesOf(readLines(fixture.player).value_or({})), expected);
}

void TestPlayerFileOnDisk::readLinesFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << u"players/Personne"_s << u"fichier ou dossier introuvable"_s;
    QTest::newRow("folder") << u"players/Max"_s << u"c'est un dossier"_s;
    // Opened without waiting for a writer that never comes.
    QTest::newRow("FIFO") << u"players/Fifo"_s << u"ce n'est pas un fichier ordinaire"_s;
    // A player's entry never leads out of the players' folder: no device, no system file shown.
    QTest::newRow("link to a device")
        << u"players/Zero"_s << u"c'est un lien vers un fichier hors du dossier des joueurs"_s;
    QTest::newRow("link out of the folder")
        << u"players/Intrus"_s << u"c'est un lien vers un fichier hors du dossier des joueurs"_s;
}

void TestPlayerFileOnDisk::readLinesFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // The name only picks the entry to read. The FIFO and both links are made for every row, so
    // the rows differ in nothing else.
    const QString path = fixture.root.filePath(name);
    QCOMPARE(
        ::mkfifo(QFile::encodeName(fixture.root.filePath(u"players/Fifo"_s)).constData(), 0644), 0);
    // Reading /dev/zero to its end would never finish, so the refusal has to come before the
    // content is read.
    QVERIFY(QFile::link(u"/dev/zero"_s, fixture.root.filePath(u"players/Zero"_s)));
    // The text starts as a player file does, so what gets the link refused is where it leads and
    // not what it holds.
    QVERIFY(writeFile(fixture.root.filePath(u"secret"_s), "Niveau atteint :\n4\n"));
    QVERIFY(QFile::link(fixture.root.filePath(u"secret"_s),
                        fixture.root.filePath(u"players/Intrus"_s)));

    // A read that succeeded would give no message and fail here. Passing both values to one arg()
    // call fills %1 and %2 in a single pass, so a percent sign in the path could not be taken for
    // a place marker.
    const std::optional<QString> message = failureMessage(readLines(path));
    QCOMPARE(message, u"Impossible de lire le fichier « %1 » : %2."_s.arg(path, reason));
}

void TestPlayerFileOnDisk::readLinesRefusesFilesAboveTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");

    // The limit is inclusive: a file of exactly maxFileBytes is read, and one byte more is
    // refused. In the last row the cast is needed because Qt Test checks each value against the
    // type of its column, and a plain int is not a qint64.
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

    // Growing the file added zero bytes after the registered content. That content is three ended
    // lines and the zeros hold no line end, so they form one long fourth line: hence the size of 4
    // expected at the limit.
    const storage::Result<Lines> read = readLines(fixture.player);
    const std::optional<QString> message = failureMessage(read);
    if (refused)
        QCOMPARE(message, u"Impossible de lire le fichier « %1 » : il dépasse 16 Mio et ne peut "
                          u"pas être le fichier d'un joueur."_s.arg(fixture.player));
    else
        QCOMPARE(read.value_or({}).size(), 4);
}

void TestPlayerFileOnDisk::replaceFileCreatesFile_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");

    // A new file gets 0666 less the bits of the umask, as an ordinary creation would give: 0666
    // without 022 is 0644, and without 077 it is 0600. A rewrite through a private temporary file
    // has to set this mode itself.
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
    const QString path = fixture.root.filePath(u"players/Zoé"_s);
    const QByteArray content = createdContent(u"1"_s);

    {
        // The umask belongs to the whole process, so the block holds nothing but the call under
        // test.
        const Umask mask(umask);
        QVERIFY(replaceFile(path, content));
    }

    QCOMPARE(contentOf(path), content);
    QCOMPARE(permissionsOf(path), mode_t(mode));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_s, u"Max"_s, u"Zoé"_s}));
}

void TestPlayerFileOnDisk::replaceFileReplacesWholeFile()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // The old file is longer than the new content, so writing over it in place without cutting it
    // would leave some of the x bytes at the end.
    QVERIFY(writeFile(fixture.player, QByteArray(1000, 'x')));
    // 0640 is a mode that no fresh file would get here: under the umask 077 used below, a new file
    // would be 0600. Finding 0640 afterwards shows that the mode came from the replaced file.
    QVERIFY(setPermissions(fixture.player, 0640));
    const QByteArray content =
        rewrittenContent(2, Lines(fixture.oldContent), {resultLine(1, 1, 17, 25)}).bytes();

    {
        // The file keeps its own mode, whatever the umask.
        const Umask mask(077);
        QVERIFY(replaceFile(fixture.player, content));
    }

    QCOMPARE(contentOf(fixture.player), content);
    QCOMPARE(permissionsOf(fixture.player), mode_t(0640));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_s, u"Max"_s}));
}

void TestPlayerFileOnDisk::replaceFileReplacesLinkNotTarget()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString elsewhere = fixture.root.filePath(u"elsewhere"_s);
    const QString link = fixture.root.filePath(u"players/Zoé"_s);
    QVERIFY(writeFile(elsewhere, "outside"));
    // A world-writable target must not make a world-writable player file.
    QVERIFY(setPermissions(elsewhere, 0666));
    QVERIFY(QFile::link(elsewhere, link));
    const QByteArray content = createdContent(u"1"_s);

    {
        const Umask mask(022);
        QVERIFY(replaceFile(link, content));
    }

    QVERIFY(S_ISREG(statusOf(link).st_mode));
    // 0644 is 0666 less the umask 022, the mode of a new file. When the entry is a link, the mode
    // of its target is not carried over.
    QCOMPARE(permissionsOf(link), mode_t(0644));
    QCOMPARE(contentOf(link), content);
    // The target keeps its bytes and its mode: the new file took the place of the link and was not
    // written through it.
    QCOMPARE(contentOf(elsewhere), QByteArray("outside"));
    QCOMPARE(permissionsOf(elsewhere), mode_t(0666));
}

// A rename cannot cross from one file system to another. A temporary file made anywhere but in the
// folder that the link leads to could not be moved onto the player's name.
void TestPlayerFileOnDisk::replaceFileWorksInAFolderOnAnotherFileSystem()
{
    // The players' folder is a link to a folder of another file system, as a share or a key is.
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QTemporaryDir elsewhere(u"/dev/shm/tikomar-test-XXXXXX"_s);
    if (!elsewhere.isValid())
        QSKIP("No /dev/shm here");
    struct stat here = {};
    struct stat there = {};
    QVERIFY(::stat(QFile::encodeName(fixture.root.path()).constData(), &here) == 0);
    QVERIFY(::stat(QFile::encodeName(elsewhere.path()).constData(), &there) == 0);
    // Equal device numbers mean a single file system, where a rename works from either folder and
    // the test would show nothing.
    if (here.st_dev == there.st_dev)
        QSKIP("/dev/shm is on the file system of the temporary folder");
    const QString linked = fixture.root.filePath(u"linked"_s);
    QVERIFY(QFile::link(elsewhere.path(), linked));
    QVERIFY(writeFile(elsewhere.filePath(u"Léa"_s), fixture.oldContent));

    // Both cases are covered: Zoé does not exist yet and is created, Léa exists and is replaced.
    QVERIFY(replaceFile(linked + u"/Zoé"_s, "new player"));
    QVERIFY(replaceFile(linked + u"/Léa"_s, "recorded"));

    QCOMPARE(contentOf(elsewhere.filePath(u"Zoé"_s)), QByteArray("new player"));
    QCOMPARE(contentOf(elsewhere.filePath(u"Léa"_s)), QByteArray("recorded"));
    QCOMPARE(entriesOf(elsewhere.path()), (QStringList{u"Léa"_s, u"Zoé"_s}));
    // Nothing was left beside the link either.
    QCOMPARE(entriesOf(fixture.root.path()), (QStringList{u"linked"_s, u"players"_s}));
}

void TestPlayerFileOnDisk::replaceFileRefusesAReadOnlyFile_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("r--r--r--") << 0444;
    // Here the group and others may write but the owner may not. For the owner of a file the
    // system looks at the owner's bits alone, so 0466 is as read-only as 0444.
    QTest::newRow("r--rw-rw-") << 0466;
    QTest::newRow("---------") << 0000;
}

void TestPlayerFileOnDisk::replaceFileRefusesAReadOnlyFile()
{
    QFETCH(int, mode);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    QVERIFY(setPermissions(fixture.player, mode_t(mode)));

    // Renaming over a file asks for write permission on its folder and not on the file. The folder
    // is writable here, so the refusal has to come from a look at the file itself.
    const std::optional<QString> message = failureMessage(replaceFile(fixture.player, "new"));

    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : le fichier est en lecture "
                      u"seule."_s.arg(fixture.player));
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(permissionsOf(fixture.player), mode_t(mode));
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_s, u"Max"_s}));
}

void TestPlayerFileOnDisk::replaceFileFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing target folder")
        << u"absent/Léa"_s << u"fichier ou dossier introuvable"_s;
    QTest::newRow("target is a folder") << u"players/Max"_s << u"c'est un dossier"_s;
}

void TestPlayerFileOnDisk::replaceFileFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const QString path = fixture.root.filePath(target);

    const std::optional<QString> message = failureMessage(replaceFile(path, "new"));

    QCOMPARE(message, u"Impossible d'enregistrer le fichier « %1 » : %2."_s.arg(path, reason));
    // Neither row targets Léa: this and the next checks show that a failed rewrite leaves the
    // neighbours alone, keeps the note in the target folder, and does not create the missing one.
    QCOMPARE(contentOf(fixture.player), fixture.oldContent);
    QCOMPARE(entriesOf(fixture.players), (QStringList{u"Léa"_s, u"Max"_s}));
    QCOMPARE(entriesOf(fixture.subfolder), QStringList{u"note"_s});
    QVERIFY(!QFile::exists(fixture.root.filePath(u"absent"_s)));
}

void TestPlayerFileOnDisk::listingLeavesOutReservedAndUnreachableNames()
{
    Fixture fixture;
    QVERIFY(fixture.prepare());
    // The path is built as bytes because one of the names is not valid UTF-8 and no QString would
    // give it back. The files are made with open() for the same reason.
    const QByteArray folder = QFile::encodeName(fixture.players) + '/';
    // The names are a reserved one, a hidden one that is not reserved, and René in Latin-1 and in
    // UTF-8. If open() fails it returns -1, which close() refuses, so a single check covers both
    // calls.
    for (const QByteArray& name : {QByteArray(".tikomar-tmp-Ab12Cd"), QByteArray(".cache"),
                                   QByteArray("Ren\xe9"), QByteArray("Ren\xc3\xa9")})
        QVERIFY(::close(::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644)) == 0);
    QVERIFY(QDir().mkpath(fixture.players + u"/.tikomar-tmp-folder"_s));
    QVERIFY(QFile::link(fixture.subfolder, fixture.players + u"/Lien"_s));

    // Sorting frees the comparison from the order in which the folder is read.
    FolderEntries entries = listFolder(fixture.players);
    entries.players.sort();
    entries.folders.sort();
    // Qt reads "Ren\xe9" as "Ren\ufffd", a path that names no file: that name is left out.
    QCOMPARE(entries.players, (QStringList{u".cache"_s, u"Léa"_s, u"René"_s}));
    // The reserved prefix hides a folder as it hides a file, while a link to a folder is listed as
    // a folder.
    QCOMPARE(entries.folders, (QStringList{u"."_s, u".."_s, u"Lien"_s, u"Max"_s}));
    QCOMPARE(listFolder(fixture.root.filePath(u"absent"_s)).players, QStringList());
    // Nor can QTemporaryDir remove it.
    QCOMPARE(::unlink((folder + "Ren\xe9").constData()), 0);
}

void TestPlayerFileOnDisk::staleTemporaryFilesAreRemoved()
{
    using namespace std::chrono_literals;
    Fixture fixture;
    QVERIFY(fixture.prepare());
    const auto inPlayers = [&](const QString& name) { return fixture.players + u'/' + name; };
    const QString outside = fixture.root.filePath(u"outside"_s);
    QVERIFY(writeFile(outside, "kept"));
    for (const QString& name : {u".tikomar-tmp-fresh1"_s, u".tikomar-tmp-stale1"_s})
        QVERIFY(writeFile(inPlayers(name), "partial"));
    QVERIFY(QFile::link(outside, inPlayers(u".tikomar-tmp-stale2"_s)));
    // A reserved folder goes when it holds nothing but its mark, the file named qui: stale4 and
    // the lock of Léa are removed. With photo.png inside, stale3 and the lock of Max stay.
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-tmp-stale3"_s)));
    QVERIFY(writeFile(inPlayers(u".tikomar-tmp-stale3/photo.png"_s), "?"));
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-tmp-stale4"_s)));
    QVERIFY(writeFile(inPlayers(u".tikomar-tmp-stale4/qui"_s), "poste-12\n4242\n"));
    // Locks are folders that name their holder.
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-lock-Léa"_s)));
    QVERIFY(writeFile(inPlayers(u".tikomar-lock-Léa/qui"_s), "poste-12\n4242\n"));
    QVERIFY(QDir().mkpath(inPlayers(u".tikomar-lock-Max"_s)));
    QVERIFY(writeFile(inPlayers(u".tikomar-lock-Max/photo.png"_s), "?"));
    // Ages are set last, because adding a file to a folder renews the folder's modification time.
    // The limit lies between the two ages used: nine minutes is kept, eleven is stale. Léa is aged
    // as well, to show that a player file is never removed for its age.
    QVERIFY(setModificationTime(inPlayers(u".tikomar-tmp-fresh1"_s), 9min));
    for (const QString& name :
         {u".tikomar-tmp-stale1"_s, u".tikomar-tmp-stale2"_s, u".tikomar-tmp-stale3"_s,
          u".tikomar-tmp-stale4"_s, u".tikomar-lock-Léa"_s, u".tikomar-lock-Max"_s, u"Léa"_s})
        QVERIFY(setModificationTime(inPlayers(name), 11min));

    removeStaleTemporaryFiles(fixture.players);

    // A younger one may still be being written; what a lock's folder holds besides its mark was
    // not made by Tikomar, and keeps its folder.
    QCOMPARE(entriesOf(fixture.players),
             (QStringList{u".tikomar-lock-Max"_s, u".tikomar-tmp-fresh1"_s,
                          u".tikomar-tmp-stale3"_s, u"Léa"_s, u"Max"_s}));
    // The stale link was removed as an entry, and the file it led to was not touched.
    QCOMPARE(contentOf(outside), QByteArray("kept"));
}

// The class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included after it.
QTEST_GUILESS_MAIN(TestPlayerFileOnDisk)
#include "test_player_file_on_disk.moc"
