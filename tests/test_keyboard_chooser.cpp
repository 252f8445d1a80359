// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the child sees in the chooser is who plays: the chooser loads the name it shows, whether
// typed, completed, picked or chosen again, and a file that cannot be read shows one box.

#include "core/storage/bidi.h"
#include "tests/golden_files.h"
#include "tests/keyboard_fixture.h"
#include "ui/settling_box.h"

using namespace std::chrono_literals;

class KeyboardChooserTest : public QObject {
    Q_OBJECT

private slots:
    // With Marie registered, "Ma" completes to "Marie": Marie is loaded, played and recorded.
    void aCompletedNameLoadsThePlayerItShows()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QLineEdit* chooser = typeMaOverLeo(fixture);
        QCOMPARE(chooser->text(), u"Marie"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
        QVERIFY(fixture.button(layout::playButton.name)->isEnabled());

        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 3);
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(playerFileBytes(u"Léo"_s), golden::registeredFile);
        QCOMPARE(playerFileBytes(u"Ma"_s), QByteArray("<missing>"));
    }

    // The completion dropped with Delete leaves "Ma", which names nobody: nobody plays.
    void aNameWithoutAFileLeavesNobodyToPlay()
    {
        WindowFixture fixture;
        QLineEdit* chooser = typeMaOverLeo(fixture);
        press(Qt::Key_Delete);
        QCOMPARE(chooser->text(), u"Ma"_s);
        QVERIFY(!fixture.core().player());
        QVERIFY(!fixture.button(layout::playButton.name)->isEnabled());
        QCOMPARE(itemsOf(fixture.find<QListView>(layout::playerFileView.name)), QStringList());
        QVERIFY(!fixture.window().windowTitle().contains(u"Léo"_s));
    }

    // Anne and anne, two players from before a name had to differ by more than case, stay two,
    // through Enter and through leaving the box.
    void namesThatDifferByCaseStayApart()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        writePlayerFile(u"Anne"_s, golden::registeredFile);
        writePlayerFile(u"anne"_s, golden::registeredFile);
        QLineEdit* chooser = fixture.chooser()->lineEdit();
        clickIntoChooser(fixture);
        QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
        typeText(chooser, u"anne"_s);
        fixture.waitForFolder();
        QCOMPARE(playerName(fixture), u"anne"_s);
        QVERIFY(fixture.find<QLabel>(layout::playerNotice.name)->isHidden());
        // Enter plays anne, who can play.
        press(Qt::Key_Return);
        QCOMPARE(chooser->text(), u"anne"_s);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"anne"_s, 1));
        playToTheEnd(fixture, 2);
        // Leaving the box by clicking "Jouer" plays Anne.
        click(fixture, layout::otherPlayerButton.name);
        typeOver(chooser, u"Anne"_s);
        fixture.waitForFolder();
        click(fixture, layout::playButton.name);
        QCOMPARE(chooser->text(), u"Anne"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Anne"_s, 1));
        playToTheEnd(fixture, 1);
        QCOMPARE(playerFileBytes(u"anne"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));
        QCOMPARE(playerFileBytes(u"Anne"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 1 points."));
    }

    // Enter in the chooser loads the name it shows, and plays it once it can play: the child
    // never looks for "Jouer".
    void enterLoadsThenPlays()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        writePlayerFile(u"Tom"_s, golden::registeredAt(3));
        showActive(window);
        QLineEdit* chooser = fixture.chooser()->lineEdit();
        clickIntoChooser(fixture);
        QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
        typeText(chooser, u"To"_s);
        press(Qt::Key_Delete); // the completion to "Tom" dropped: nobody plays yet
        fixture.waitForFolder();
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        typeText(chooser, u"m"_s);
        press(Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(playerName(fixture), u"Tom"_s);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QVERIFY(isEnabled(fixture, layout::playButton.name));
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));

        press(Qt::Key_Return);
        QVERIFY(!isShown(fixture, layout::playerPanel.name));
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"Tom"_s, 3));
        playToTheEnd(fixture, 4);
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 (golden::recordedHead(3) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 4 points."));
    }

    // A name typed without its accents or capitals names nobody; the panel offers the one player
    // it spells, and Enter loads them. A name that is a player's, or that spells two players',
    // offers nobody.
    void aNameSpelledOtherwiseOffersThePlayer_data()
    {
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("loadedOnEnter");
        QTest::newRow("without its accent")
            << QStringList{u"Anne"_s, u"Zoé"_s} << u"zoe"_s << u"Zoé"_s << u"Zoé"_s;
        QTest::newRow("in capitals, a space after")
            << QStringList{u"Léa"_s, u"Léo"_s} << u"LEA "_s << u"Léa"_s << u"Léa"_s;
        QTest::newRow("a ligature spelled out") << QStringList{u"Chloé"_s, u"Lœtitia"_s}
                                                << u"loetitia"_s << u"Lœtitia"_s << u"Lœtitia"_s;
        QTest::newRow("two players spelled so")
            << QStringList{u"Léa"_s, u"Lea"_s} << u"lea"_s << QString() << QString();
        QTest::newRow("a beginning only")
            << QStringList{u"Zoé"_s} << u"zo"_s << QString() << QString();
    }

    void aNameSpelledOtherwiseOffersThePlayer()
    {
        QFETCH(QStringList, players);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, loadedOnEnter);
        WindowFixture fixture;
        for (const QString& player : players)
            writePlayerFile(player, golden::registeredAt(2));
        showActive(fixture.window());
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        QLineEdit* chooser = fixture.chooser()->lineEdit();
        clickIntoChooser(fixture);
        typeOver(chooser, typed);
        fixture.waitForFolder();
        QVERIFY(!fixture.core().player());
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QCOMPARE(notice->isHidden(), offered.isEmpty());
        if (!offered.isEmpty())
            QCOMPARE(notice->text(), u"C'est toi, %1 ?"_s.arg(offered));

        press(Qt::Key_Return);
        fixture.waitForFolder();
        QVERIFY(fixture.dialogs->errors.isEmpty());
        QCOMPARE(playerName(fixture), loadedOnEnter);
        QCOMPARE(chooser->text(), loadedOnEnter.isEmpty() ? typed : loadedOnEnter);
        QVERIFY(notice->isHidden());
        QCOMPARE(isEnabled(fixture, layout::playButton.name), !loadedOnEnter.isEmpty());
        if (loadedOnEnter.isEmpty())
            return;
        press(Qt::Key_Return);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(fixture.window().windowTitle(), captionFor(loadedOnEnter, 2));
    }

    void escapeOnTheErrorBoxGoesOn()
    {
        MessageBoxDialogs boxes;
        QWidget parent;
        // Once the box takes keys: a key in its first moment is the one that opened it.
        QTimer::singleShot(SettlingBox::settling + 100ms, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<QMessageBox*>(box));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QVERIFY(boxes.goOnAfterError(&parent, u"Impossible"_s));
    }

    // The chooser loads again while the box is open: the same error shows once.
    // Chosen again while its error box is open, a broken file shows no second box.
    void oneErrorShowsOneBox()
    {
        WindowFixture fixture;
        RecordedDialogs* shown = fixture.dialogs;
        writePlayerFile(u"Bad"_s, "*_*\nabc\n");
        int loadsWhileOpen = 0;
        shown->whileAsked = [&fixture, &loadsWhileOpen] {
            const QMetaObject::Connection counted = QObject::connect(
                &fixture.core(), &Session::playerChanged, [&loadsWhileOpen] { ++loadsWhileOpen; });
            QTest::keyClick(fixture.find(layout::playerChooser.name), Qt::Key_Return);
            QObject::disconnect(counted);
        };
        choosePlayer(fixture, u"Bad"_s);
        QVERIFY(shown->errors.isEmpty());
        QTest::keyClick(fixture.find(layout::playerChooser.name), Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(loadsWhileOpen, 1);
        QCOMPARE(shown->errors,
                 QStringList{u"\"%1\" is an invalid integer"_s.arg(bidi::isolated(u"abc"_s))});
    }

    // Typing "vingt" passes "vide", an empty file, which the chooser completes on the way: no
    // box opens to take the next keys, the panel says why "vide" cannot be read, and "vingt"
    // loads at the end.
    void typingPastABrokenFilesCompletion()
    {
        WindowFixture fixture;
        writePlayerFile(u"vide"_s, QByteArray());
        writePlayerFile(u"vingt"_s, golden::registeredAt(4));
        showActive(fixture.window()); // the players are listed once the window is up
        QLineEdit* chooser = fixture.chooser()->lineEdit();
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QTRY_VERIFY(chooser->hasSelectedText());

        typeText(chooser, u"v"_s);
        fixture.waitForFolder();
        QCOMPARE(chooser->text(), u"vide"_s);
        QVERIFY(fixture.dialogs->errors.isEmpty());
        QCOMPARE(notice->text(),
                 u"Impossible de lire le fichier « %1 » : sa deuxième ligne "
                 u"devrait donner le niveau, en chiffres."_s.arg(shownPlayerFile(u"vide"_s)));
        QVERIFY(!fixture.button(layout::playButton.name)->isEnabled());
        typeText(chooser, u"ingt"_s);
        fixture.waitForFolder();
        QCOMPARE(chooser->text(), u"vingt"_s);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QVERIFY(fixture.dialogs->errors.isEmpty());
        QCOMPARE(playerName(fixture), u"vingt"_s);
        QVERIFY(notice->isHidden());
        QVERIFY(fixture.button(layout::playButton.name)->isEnabled());
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"vingt"_s, 4));
    }

    // After "Changer de joueur" or "Autre joueur", the next child finds an empty choice: the
    // chooser's prompt, ready to be typed over, no results and no words for the child before
    // (registered as "zoé"), and "Jouer" waiting for a name. The series is recorded all the same.
    void theNextChildFindsAnEmptyChoice_data()
    {
        QTest::addColumn<bool>("afterTheEnd");
        QTest::newRow("Changer de joueur during the series") << false;
        QTest::newRow("Autre joueur at the end") << true;
    }

    void theNextChildFindsAnEmptyChoice()
    {
        QFETCH(bool, afterTheEnd);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        registerPlayer(fixture, u"Léo"_s);
        registerPlayer(fixture, u"zoé"_s);
        const auto* note = fixture.find<QLabel>(layout::registrationNote.name);
        QCOMPARE(note->text(), u"Bienvenue, zoé ! Ton nom est inscrit. Appuie sur « Jouer »."_s);
        press(Qt::Key_Return); // "Jouer", which has the focus once zoé is registered
        click(fixture, layout::startButton.name);
        answerRight(fixture, 2);
        if (afterTheEnd) {
            tickToTheEnd(fixture);
            click(fixture, layout::otherPlayerButton.name);
        } else {
            QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
            fixture.waitForFolder();
        }

        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QLineEdit* chooser = fixture.chooser()->lineEdit();
        QCOMPARE(chooser->text(), u"Qui joue ?"_s);
        QCOMPARE(fixture.chooser()->currentIndex(), -1);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QTRY_COMPARE(chooser->selectedText(), u"Qui joue ?"_s);
        QVERIFY(note->isHidden());
        QVERIFY(fixture.find<QLabel>(layout::playerNotice.name)->isHidden());
        QCOMPARE(shownFile(fixture), QStringList());
        QVERIFY(!fixture.core().player());
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QCOMPARE(window.windowTitle(), captionWithoutPlayer(1));
        QCOMPARE(playerFileBytes(u"zoé"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));

        // The next child types over the prompt; Enter loads them, Enter again plays.
        typeText(chooser, u"Léo"_s);
        press(Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(playerName(fixture), u"Léo"_s);
        press(Qt::Key_Return);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_s, 1));
    }

    // Chosen again after "Changer de joueur", from the list or with Enter, the same child plays
    // on from their file.
    void theSameChildChosenAgainPlaysOn_data()
    {
        QTest::addColumn<bool>("fromTheList");
        QTest::newRow("Enter") << false;
        QTest::newRow("the list") << true;
    }

    void theSameChildChosenAgainPlaysOn()
    {
        QFETCH(bool, fromTheList);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        registerPlayer(fixture, u"Léo"_s);
        registerPlayer(fixture, u"Marie"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        press(Qt::Key_Return); // "Jouer", which has the focus once Marie is registered
        QVERIFY(isShown(fixture, layout::startButton.name));
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QCOMPARE(fixture.chooser()->lineEdit()->text(), u"Qui joue ?"_s);
        QTRY_VERIFY(fixture.chooser()->lineEdit()->hasSelectedText());
        QVERIFY(!isEnabled(fixture, layout::playButton.name));

        if (fromTheList) {
            pickFromList(fixture, u"Marie"_s);
        } else {
            typeText(fixture.chooser()->lineEdit(), u"Marie"_s);
            press(Qt::Key_Return);
            fixture.waitForFolder();
        }
        QCOMPARE(fixture.chooser()->lineEdit()->text(), u"Marie"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        QVERIFY(isEnabled(fixture, layout::playButton.name));
        click(fixture, layout::playButton.name);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
    }

    // Zoé picked again from the list after "Changer de joueur": a level changed from the
    // keyboard at the player choice stays as the chooser loses the focus to the new series.
    void aLevelChangedAtThePlayerChoiceStays()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        registerPlayer(fixture, u"Anne"_s);
        registerPlayer(fixture, u"Zoé"_s);
        press(Qt::Key_Return); // "Jouer", which has the focus once Zoé is registered
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        pickFromList(fixture, u"Zoé"_s);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QCOMPARE(playerName(fixture), u"Zoé"_s);
        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        fixture.waitForFolder();
        QCOMPARE(fixture.exercise().level(), 2);
        QCOMPARE(window.windowTitle(), captionFor(u"Zoé"_s, 2));
    }

    void playersAreListedInFrenchOrder()
    {
        WindowFixture fixture;
        writePlayerFile(u"anne"_s, golden::registeredFile);
        writePlayerFile(u"Anne"_s, golden::registeredFile);
        for (const QString& name : {u"Zoé"_s, u"Ömer"_s, u"Élodie"_s, u"emma"_s, u"Eric"_s})
            registerPlayer(fixture, name);
        QCOMPARE(itemsOf(fixture.find<QComboBox>(layout::playerChooser.name)),
                 (QStringList{u"Anne"_s, u"anne"_s, u"Élodie"_s, u"emma"_s, u"Eric"_s, u"Ömer"_s,
                              u"Zoé"_s}));
    }
};

QTEST_MAIN(KeyboardChooserTest)
#include "test_keyboard_chooser.moc"
