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
        press(Qt::Key_Return);
        QCOMPARE(chooser->text(), u"anne"_s);
        QCOMPARE(playerName(fixture), u"anne"_s);
        // Leaving the box by clicking "Jouer" plays anne.
        click(fixture, layout::playButton.name);
        QCOMPARE(chooser->text(), u"anne"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"anne"_s, 1));
        playToTheEnd(fixture, 2);
        QCOMPARE(playerFileBytes(u"anne"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));
        QCOMPARE(playerFileBytes(u"Anne"_s), golden::registeredFile);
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

    // "Changer de joueur" from the demonstration leaves the child's name and results on the
    // panel with "Jouer" disabled: choosing the same name again, from the list or with Enter,
    // loads it and "Jouer" plays.
    void choosingTheNameShownAgainLoadsIt_data()
    {
        QTest::addColumn<bool>("fromTheList");
        QTest::newRow("Enter") << false;
        QTest::newRow("the list") << true;
    }

    void choosingTheNameShownAgainLoadsIt()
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
        QCOMPARE(fixture.chooser()->lineEdit()->text(), u"Marie"_s);
        QVERIFY(!fixture.button(layout::playButton.name)->isEnabled());

        if (fromTheList) {
            pickFromList(fixture, u"Marie"_s);
        } else {
            clickIntoChooser(fixture);
            press(Qt::Key_Return);
            fixture.waitForFolder();
        }
        QCOMPARE(fixture.chooser()->lineEdit()->text(), u"Marie"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        QVERIFY(fixture.button(layout::playButton.name)->isEnabled());
        click(fixture, layout::playButton.name);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
    }

    // Zoé registered after Anne shows in the chooser: a level changed from the keyboard at the
    // player choice stays as the chooser loses the focus to the new series.
    void aLevelChangedAtThePlayerChoiceStays()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        registerPlayer(fixture, u"Anne"_s);
        registerPlayer(fixture, u"Zoé"_s);
        press(Qt::Key_Return); // "Jouer", which has the focus once Zoé is registered
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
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
