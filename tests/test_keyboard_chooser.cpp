// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the child sees is what is played and recorded: the chooser loads the name it shows, a
// series rises once, a new series is never played under the end panel, and a whole session
// can be played from the keyboard. Keys are sent with the texts a real keyboard gives them.

#include "tests/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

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
        {Qt::Key_Tab, u"\t"_qs},    {Qt::Key_Backtab, u"\t"_qs}, {Qt::Key_Delete, u"\x7f"_qs},
        {Qt::Key_Return, u"\r"_qs}, {Qt::Key_Space, u" "_qs},    {Qt::Key_Escape, u"\x1b"_qs}};
    QTest::sendKeyEvent(QTest::Click, focused(), key, texts.value(key), modifiers);
}

void showActive(TForm1& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void playToTheEnd(TForm1& window, int points)
{
    window.commenceClick();
    answerRight(window, points);
    while (window.Timer2->isActive())
        window.Timer2Timer();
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

} // namespace

class KeyboardChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registry::registerAll(); }

    // With Marie registered, "Ma" completes to "Marie": Marie is loaded, played and recorded.
    void aCompletedNameLoadsThePlayerItShows()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        registerPlayer(window, u"Marie"_qs);
        registerAndChoose(window, u"Léo"_qs);
        QLineEdit* chooser = window.ComboBox1->lineEdit();
        // The completer completes in the box that has the focus, as the child's does.
        window.ComboBox1->setFocus();
        QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
        typeText(chooser, u"Ma"_qs);
        QCOMPARE(chooser->text(), u"Marie"_qs);
        QCOMPARE(window.jeu.joueur, u"Marie"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));
        QVERIFY(window.BitBtn1->isEnabled());

        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        playToTheEnd(window, 3);
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(playerFileBytes(u"Léo"_qs), registered);
        QCOMPARE(playerFileBytes(u"Ma"_qs), QByteArray("<missing>"));
    }

    // The completion dropped with Delete leaves "Ma", which names nobody: nobody plays.
    void aNameWithoutAFileLeavesNobodyToPlay()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        registerPlayer(window, u"Marie"_qs);
        registerAndChoose(window, u"Léo"_qs);
        QLineEdit* chooser = window.ComboBox1->lineEdit();
        // The completer completes in the box that has the focus, as the child's does.
        window.ComboBox1->setFocus();
        QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
        typeText(chooser, u"Ma"_qs);
        QTest::sendKeyEvent(QTest::Click, chooser, Qt::Key_Delete, u"\x7f"_qs, Qt::NoModifier);
        QCOMPARE(chooser->text(), u"Ma"_qs);
        QCOMPARE(window.jeu.joueur, GameState::aucunJoueur);
        QVERIFY(!window.BitBtn1->isEnabled());
        QCOMPARE(itemsOf(window.ListBox1).size(), 0);
        QVERIFY(!window.windowTitle().contains(u"Léo"_qs));
    }

    // Anne and anne are two players, through Enter and through leaving the box.
    void namesThatDifferByCaseStayApart()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        registerPlayer(window, u"Anne"_qs);
        registerPlayer(window, u"anne"_qs);
        QLineEdit* chooser = window.ComboBox1->lineEdit();
        window.ComboBox1->setFocus();
        QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
        typeText(chooser, u"anne"_qs);
        QCOMPARE(window.jeu.joueur, u"anne"_qs);
        press(Qt::Key_Return);
        QCOMPARE(chooser->text(), u"anne"_qs);
        QCOMPARE(window.jeu.joueur, u"anne"_qs);
        // Leaving the box by clicking "Jouer" plays anne.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(chooser->text(), u"anne"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"anne"_qs, 1));
        playToTheEnd(window, 2);
        QCOMPARE(playerFileBytes(u"anne"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 2 points."));
        QCOMPARE(playerFileBytes(u"Anne"_qs), registered);
    }

    void aSeriesRaisesTheLevelOnce()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Tom"_qs, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Tom"_qs);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        playToTheEnd(window, 22);
        for (int click = 0; click < 3; ++click)
            window.MenuItem1->trigger();
        QCOMPARE(window.jeu.niveau, 4);
        QCOMPARE(window.windowTitle(), captionFor(u"Tom"_qs, 4));
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        playToTheEnd(window, 1);
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n4\nTes r\xc3\xa9sultats :\n"
                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 22 points.\n"
                            "Niveau 4 - nombres 8 \xc3\xa0 32 : 1 points."));
    }

    // Whatever prepares the next series, the end panel of the last one goes: its "Continuer"
    // would throw the new series' points away.
    void aNewSeriesIsNeverPlayedUnderTheEndPanel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("next level") << "MenuItem7";
        QTest::newRow("previous level") << "MenuItem6";
        QTest::newRow("change of player, then Jouer") << "MenuItem1";
    }

    void aNewSeriesIsNeverPlayedUnderTheEndPanel()
    {
        QFETCH(QString, command);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        writePlayerFile(u"Tom"_qs, "*_*\n3\nTes r\xc3\xa9sultats :\n");
        choosePlayer(window, u"Tom"_qs);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        playToTheEnd(window, 2);
        QVERIFY(!window.Fini->isHidden());
        window.findChild<QAction*>(command)->trigger();
        if (!window.Entree->isHidden())
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QVERIFY(window.Fini->isHidden());
        QVERIFY(!window.commence->isHidden());
    }

    void tabWalksTheControlsOfThePanelShown()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        registerAndChoose(window, u"Marie"_qs);
        showActive(window);
        window.ComboBox1->setFocus();
        const QList<QWidget*> panel = {window.BitBtn1, window.Edit2, window.Button5,
                                       window.ListBox1, window.ComboBox1};
        for (QWidget* expected : panel) {
            press(Qt::Key_Tab);
            QCOMPARE(focused(), expected);
        }
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), window.ListBox1);

        // In a series, Tab and Shift+Tab leave the answer box, which takes digits only.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(focused(), window.commence);
        press(Qt::Key_Return);
        QCOMPARE(focused(), window.Edit1);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), window.BitBtn5);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), window.Edit1);
        QVERIFY(window.Edit1->text().isEmpty());
    }

    void deleteArrowsHomeAndEndEditTheAnswer()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        window.MenuItem7->trigger();
        window.commenceClick();
        QCOMPARE(focused(), window.Edit1);
        typeText(window.Edit1, u"123"_qs);
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        QCOMPARE(window.Edit1->text(), u"23"_qs);
        press(Qt::Key_Right);
        press(Qt::Key_Delete);
        QCOMPARE(window.Edit1->text(), u"2"_qs);
        press(Qt::Key_Left);
        typeText(window.Edit1, u"1"_qs);
        press(Qt::Key_End);
        typeText(window.Edit1, u"7"_qs);
        QCOMPARE(window.Edit1->text(), u"127"_qs);
    }

    // From the first screen to a recorded line without touching the mouse.
    void aWholeSessionFromTheKeyboard()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        QCOMPARE(focused(), window.ComboBox1);
        press(Qt::Key_Tab); // "Jouer" is disabled: the new player's box
        QCOMPARE(focused(), window.Edit2);
        QTRY_VERIFY(window.Edit2->hasSelectedText());
        typeText(window.Edit2, u"Zoé"_qs);
        press(Qt::Key_Return);
        QCOMPARE(playerFileBytes(u"Zoé"_qs), registered);

        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), window.ComboBox1);
        QTRY_VERIFY(window.ComboBox1->lineEdit()->hasSelectedText());
        typeText(window.ComboBox1->lineEdit(), u"Z"_qs);
        QCOMPARE(window.jeu.joueur, u"Zoé"_qs);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), window.BitBtn1);
        press(Qt::Key_Return);
        QVERIFY(!window.commence->isHidden());
        press(Qt::Key_Space);
        QVERIFY(window.Timer2->isActive());
        for (int point = 0; point < 3; ++point) {
            typeText(window.Edit1, QString::number(window.jeu.cible));
            press(Qt::Key_Return);
        }
        QCOMPARE(window.jeu.points, 3);
        while (window.Timer2->isActive())
            window.Timer2Timer();
        QCOMPARE(focused(), window.BitBtn2);
        QCOMPARE(playerFileBytes(u"Zoé"_qs),
                 QByteArray("Niveau atteint :\n1\nTes r\xc3\xa9sultats :\n"
                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        // "Autre joueur", then back in the chooser.
        press(Qt::Key_Tab);
        QCOMPARE(focused(), window.BitBtn3);
        press(Qt::Key_Return);
        QVERIFY(!window.Entree->isHidden());
        QCOMPARE(focused(), window.ComboBox1);
    }

    void theMenuAnswersTheKeyboard()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        showActive(window);
        QCOMPARE(QKeySequence::mnemonic(window.MenuItem3->text()), QKeySequence(u"Alt+F"_qs));
        QCOMPARE(QKeySequence::mnemonic(window.MenuItem2->text()), QKeySequence(u"Alt+I"_qs));
        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(window.jeu.niveau, 2);
        QVERIFY(window.Entree->isHidden());
        QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(window.jeu.niveau, 1);
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!window.Entree->isHidden());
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
        QVERIFY(boxes.goOnAfterError(&parent, u"Impossible"_qs));
    }

    // The chooser loads again while the box is open: the same error shows once.
    void oneErrorShowsOneBox()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        auto boxes = std::make_unique<ErrorBoxDialogs>();
        ErrorBoxDialogs* shown = boxes.get();
        window.setDialogs(std::move(boxes));
        writePlayerFile(u"Bad"_qs, "*_*\nabc\n");
        shown->whileOpen = [&window] {
            typeText(window.ComboBox1->lineEdit(), u"x"_qs);
            QTest::keyClick(window.ComboBox1->lineEdit(), Qt::Key_Backspace);
        };
        choosePlayer(window, u"Bad"_qs);
        QCOMPARE(shown->errors, QStringList{u"\"abc\" is an invalid integer"_qs});
    }

    void playersAreListedInFrenchOrder()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        for (const QString& name :
             {u"Zoé"_qs, u"Ömer"_qs, u"Élodie"_qs, u"emma"_qs, u"Anne"_qs, u"anne"_qs, u"Eric"_qs})
            registerPlayer(window, name);
        QCOMPARE(itemsOf(window.ComboBox1),
                 (QStringList{u"Anne"_qs, u"anne"_qs, u"Élodie"_qs, u"emma"_qs, u"Eric"_qs,
                              u"Ömer"_qs, u"Zoé"_qs}));
    }
};

QTEST_MAIN(KeyboardChooserTest)
#include "test_keyboard_chooser.moc"
