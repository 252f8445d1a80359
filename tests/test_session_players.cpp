// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sessions about the players: registering and choosing them, and a second run of the
// program that finds every player as the first one left them.

#include "tests/played_session.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Plays whole sessions in a MainWindow and checks what the window shows against the bytes left in
// the players' files. The first test stays in one session, registering three players and then
// choosing one of them. The second opens two sessions in turn on the same folder, so what the
// later one knows of the players comes from the files the earlier one wrote. In both, a player
// must be registered or chosen before the play button can be used.
class SessionPlayersTest : public QObject {
    Q_OBJECT

private slots:
    void registeringPlayersThenChoosingOne()
    {
        PlayedSession session;
        MainWindow& window = session.window();
        PLAY(showActive(session.window()));
        // With no player yet the chooser has no items, and the prompt it displays is not counted
        // as one.
        QCOMPARE(itemsOf(session.chooser()), QStringList());
        QCOMPARE(session.chooser()->currentText(), choicePrompt);

        PLAY(session.registerNewPlayer(u"Marie"_s));
        QCOMPARE(playerFileBytes(u"Marie"_s).size(), 23);
        PLAY(session.registerNewPlayer(u"Léo"_s));
        PLAY(session.registerNewPlayer(u"anne"_s));
        // Sorted without regard to case: the lower-case name does not go last.
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_s, u"Léo"_s, u"Marie"_s}));
        PLAY(session.checkFolderHoldsOnly({u"anne"_s, u"Léo"_s, u"Marie"_s}));

        // Registering chooses the new player, ready to play; the box is ready for the next name.
        QCOMPARE(session.newPlayerBox()->text(), u"Inscrire nouveau joueur ici."_s);
        // anne was registered last, so the caption is hers even though Marie was first in.
        QCOMPARE(window.windowTitle(), captionFor(u"anne"_s, 1));
        PLAY(checkReachable(session, session.button(layout::playButton.name)));
        QCOMPARE(shownFile(session), seriesShown(golden::registeredFile));

        // A name already taken is refused and leaves the file as it was.
        PLAY(typeOver(session.newPlayerBox(), u"Marie"_s));
        PLAY(click(session, layout::registerButton.name));
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_s, u"Léo"_s, u"Marie"_s}));
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);

        PLAY(session.chooseRegistered(u"Marie"_s));
        // The caption is spelled out here, so this check does not rest on captionFor.
        QCOMPARE(
            window.windowTitle(),
            u" Identifier un nombre sur une graduation. Tu es Marie et tu joues au niveau 1."_s);
        QCOMPARE(shownFile(session), seriesShown(golden::registeredFile));
        QCOMPARE(session.exercise().level(), 1);
        PLAY(checkReachable(session, session.button(layout::playButton.name)));
        PLAY(session.checkFolderHoldsOnly({u"anne"_s, u"Léo"_s, u"Marie"_s}));
    }

    void aSecondRunFindsEveryPlayerAsLeft()
    {
        // The head holds the level reached, the line the level played: 21 points at level 1 raise
        // Marie to 2. The comparison is by bytes, so the "à" needs this source to stay in UTF-8.
        const QByteArray marieFile =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 21 points.";
        // Two points earn no rise; Léo's 2 comes from the next-level command that ends his series.
        const QByteArray leoFile =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 2 points.";
        // Declared outside the inner block because QTemporaryDir deletes its folder when
        // destroyed, and both sessions need it.
        QTemporaryDir classroom;
        QVERIFY(classroom.isValid());
        QStringList marieLeft;
        QStringList leoLeft;
        {
            PlayedSession first(classroom.path());
            MainWindow& window = first.window();
            PLAY(showActive(first.window()));
            PLAY(first.registerNewPlayer(u"Marie"_s));
            PLAY(first.registerNewPlayer(u"Léo"_s));
            // Registering Léo made him the chosen player, so Marie has to be chosen again before
            // her series.
            PLAY(first.chooseRegistered(u"Marie"_s));
            PLAY(first.playWholeSeries(21));
            marieLeft = shownFile(first);
            PLAY(click(first, layout::otherPlayerButton.name));
            PLAY(first.chooseRegistered(u"Léo"_s));
            PLAY(click(first, layout::playButton.name));
            PLAY(first.pressStart());
            PLAY(first.scorePoints(2));
            // Leaving the series by this command records its 2 points under level 1, then moves
            // the level to 2.
            PLAY(first.choose(nextLevel));
            leoLeft = shownFile(first);
            // Back to the player choice before the next series starts: nothing to record.
            PLAY(first.choose(u"Changer de joueur"_s));
            QVERIFY(isShown(first, layout::playerPanel.name));
            QVERIFY(!isShown(first, layout::startButton.name));
            QVERIFY(!first.button(layout::playButton.name)->isEnabled());
            QVERIFY(window.close());
            QCOMPARE(playerFileBytes(u"Marie"_s), marieFile);
            QCOMPARE(playerFileBytes(u"Léo"_s), leoFile);
        }

        PlayedSession second(classroom.path());
        MainWindow& window = second.window();
        PLAY(showActive(second.window()));
        QCOMPARE(itemsOf(second.chooser()), (QStringList{u"Léo"_s, u"Marie"_s}));
        // The new run opens with nobody chosen: no name in the caption and nothing to play yet.
        QCOMPARE(second.chooser()->currentText(), choicePrompt);
        QCOMPARE(window.windowTitle(), u"Tikomar."_s);
        QVERIFY(!second.button(layout::playButton.name)->isEnabled());

        PLAY(second.chooseRegistered(u"Marie"_s));
        // Compared twice: with what the first window displayed, then with the expected file, so an
        // error common to both windows would still show.
        QCOMPARE(shownFile(second), marieLeft);
        QCOMPARE(shownFile(second), seriesShown(marieFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));
        PLAY(checkReachable(second, second.button(layout::playButton.name)));

        PLAY(second.chooseRegistered(u"Léo"_s));
        QCOMPARE(shownFile(second), leoLeft);
        QCOMPARE(shownFile(second), seriesShown(leoFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_s, 2));

        // Choosing players only reads their files, so the bytes are still those of the first run.
        QCOMPARE(playerFileBytes(u"Marie"_s), marieFile);
        QCOMPARE(playerFileBytes(u"Léo"_s), leoFile);
        PLAY(second.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));
    }
};

QTEST_MAIN(SessionPlayersTest)
#include "test_session_players.moc"
