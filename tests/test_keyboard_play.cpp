// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole session played from the keyboard: a series rises once, a new series is never played
// under the end panel, and Tab, the editing keys and the menu answer the keys a child presses.

#include "core/rules/child_words.h"
#include "tests/golden_files.h"
#include "tests/keyboard_fixture.h"
#include "ui/dialogs.h"
#include "ui/settling_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;

class KeyboardPlayTest : public QObject {
    Q_OBJECT

private slots:
    void aSeriesRaisesTheLevelOnce()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(3));
        choosePlayer(fixture, u"Tom"_s);
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 22);
        for (int command = 0; command < 3; ++command)
            fixture.command(layout::changePlayerAction.name)->trigger();
        QCOMPARE(fixture.exercise().level(), 4);
        choosePlayer(fixture, u"Tom"_s);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, 4));
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 1);
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 (golden::recordedHead(4) + "Niveau 3 - nombres 3 \xc3\xa0 27 : 22 points.\n"
                                            "Niveau 4 - nombres 8 \xc3\xa0 32 : 1 points."));
        // The file keeps its words; the child reads them in French.
        fixture.command(layout::changePlayerAction.name)->trigger();
        choosePlayer(fixture, u"Tom"_s);
        QCOMPARE(itemsOf(fixture.find<QListView>(layout::playerFileView.name)),
                 (QStringList{u"Niveau 4 - nombres 8 à 32 : 1 point."_s,
                              u"Niveau 3 - nombres 3 à 27 : 22 points."_s}));
    }

    // The box that ends a series opens as the child confirms an answer: the Enter that
    // confirmed it, or the next one typed in a hurry, must not close it unseen. Keys on its
    // button in its first half second are ignored; one after that closes it.
    void theEndBoxIgnoresKeysAsItOpens()
    {
        MessageBoxDialogs boxes;
        QWidget parent;
        const auto keyOnTheBox = [](Qt::Key key) {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        };
        bool openAfterEarlyKeys = false;
        QTimer::singleShot(0, [&] {
            keyOnTheBox(Qt::Key_Return);
            keyOnTheBox(Qt::Key_Space);
            keyOnTheBox(Qt::Key_Escape);
            openAfterEarlyKeys = QApplication::activeModalWidget() != nullptr;
        });
        QTimer late;
        late.setSingleShot(true);
        connect(&late, &QTimer::timeout, [&] { keyOnTheBox(Qt::Key_Return); });
        late.start(SettlingBox::settling + 200ms);
        // Never left blocking, whatever fails.
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        rescue.start(5s);
        QElapsedTimer open;
        open.start();
        boxes.message(&parent, childwords::seriesOver());
        QVERIFY(openAfterEarlyKeys);
        QVERIFY(open.elapsed() >= SettlingBox::settling.count());
        QVERIFY2(rescue.isActive(), "the late Enter did not close the box");
    }

    // Whatever prepares the next series, the end panel of the last one goes: its "Continuer"
    // would throw the new series' points away.
    void aNewSeriesIsNeverPlayedUnderTheEndPanel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("next level") << "nextLevelAction";
        QTest::newRow("previous level") << "previousLevelAction";
        QTest::newRow("change of player, then Jouer") << "changePlayerAction";
    }

    void aNewSeriesIsNeverPlayedUnderTheEndPanel()
    {
        QFETCH(QString, command);
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, golden::registeredAt(3));
        choosePlayer(fixture, u"Tom"_s);
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 2);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        fixture.command(command)->trigger();
        if (isShown(fixture, layout::playerPanel.name)) {
            choosePlayer(fixture, u"Tom"_s);
            click(fixture, layout::playButton.name);
        }
        QVERIFY(!isShown(fixture, layout::endPanel.name));
        QVERIFY(isShown(fixture, layout::startButton.name));
    }

    void tabWalksTheControlsOfThePanelShown()
    {
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        showActive(fixture.window());
        clickIntoChooser(fixture);
        const QList<QWidget*> panel = {
            fixture.find(layout::playButton.name), fixture.find(layout::newPlayerBox.name),
            fixture.find(layout::registerButton.name), fixture.find(layout::playerFileView.name),
            fixture.find(layout::playerChooser.name)};
        for (QWidget* expected : panel) {
            press(Qt::Key_Tab);
            QCOMPARE(focused(), expected);
        }
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), fixture.find(layout::playerFileView.name));

        // In a series, Tab and Shift+Tab leave the answer box, which takes digits only.
        click(fixture, layout::playButton.name);
        QCOMPARE(focused(), fixture.find(layout::startButton.name));
        press(Qt::Key_Return);
        QCOMPARE(focused(), fixture.answerBox());
        press(Qt::Key_Tab);
        QCOMPARE(focused(), fixture.find(layout::checkButton.name));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), fixture.answerBox());
        QVERIFY(fixture.answerBox()->text().isEmpty());
    }

    void deleteArrowsHomeAndEndEditTheAnswer()
    {
        WindowFixture fixture;
        showActive(fixture.window());
        fixture.command(layout::nextLevelAction.name)->trigger();
        click(fixture, layout::startButton.name);
        QLineEdit* answerBox = fixture.answerBox();
        QCOMPARE(focused(), answerBox);
        typeText(answerBox, u"123"_s);
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        QCOMPARE(answerBox->text(), u"23"_s);
        press(Qt::Key_Right);
        press(Qt::Key_Delete);
        QCOMPARE(answerBox->text(), u"2"_s);
        press(Qt::Key_Left);
        typeText(answerBox, u"1"_s);
        press(Qt::Key_End);
        typeText(answerBox, u"7"_s);
        QCOMPARE(answerBox->text(), u"127"_s);
    }

    void theMenuAnswersTheKeyboard()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        QCOMPARE(QKeySequence::mnemonic(fixture.command(layout::fileMenu.name)->text()),
                 QKeySequence(u"Alt+F"_s));
        QCOMPARE(QKeySequence::mnemonic(fixture.command(layout::infoMenu.name)->text()),
                 QKeySequence(u"Alt+I"_s));
        // Alt+F opens "Fichier", where S gives "Niveau suivant".
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QMenu* fileMenu = fixture.command(layout::fileMenu.name)->menu();
        QTRY_VERIFY(fileMenu->isVisible());
        QTest::keyClick(fileMenu, Qt::Key_S);
        QTRY_VERIFY(!fileMenu->isVisible());
        QCOMPARE(fixture.exercise().level(), 2);
        QVERIFY(!isShown(fixture, layout::playerPanel.name));
        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 3);
        QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 2);
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        // Alt+I opens "Informations", where P gives the about box.
        QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
        QMenu* infoMenu = fixture.command(layout::infoMenu.name)->menu();
        QTRY_VERIFY(infoMenu->isVisible());
        QTest::keyClick(infoMenu, Qt::Key_P);
        QTRY_VERIFY(!infoMenu->isVisible());
        QCOMPARE(fixture.dialogs->messages.size(), 1);
        QVERIFY(fixture.dialogs->messages.front().startsWith(u"Tikomar, version"_s));
    }

    // A whole winning series at the keyboard: the level shown while playing, then what the end
    // panel says of it, then the next level shown, then the results that say it.
    void aWinningSeriesFromTheKeyboard()
    {
        WindowFixture fixture;
        showActive(fixture.window());
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        press(Qt::Key_Tab); // "Jouer" is disabled: the new player's box
        QTRY_VERIFY(fixture.find<QLineEdit>(layout::newPlayerBox.name)->hasSelectedText());
        typeText(focused(), u"Zoé"_s);
        press(Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(fixture.find<QLabel>(layout::registrationNote.name)->text(),
                 u"Bienvenue, Zoé ! Ton nom est inscrit. Appuie sur « Jouer »."_s);
        QCOMPARE(focused(), fixture.find(layout::playButton.name));
        press(Qt::Key_Return);
        const auto text = [&fixture](QAnyStringView name) {
            return fixture.find<QLabel>(name)->text();
        };
        QCOMPARE(text(layout::levelShown.name), u"Niveau 1"_s);
        QCOMPARE(text(layout::levelUpHint.name), u"Niveau suivant : 21 points minimum."_s);
        press(Qt::Key_Space);
        for (int point = 0; point < 23; ++point) {
            typeText(focused(), QString::number(fixture.exercise().question().number()));
            press(Qt::Key_Return);
        }
        QCOMPARE(fixture.exercise().score(), 23);
        tickToTheEnd(fixture);
        QCOMPARE(fixture.dialogs->messages, QStringList{u"Bravo ! C'est fini pour cette fois."_s});
        // The panel's heading says what the series brought, not the box's words again.
        for (const QLabel* label : fixture.find(layout::endPanel.name)->findChildren<QLabel*>())
            QVERIFY2(label->text() != childwords::seriesOver(), qPrintable(label->objectName()));
        QCOMPARE(text(layout::endPoints.name), u"Tu as marqué 23 points."_s);
        QCOMPARE(text(layout::endMeaning.name), u"Tu passes au niveau 2 !"_s);
        // Beside the panel, the level the child now plays, as the caption says it.
        QCOMPARE(text(layout::levelShown.name), u"Niveau 2"_s);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Zoé"_s, 2));
        QCOMPARE(playerFileBytes(u"Zoé"_s),
                 (golden::recordedHead(2) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 23 points."));

        QCOMPARE(focused(), fixture.find(layout::continueButton.name));
        press(Qt::Key_Return);
        QCOMPARE(text(layout::levelShown.name), u"Niveau 2"_s);
        QTest::keyClick(&fixture.window(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(text(layout::playerLevel.name), QString());
        choosePlayer(fixture, u"Zoé"_s);
        QCOMPARE(text(layout::playerLevel.name), u"Tu es au niveau 2."_s);
        QCOMPARE(itemsOf(fixture.find<QListView>(layout::playerFileView.name)),
                 QStringList{u"Niveau 1 - nombres 1 à 17 : 23 points."_s});
    }

    // At level 16 the hint and the menu say it is the last level, and a winning series says
    // that the last level is finished.
    void theLastLevelSaysItIsTheLast()
    {
        WindowFixture fixture;
        showActive(fixture.window());
        writePlayerFile(u"Tom"_s, golden::registeredAt(15));
        choosePlayer(fixture, u"Tom"_s);
        const auto text = [&fixture](QAnyStringView name) {
            return fixture.find<QLabel>(name)->text();
        };
        QAction* nextLevel = fixture.command(layout::nextLevelAction.name);
        QAction* previousLevel = fixture.command(layout::previousLevelAction.name);
        QVERIFY(nextLevel->isEnabled());
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 21);
        QCOMPARE(text(layout::endMeaning.name), u"Tu passes au niveau 16 !"_s);
        QCOMPARE(text(layout::levelUpHint.name), u"C'est le dernier niveau !"_s);
        press(Qt::Key_Return); // "Continuer"
        QCOMPARE(text(layout::levelShown.name), u"Niveau 16"_s);
        QCOMPARE(text(layout::levelUpHint.name), u"C'est le dernier niveau !"_s);
        QVERIFY(!nextLevel->isEnabled());
        QVERIFY(previousLevel->isEnabled());
        QTest::keyClick(&fixture.window(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 16);

        playToTheEnd(fixture, 25);
        QCOMPARE(text(layout::endPoints.name), u"Tu as marqué 25 points."_s);
        QCOMPARE(text(layout::endMeaning.name), u"Tu as fini le dernier niveau !"_s);
        QTest::keyClick(&fixture.window(), Qt::Key_J, Qt::ControlModifier);
        choosePlayer(fixture, u"Tom"_s);
        QCOMPARE(text(layout::playerLevel.name), u"Tu as fini les 16 niveaux !"_s);
    }
};

QTEST_MAIN(KeyboardPlayTest)
#include "test_keyboard_play.moc"
