// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the child sees is what is played and recorded: the chooser loads the name it shows, a
// series rises once, a new series is never played under the end panel, and a whole session
// can be played from the keyboard. Keys are sent with the texts a real keyboard gives them.

#include "tests/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QByteArray registered = "*_*\n1\nTes r\xc3\xa9sultats :\n";

QWidget* focused()
{
    return QApplication::focusWidget();
}

// A key as a real X keyboard sends it to the focused control: Tab with "\t", Delete with
// "\x7f", Enter with "\r".
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    static const QHash<int, QString> texts = {
        {Qt::Key_Tab, u"\t"_s},    {Qt::Key_Backtab, u"\t"_s}, {Qt::Key_Delete, u"\x7f"_s},
        {Qt::Key_Return, u"\r"_s}, {Qt::Key_Space, u" "_s},    {Qt::Key_Escape, u"\x1b"_s}};
    QTest::sendKeyEvent(QTest::Click, focused(), key, texts.value(key), modifiers);
}

void showActive(MainWindow& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QPushButton* button(const WindowFixture& fixture, QAnyStringView name)
{
    return fixture.find<QPushButton>(name);
}

QString playerName(const WindowFixture& fixture)
{
    const auto& player = fixture.core().player();
    return player ? player->name : QString();
}

// The child clicks into the chooser: the completer completes in the box that has the focus.
void clickIntoChooser(const WindowFixture& fixture)
{
    QTest::mouseClick(fixture.chooser(), Qt::LeftButton);
    QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
}

// The start button, `points` right answers and the series clock to its end.
void playToTheEnd(WindowFixture& fixture, int points)
{
    click(fixture, layout::startButton.name);
    answerRight(fixture, points);
    tickToTheEnd(fixture);
}

// Answers the error box as the test says, and may do something while it is open, as events
// that arrive during a modal box do.
class ErrorBoxDialogs : public RecordedDialogs {
public:
    std::function<void()> whileOpen;

    bool goOnAfterError(QWidget* parent, const QString& text) override
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return RecordedDialogs::goOnAfterError(parent, text);
    }
};

