// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Player files the way schools set machines up: the class folder linked to another file system,
// a read-only ./Eleves, files a teacher froze, umasks, lines written by older systems in
// Latin-1, files far too big to be a player's, and names that are not UTF-8.

#include "core/storage/bidi.h"
#include "core/storage/player_file.h"
#include "core/storage/safe_rewrite.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

// A series of `points` played to its end and recorded by the series clock: "Jouer", or
// "Continuer" after a series that ended, then the start button.
void playSeries(WindowFixture& fixture, int points)
{
    const QWidget* endPanel = fixture.find(layout::endPanel.name);
    click(fixture, endPanel && !endPanel->isHidden() ? layout::continueButton.name
                                                     : layout::playButton.name);
    click(fixture, layout::startButton.name);
    answerRight(fixture, points);
    tickToTheEnd(fixture);
}

QListView* fileViewOf(const WindowFixture& fixture)
{
    return fixture.find<QListView>(layout::playerFileView.name);
}

bool isPlayable(const WindowFixture& fixture)
{
    return fixture.find<QPushButton>(layout::playButton.name)->isEnabled();
}

// Root writes anywhere, so permissions are tried as an ordinary user: as root, the effective
// user and group become nobody's for one scope.
class AsOrdinaryUser {
public:
    static constexpr uid_t nobody = 65534;

    AsOrdinaryUser() : switched(::geteuid() == 0)
    {
        if (switched)
            switched = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (switched)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
    }

    // Lets the ordinary user own `path`, as a class folder belongs to the pupils' account.
    static bool hand(const QString& path)
    {
        return ::geteuid() != 0 ||
               ::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0;
    }

    bool isOrdinary() const { return ::geteuid() != 0; }

private:
    bool switched;
};

} // namespace

class SchoolSetupsTest : public QObject {
    Q_OBJECT

private slots:
    void classFolderOnAnotherFileSystemIsRegisteredAndRecorded()
    {
        QTemporaryDir share(u"/dev/shm/tikomar-share-XXXXXX"_s);
        QTemporaryDir folder;
        if (!share.isValid())
            QSKIP("No /dev/shm here");
        if (statusOf(share.path()).st_dev == statusOf(folder.path()).st_dev)
            QSKIP("/dev/shm is on the file system of the temporary folder");
        QVERIFY(QDir(folder.path()).mkpath(u"Eleves"_s));
        QVERIFY(QFile::link(share.path(), folder.filePath(u"Eleves/TALUG1"_s)));
        {
            WindowFixture fixture(folder.path());
            registerAndChoose(fixture, u"Marie"_s);
            playSeries(fixture, 3);
            QCOMPARE(fixture.dialogs->errors, QStringList());
        }
        QCOMPARE(entriesOf(share.path()), (QStringList{u".journal"_s, u"Marie"_s}));
        QCOMPARE(entriesOf(folder.filePath(u"Eleves"_s)), QStringList{u"TALUG1"_s});

        // The next start finds the player on the share.
        WindowFixture again(folder.path());
        QCoreApplication::processEvents(); // the players are listed once the window is up
        QCOMPARE(itemsOf(again.find<QComboBox>(layout::playerChooser.name)),
                 QStringList{u"Marie"_s});
        choosePlayer(again, u"Marie"_s);
        QCOMPARE(itemsOf(fileViewOf(again)),
                 QStringList{u"Niveau 1 - nombres 1 à 17 : 3 points."_s});
    }

