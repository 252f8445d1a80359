// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The players' folder and the session without a window: who is listed, who may register and
// who plays.

#include "core/storage/bidi.h"
#include "core/storage/player_file.h"
#include "tests/golden_files.h"
#include "tests/player_file_checks.h"
#include "tests/session_in_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the players' folder and the Session directly, with player files written to disk and no
// window. Choosing a player starts a read that waitForFolder() waits for, so the tests call it
// before looking at player(), canPlay() or the signals. Names are checked through the listing and
// registerPlayer(), broken files through the problem signal and loadFailure(). Each test makes its
// own SessionInFolder, so no player carries over.
class PlayersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row. The current folder is shared by the
    // process, and leaving it keeps a later test from starting in the folder of an earlier one.
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void playersAreListedInFrenchOrderAndFoldersNever()
    {
        SessionInFolder in;
        QVERIFY(QDir(in.folder.path()).mkdir(u"old"_s));
        for (const QString& name : {u"Zoé"_s, u"Ömer"_s, u"Élodie"_s, u"emma"_s, u"bob"_s,
                                    u".cache"_s, u"Anne"_s, u"anne"_s})
            in.write(name, golden::registeredFile);
        // Accents and case do not decide first: Élodie comes before emma because l precedes m, and
        // Ömer sorts as an o. By plain character codes Zoé would come before anne, and Élodie
        // after emma.
        QCOMPARE(in.folder.playerNames(),
                 (QStringList{u".cache"_s, u"Anne"_s, u"anne"_s, u"bob"_s, u"Élodie"_s, u"emma"_s,
                              u"Ömer"_s, u"Zoé"_s}));
    }

    void registrationTakesANewUsableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a new name") << "Léa" << true;
        QTest::newRow("null") << "null" << true;
        QTest::newRow("two spaces") << "  " << false;
        // The no-break space is trimmed like the others, which leaves an empty name.
        QTest::newRow("spaces and a no-break space") << u"  \u00a0 "_s << false;
        QTest::newRow("a leading dot") << ".cache" << false;
        QTest::newRow("another case of a player") << "anne" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one space") << " " << false;
        QTest::newRow("the chooser's prompt") << "Qui joue ?" << false;
        QTest::newRow("the box's prompt") << "Inscrire nouveau joueur ici." << false;
        QTest::newRow("a player") << "Anne" << false;
        QTest::newRow("a folder") << "old" << false;
        QTest::newRow("a slash") << "a/b" << false;
        // The limit counts bytes, not letters: é takes two in UTF-8, so 120 of them make 240.
        QTest::newRow("240 bytes") << QString(120, u'é') << false;
    }

    void registrationTakesANewUsableName()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        SessionInFolder in;
        // The folder and the player Anne exist for every row, and the rows that clash with them
        // rely on it.
        QVERIFY(QDir(in.folder.path()).mkdir(u"old"_s));
        in.write(u"Anne"_s, golden::registeredFile);
        QCOMPARE(in.session.registerPlayer(name), taken);
        if (taken)
            QCOMPARE(in.bytesOf(name), golden::registeredFile);
    }

    void nobodyPlaysUntilAFileIsLoadedWhole()
    {
        SessionInFolder in;
        // Four choices follow, Marie, Mar, Marie again and Bad, and each gives two signals whether
        // or not it loads: hence the eight counted at the end.
        QSignalSpy changes(&in.session, &Session::playerChanged);
        QSignalSpy problems(&in.session, &Session::problem);
        in.write(u"Marie"_s, golden::registeredAt(4));
        in.write(u"Bad"_s, "*_*\nabc\n");
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        QCOMPARE(in.session.player()->name, u"Marie"_s);
        QCOMPARE(in.session.exercise().level(), 4);
        QVERIFY(in.session.canPlay());
        // Part of a name matches no player. It leaves nobody playing but is not a problem: the
        // single one counted below comes from Bad.
        in.session.choosePlayer(u"Mar"_s);
        in.session.waitForFolder();
        QVERIFY(!in.session.player());
        QVERIFY(!in.session.canPlay());
        // Marie is loaded again so that the failure of Bad has a player to take away.
        in.session.choosePlayer(u"Marie"_s);
        in.session.waitForFolder();
        in.session.choosePlayer(u"Bad"_s);
        in.session.waitForFolder();
        QCOMPARE(problems.count(), 1);
        QCOMPARE(problems.at(0).at(0).toString(),
                 u"\"%1\" is an invalid integer"_s.arg(bidi::isolated(u"abc"_s)));
        QVERIFY(!in.session.player());
        QVERIFY(!in.session.canPlay());
        // Each choice is said twice: nobody plays while its file is read, then who was read.
        QCOMPARE(changes.count(), 8);
    }

    // A player file has one line per series: a file of more lines than any child could have
    // played is refused, naming the file, as one too large is. Typing its name puts up no box;
    // choosing it tells why.
    void aFileOfMoreLinesThanAnyPlayersIsRefused_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<qsizetype>("count"); // line ends after the registered player's head
        QTest::addColumn<bool>("refused");
        // The head is three lines, and each line end after it ends one more.
        const qsizetype atTheBound = playerfile::maxLines - 3;
        // With the 500,000 lines that the message gives, this is 499,997 line ends after the three
        // lines of the head.
        QTest::newRow("as many lines as a player file may have")
            << QByteArray("\n") << atTheBound << false;
        QTest::newRow("one line feed more") << QByteArray("\n") << atTheBound + 1 << true;
        QTest::newRow("one CRLF more") << QByteArray("\r\n") << atTheBound + 1 << true;
        QTest::newRow("one carriage return more") << QByteArray("\r") << atTheBound + 1 << true;
        // The head and the line feeds together make exactly maxFileBytes, a size still accepted,
        // so the refusal comes from the number of lines.
        QTest::newRow("16 MiB of line feeds")
            << QByteArray("\n")
            << qsizetype(playerfile::maxFileBytes - golden::registeredFile.size()) << true;
    }

    void aFileOfMoreLinesThanAnyPlayersIsRefused()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(qsizetype, count);
        QFETCH(bool, refused);
        SessionInFolder in;
        in.write(u"Tom"_s, golden::registeredFile + lineEnd.repeated(count));
        const QString message = u"Impossible de lire le fichier « %1 » : il a plus de 500\u202f000 "
                                u"lignes et ne peut pas être le fichier d'un joueur."_s.arg(
                                    QDir::current().absoluteFilePath(u"Eleves/TALUG1/Tom"_s));
        QCOMPARE(failureMessage(in.folder.load(u"Tom"_s)),
                 refused ? std::optional(message) : std::nullopt);

        QSignalSpy problems(&in.session, &Session::problem);
        // Typing comes first: its failure is kept in loadFailure() and no problem is signalled.
        // The same name is then chosen outright, and the count goes from 0 to 1.
        in.session.choosePlayer(u"Tom"_s, Session::Naming::Typing);
        in.session.waitForFolder();
        QCOMPARE(bool(in.session.player()), !refused);
        QCOMPARE(in.session.loadFailure(), refused ? std::optional(message) : std::nullopt);
        QCOMPARE(problems.count(), 0);
        in.session.choosePlayer(u"Tom"_s);
        in.session.waitForFolder();
        QCOMPARE(problems.count(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(problems.at(0).at(0).toString(), message);
        else
            QCOMPARE(in.session.player()->lines.size(), playerfile::maxLines);
    }
};

QTEST_GUILESS_MAIN(PlayersTest)
#include "test_players.moc"