// Marie and Léo registered and Léo loaded, the child clicks into the chooser and types "Ma" over
// Léo's name.
QLineEdit* typeMaOverLeo(WindowFixture& fixture)
{
    showActive(fixture.window());
    registerPlayer(fixture, u"Marie"_s);
    registerAndChoose(fixture, u"Léo"_s);
    QLineEdit* chooser = fixture.chooser();
    clickIntoChooser(fixture);
    QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
    typeText(chooser, u"Ma"_s);
    fixture.waitForFolder();
    return chooser;
}

} // namespace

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
        QVERIFY(button(fixture, layout::playButton.name)->isEnabled());

        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 3);
        QCOMPARE(playerFileBytes(u"Marie"_s),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(playerFileBytes(u"Léo"_s), registered);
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
        QVERIFY(!button(fixture, layout::playButton.name)->isEnabled());
        QCOMPARE(itemsOf(fixture.find<QListView>(layout::playerFileView.name)), QStringList());
        QVERIFY(!fixture.window().windowTitle().contains(u"Léo"_s));
    }

    // Anne and anne are two players, through Enter and through leaving the box.
    void namesThatDifferByCaseStayApart()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        showActive(window);
        registerPlayer(fixture, u"Anne"_s);
        registerPlayer(fixture, u"anne"_s);
        QLineEdit* chooser = fixture.chooser();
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
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));
        QCOMPARE(playerFileBytes(u"Anne"_s), registered);
    }

    void aSeriesRaisesTheLevelOnce()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Tom"_s);
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 22);
        for (int command = 0; command < 3; ++command)
            fixture.command(layout::changePlayerAction.name)->trigger();
        QCOMPARE(fixture.exercise().level(), 4);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Tom"_s, 4));
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 1);
        QCOMPARE(playerFileBytes(u"Tom"_s),
                 QByteArray("Niveau atteint :\n4\nTes r\xc3\xa9sultats :\n"
                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 22 points.\n"
                            "Niveau 4 - nombres 8 \xc3\xa0 32 : 1 points."));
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
        writePlayerFile(u"Tom"_s, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(fixture, u"Tom"_s);
        click(fixture, layout::playButton.name);
        playToTheEnd(fixture, 2);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        fixture.command(command)->trigger();
        if (isShown(fixture, layout::playerPanel.name))
            click(fixture, layout::playButton.name);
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

    void escapeOnTheErrorBoxGoesOn()
    {
        MessageBoxDialogs boxes;
        QWidget parent;
        QTimer::singleShot(0, [] {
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
        auto boxes = std::make_unique<ErrorBoxDialogs>();
        ErrorBoxDialogs* shown = boxes.get();
        fixture.window().setDialogs(std::move(boxes));
        writePlayerFile(u"Bad"_s, "*_*\nabc\n");
        int loadsWhileOpen = 0;
        shown->whileOpen = [&fixture, &loadsWhileOpen] {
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
        QCOMPARE(shown->errors, QStringList{u"\"abc\" is an invalid integer"_s});
    }

    // Typing "vingt" passes "vide", an empty file, which the chooser completes on the way: no
    // box opens to take the next keys, the panel says why "vide" cannot be read, and "vingt"
    // loads at the end.
    void typingPastABrokenFilesCompletion()
    {
        WindowFixture fixture;
        writePlayerFile(u"vide"_s, QByteArray());
        writePlayerFile(u"vingt"_s, "*_*\n4\nTes r\xc3\xa9sultats :\n");
        showActive(fixture.window()); // the players are listed once the window is up
        QLineEdit* chooser = fixture.chooser();
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QTRY_VERIFY(chooser->hasSelectedText());

        typeText(chooser, u"v"_s);
        fixture.waitForFolder();
        QCOMPARE(chooser->text(), u"vide"_s);
        QVERIFY(fixture.dialogs->errors.isEmpty());
        QCOMPARE(notice->text(), u"Impossible de lire le fichier « ./Eleves/TALUG1/vide » : sa "
                                 u"deuxième ligne devrait donner le niveau, en chiffres."_s);
        QVERIFY(!button(fixture, layout::playButton.name)->isEnabled());
        typeText(chooser, u"ingt"_s);
        fixture.waitForFolder();
        QCOMPARE(chooser->text(), u"vingt"_s);
        QCOMPARE(focused(), fixture.find(layout::playerChooser.name));
        QVERIFY(fixture.dialogs->errors.isEmpty());
        QCOMPARE(playerName(fixture), u"vingt"_s);
        QVERIFY(notice->isHidden());
        QVERIFY(button(fixture, layout::playButton.name)->isEnabled());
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
        QCOMPARE(fixture.chooser()->text(), u"Marie"_s);
        QVERIFY(!button(fixture, layout::playButton.name)->isEnabled());

        if (fromTheList) {
            pickFromList(fixture, u"Marie"_s);
        } else {
            clickIntoChooser(fixture);
            press(Qt::Key_Return);
            fixture.waitForFolder();
        }
        QCOMPARE(fixture.chooser()->text(), u"Marie"_s);
        QCOMPARE(playerName(fixture), u"Marie"_s);
        QVERIFY(button(fixture, layout::playButton.name)->isEnabled());
        click(fixture, layout::playButton.name);
        QVERIFY(isShown(fixture, layout::startButton.name));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_s, 1));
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
        QCOMPARE(text(layout::endTitle.name), u"Bravo ! C'est fini pour cette fois."_s);
        QCOMPARE(text(layout::endPoints.name), u"Tu as marqué 23 points."_s);
        QCOMPARE(text(layout::endMeaning.name), u"Tu passes au niveau 2 !"_s);
        // Beside the panel, the level the child now plays, as the caption says it.
        QCOMPARE(text(layout::levelShown.name), u"Niveau 2"_s);
        QCOMPARE(fixture.window().windowTitle(), captionFor(u"Zoé"_s, 2));
        QCOMPARE(playerFileBytes(u"Zoé"_s),
                 QByteArray("Niveau atteint :\n2\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 23 points."));

        QCOMPARE(focused(), fixture.find(layout::continueButton.name));
        press(Qt::Key_Return);
        QCOMPARE(text(layout::levelShown.name), u"Niveau 2"_s);
        QTest::keyClick(&fixture.window(), Qt::Key_J, Qt::ControlModifier);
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
        writePlayerFile(u"Tom"_s, "*_*\n15\nTes r\xc3\xa9sultats :\n");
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
        QCOMPARE(text(layout::playerLevel.name), u"Tu as fini les 16 niveaux !"_s);
    }

    void playersAreListedInFrenchOrder()
    {
        WindowFixture fixture;
        for (const QString& name :
             {u"Zoé"_s, u"Ömer"_s, u"Élodie"_s, u"emma"_s, u"Anne"_s, u"anne"_s, u"Eric"_s})
            registerPlayer(fixture, name);
        QCOMPARE(itemsOf(fixture.find<QComboBox>(layout::playerChooser.name)),
                 (QStringList{u"Anne"_s, u"anne"_s, u"Élodie"_s, u"emma"_s, u"Eric"_s, u"Ömer"_s,
                              u"Zoé"_s}));
    }
};

QTEST_MAIN(KeyboardChooserTest)
#include "test_keyboard_chooser.moc"