    void readOnlyElevesFolderWithAWritableClassFolder()
    {
        WindowFixture fixture;
        QVERIFY(setPermissions(fixture.folder(), 0755));
        QVERIFY(AsOrdinaryUser::hand(playersFolder));
        QVERIFY(setPermissions(u"Eleves"_s, 0555));
        {
            const AsOrdinaryUser ordinary;
            QVERIFY(ordinary.isOrdinary());
            registerAndChoose(fixture, u"Marie"_s);
            playSeries(fixture, 3);
            QCOMPARE(fixture.dialogs->errors, QStringList());
            QCOMPARE(playerFileBytes(u"Marie"_s),
                     (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
            QCOMPARE(entriesOf(playersFolder),
                     (QStringList{u".journal"_s, u".tikomar-play-Marie"_s, u"Marie"_s}));
            QCOMPARE(entriesOf(u"Eleves"_s), QStringList{u"TALUG1"_s});

            // A class folder that cannot be written: the box says why, in French.
            QVERIFY(setPermissions(playersFolder, 0555));
            registerPlayer(fixture, u"Zoe"_s);
            QCOMPARE(fixture.dialogs->errors,
                     QStringList{u"Impossible d'enregistrer le fichier « %1 » : permission "
                                 u"refusée."_s.arg(shownPlayerFile(u"Zoe"_s))});
            QCOMPARE(entriesOf(playersFolder),
                     (QStringList{u".journal"_s, u".tikomar-play-Marie"_s, u"Marie"_s}));
        }
        QVERIFY(setPermissions(playersFolder, 0755));
        QVERIFY(setPermissions(u"Eleves"_s, 0755));
    }

    void frozenPlayerFileIsNeverRewritten_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0444") << 0444;
        QTest::newRow("0400") << 0400;
    }

    void frozenPlayerFileIsNeverRewritten()
    {
        QFETCH(int, mode);
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        QVERIFY(setPermissions(playersFolder + u"Marie"_s, mode_t(mode)));
        click(fixture, layout::playButton.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 4);

        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(fixture.dialogs->errors,
                 QStringList{u"Impossible d'enregistrer le fichier « %1 » : le fichier est en "
                             u"lecture seule.\n\nLa série est gardée : Tikomar l'enregistrera "
                             u"avec la prochaine."_s.arg(shownPlayerFile(u"Marie"_s))});
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        QCOMPARE(permissionsOf(playersFolder + u"Marie"_s), mode_t(mode));
        // Beside the frozen file, only what Tikomar keeps of its own: the answers of the series
        // (in the journals' folder); the mark of who plays went with Marie.
        QCOMPARE(entriesOf(playersFolder), (QStringList{u".journal"_s, u"Marie"_s}));
        QCOMPARE(entriesOf(playersFolder + u".journal"_s), QStringList{u"erreurs"_s});
        QCOMPARE(fixture.core().unsavedSeries(), 1);

        // Once the teacher lets it be written again, the same series is recorded.
        QVERIFY(setPermissions(playersFolder + u"Marie"_s, 0640));
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 4 points."));
        QCOMPARE(permissionsOf(playersFolder + u"Marie"_s), mode_t(0640));
        QVERIFY(!fixture.find(layout::playerPanel.name)->isHidden());
    }

    void newPlayerFilesFollowTheUmask_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::newRow("077") << 077 << 0600;
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("002") << 002 << 0664;
    }

    void newPlayerFilesFollowTheUmask()
    {
        QFETCH(int, umask);
        QFETCH(int, mode);
        WindowFixture fixture;
        // A link may lead to a file within the players' folder, here in a folder of its own.
        QVERIFY(QDir().mkpath(playersFolder + u"partage"_s));
        const QString target = playersFolder + u"partage/cible"_s;
        writePlayerFile(u"partage/cible"_s, golden::registeredFile);
        QVERIFY(setPermissions(target, 0666));
        QVERIFY(QFile::link(u"partage/cible"_s, playersFolder + u"Lien"_s));
        {
            const Umask mask(umask);
            registerAndChoose(fixture, u"Marie"_s);
            QCOMPARE(permissionsOf(playersFolder + u"Marie"_s), mode_t(mode));
            playSeries(fixture, 2);
            QCOMPARE(permissionsOf(playersFolder + u"Marie"_s), mode_t(mode));

            // A linked player file becomes a file of its own, never as open as its target.
            choosePlayer(fixture, u"Lien"_s);
            playSeries(fixture, 2);
        }
        QVERIFY(S_ISREG(statusOf(playersFolder + u"Lien"_s).st_mode));
        QCOMPARE(permissionsOf(playersFolder + u"Lien"_s), mode_t(mode));
        QCOMPARE(permissionsOf(target), mode_t(0666));
        QCOMPARE(playerFileBytes(u"partage/cible"_s), golden::registeredFile);
        QCOMPARE(fixture.dialogs->errors, QStringList());
    }

