// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sessions about the players: registering and choosing them, and a second run of the
// program that finds every player as the first one left them.

#include "tests/played_session.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class SessionPlayersTest : public QObject {
    Q_OBJECT

private slots:
    void registeringPlayersThenChoosingOne()
    {
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.open());
        QCOMPARE(itemsOf(session.chooser()), QStringList());
        QCOMPARE(session.chooser()->currentText(), choicePrompt);

        PLAY(session.registerPlayer(u"Marie"_s));
        QCOMPARE(playerFileBytes(u"Marie"_s).size(), 23);
        PLAY(session.registerPlayer(u"Léo"_s));
        PLAY(session.registerPlayer(u"anne"_s));
        // Sorted without regard to case: the lower-case name does not go last.
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_s, u"Léo"_s, u"Marie"_s}));
        PLAY(session.checkFolderHoldsOnly({u"anne"_s, u"Léo"_s, u"Marie"_s}));

        // Registering chooses the new player, ready to play; the box is ready for the next name.
        QCOMPARE(session.newPlayerBox()->text(), u"Inscrire nouveau joueur ici."_s);
        QCOMPARE(window.windowTitle(), captionFor(u"anne"_s, 1));
        PLAY(session.checkReachable(session.button(layout::playButton.name)));
        QCOMPARE(session.shownFile(), seriesShown(golden::registeredFile));

        // A name already taken is refused and leaves the file as it was.
        PLAY(session.typeOver(session.newPlayerBox(), u"Marie"_s));
        PLAY(session.click(session.button(layout::registerButton.name)));
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_s, u"Léo"_s, u"Marie"_s}));
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);

        PLAY(session.choosePlayer(u"Marie"_s));
        QCOMPARE(
            window.windowTitle(),
            u" Identifier un nombre sur une graduation. Tu es Marie et tu joues au niveau 1."_s);
        QCOMPARE(session.shownFile(), seriesShown(golden::registeredFile));
        QCOMPARE(session.exercise().level(), 1);
        PLAY(session.checkReachable(session.button(layout::playButton.name)));
        PLAY(session.checkFolderHoldsOnly({u"anne"_s, u"Léo"_s, u"Marie"_s}));
    }

    void aSecondRunFindsEveryPlayerAsLeft()
    {
        const QByteArray marieFile =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 21 points.";
        const QByteArray leoFile =
            golden::recordedHead(2) + "Niveau 1 - nombres 1 à 17 : 2 points.";
        QTemporaryDir classroom;
        QVERIFY(classroom.isValid());
        QStringList marieLeft;
        QStringList leoLeft;
        {
            PlayedSession first(classroom.path());
            MainWindow& window = first.window;
            PLAY(first.open());
            PLAY(first.registerPlayer(u"Marie"_s));
            PLAY(first.registerPlayer(u"Léo"_s));
            PLAY(first.choosePlayer(u"Marie"_s));
            PLAY(first.playSeriesToTheEnd(21));
            marieLeft = first.shownFile();
            PLAY(first.click(first.button(layout::otherPlayerButton.name)));
            PLAY(first.choosePlayer(u"Léo"_s));
            PLAY(first.click(first.button(layout::playButton.name)));
            PLAY(first.pressStart());
            PLAY(first.scorePoints(2));
            PLAY(first.choose(nextLevel));
            leoLeft = first.shownFile();
            // Back to the player choice before the next series starts: nothing to record.
            PLAY(first.choose(u"Changer de joueur"_s));
            QVERIFY(first.isShown(layout::playerPanel.name));
            QVERIFY(!first.isShown(layout::startButton.name));
            QVERIFY(!first.button(layout::playButton.name)->isEnabled());
            QVERIFY(window.close());
            QCOMPARE(playerFileBytes(u"Marie"_s), marieFile);
            QCOMPARE(playerFileBytes(u"Léo"_s), leoFile);
        }

        PlayedSession second(classroom.path());
        MainWindow& window = second.window;
        PLAY(second.open());
        QCOMPARE(itemsOf(second.chooser()), (QStringList{u"Léo"_s, u"Marie"_s}));
        QCOMPARE(second.chooser()->currentText(), choicePrompt);
        QCOMPARE(window.windowTitle(), u"Tikomar."_s);
        QVERIFY(!second.button(layout::playButton.name)->isEnabled());

        PLAY(second.choosePlayer(u"Marie"_s));
        QCOMPARE(second.shownFile(), marieLeft);
        QCOMPARE(second.shownFile(), seriesShown(marieFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 2));
        PLAY(second.checkReachable(second.button(layout::playButton.name)));

        PLAY(second.choosePlayer(u"Léo"_s));
        QCOMPARE(second.shownFile(), leoLeft);
        QCOMPARE(second.shownFile(), seriesShown(leoFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_s, 2));

        QCOMPARE(playerFileBytes(u"Marie"_s), marieFile);
        QCOMPARE(playerFileBytes(u"Léo"_s), leoFile);
        PLAY(second.checkFolderHoldsOnly({u"Léo"_s, u"Marie"_s}));
    }
};

QTEST_MAIN(SessionPlayersTest)
#include "test_session_players.moc"