    void latin1LinesKeepTheirBytes()
    {
        WindowFixture fixture;
        const QByteArray old = "*_*\r\n2\r\nTes r\xe9sultats :\r\n"
                               "Niveau 1 - nombres 1 \xe0 17 : 25 points.\r\n"
                               "\xff\xfe odd \xc3 bytes";
        writePlayerFile(u"Leo"_s, old);
        choosePlayer(fixture, u"Leo"_s);
        QCOMPARE(itemsOf(fileViewOf(fixture)),
                 (QStringList{u"ÿþ odd Ã bytes"_s, u"Niveau 1 - nombres 1 à 17 : 25 points."_s}));

        playSeries(fixture, 3);
        const QByteArray recorded = "Niveau atteint :\n2\nTes r\xe9sultats :\n"
                                    "Niveau 1 - nombres 1 \xe0 17 : 25 points.\n"
                                    "\xff\xfe odd \xc3 bytes\n"
                                    "Niveau 2 - nombres 1 \xc3\xa0 22 : 3 points.";
        QCOMPARE(playerFileBytes(u"Leo"_s), recorded);

        // A file whose load failed is never rewritten: nobody plays until a file loads whole.
        const QByteArray bad = "*_*\nabc\nTes r\xe9sultats :\n\xe9t\xe9";
        writePlayerFile(u"Bad"_s, bad);
        choosePlayer(fixture, u"Bad"_s);
        QTest::keyClick(fixture.find(layout::playerChooser.name), Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(fixture.dialogs->errors,
                 QStringList{u"\"%1\" is an invalid integer"_s.arg(bidi::isolated(u"abc"_s))});
        QVERIFY(!isPlayable(fixture));
        QCOMPARE(playerFileBytes(u"Bad"_s), bad);
    }

    void fileFarTooBigIsRefusedAndNeverRewritten()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        const QString giant = playersFolder + u"Geant"_s;
        writePlayerFile(u"Geant"_s, golden::registeredFile);
        QVERIFY(QFile::resize(giant, playerfile::maxFileBytes + 1));
        QVERIFY(setModificationTime(giant, std::chrono::hours(1)));
        const struct stat before = statusOf(giant);

        // Typed, the name says why in the panel; chosen with Enter, in the error box too.
        choosePlayer(fixture, u"Geant"_s);
        const QString refused =
            u"Impossible de lire le fichier « %1 » : il dépasse 16 Mio et "
            u"ne peut pas être le fichier d'un joueur."_s.arg(shownPlayerFile(u"Geant"_s));
        QCOMPARE(fixture.dialogs->errors, QStringList());
        QCOMPARE(fixture.find<QLabel>(layout::playerNotice.name)->text(), refused);
        QTest::keyClick(fixture.find(layout::playerChooser.name), Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(fixture.dialogs->errors, QStringList{refused});
        QCOMPARE(itemsOf(fileViewOf(fixture)), QStringList());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(1));

        // Nobody plays: a series prepared from the menu is recorded nowhere, and the file stays
        // as it was.
        QVERIFY(!isPlayable(fixture));
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 5);
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(fixture.dialogs->errors, QStringList{refused});
        const struct stat after = statusOf(giant);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtime, before.st_mtime);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(entriesOf(playersFolder), (QStringList{u"Geant"_s, u"Marie"_s}));
    }

    void newestSeriesIsShownWithoutScrolling()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QByteArray file = golden::registeredFile;
        for (int series = 1; series <= 500; ++series)
            file +=
                "Niveau 1 - nombres 1 \xc3\xa0 17 : " + QByteArray::number(series) + " points.\n";
        writePlayerFile(u"Marie"_s, file);
        QListView* list = fileViewOf(fixture);
        const auto rowIsShown = [list](int row) {
            const QRect place = list->visualRect(list->model()->index(row, 0));
            return !place.isEmpty() && list->viewport()->rect().contains(place);
        };

        // The newest series first, in view; the oldest further down.
        choosePlayer(fixture, u"Marie"_s);
        QCoreApplication::processEvents();
        QCOMPARE(itemsOf(list).first(), u"Niveau 1 - nombres 1 à 17 : 500 points."_s);
        QVERIFY(rowIsShown(0));
        QVERIFY(!rowIsShown(499));

        // Recorded at the end of the series, while the list is hidden, then shown again.
        playSeries(fixture, 7);
        QVERIFY(fixture.find(layout::playerPanel.name)->isHidden());
        click(fixture, layout::otherPlayerButton.name);
        choosePlayer(fixture, u"Marie"_s);
        QCoreApplication::processEvents();
        QCOMPARE(itemsOf(fileViewOf(fixture)).size(), 501);
        QCOMPARE(itemsOf(fileViewOf(fixture)).first(), u"Niveau 1 - nombres 1 à 17 : 7 points."_s);
        QVERIFY(rowIsShown(0));
    }

    void onlyReachablePlayersAreListedAndStaleTemporaryFilesGo()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(playersFolder));
        QDir::setCurrent(folder.path());
        writePlayerFile(u"Anne"_s, golden::registeredFile);
        writePlayerFile(u"Léa"_s, golden::registeredFile);
        const QByteArray latin1Name = QFile::encodeName(playersFolder) + "Ren\xe9";
        const int latin1File = ::open(latin1Name.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(latin1File >= 0 && ::close(latin1File) == 0);
        for (const QString& name : {u".tikomar-tmp-Fresh1"_s, u".tikomar-tmp-Stale1"_s})
            writePlayerFile(name, "Niveau atteint :\n2\nTes r");
        QVERIFY(setModificationTime(playersFolder + u".tikomar-tmp-Stale1"_s,
                                    playerfile::staleAfter + std::chrono::seconds(1)));
        {
            WindowFixture fixture(folder.path());
            QCoreApplication::processEvents(); // the players are listed once the window is up
            QCOMPARE(itemsOf(fixture.find<QComboBox>(layout::playerChooser.name)),
                     (QStringList{u"Anne"_s, u"Léa"_s}));
            QCOMPARE(fixture.dialogs->errors, QStringList());

            // Typed by hand, a temporary file's name is not a player either.
            choosePlayer(fixture, u".tikomar-tmp-Fresh1"_s);
            QCOMPARE(itemsOf(fileViewOf(fixture)), QStringList());
            QVERIFY(!isPlayable(fixture));
        }
        QCOMPARE(entriesOf(folder.filePath(playersFolder)),
                 (QStringList{u".tikomar-tmp-Fresh1"_s, u"Anne"_s, u"Léa"_s}));
        // Qt cannot name the Latin-1 one, which is left in place: removed by its bytes.
        QCOMPARE(::unlink((QFile::encodeName(folder.path()) + '/' + latin1Name).constData()), 0);
    }
};

QTEST_MAIN(SchoolSetupsTest)
#include "test_school_setups.moc"
