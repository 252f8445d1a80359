// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sessions at the window, played as a child plays them: names typed into the boxes,
// clicks on the buttons, keys in the answer box, menu commands and the series clock's own
// ticks. After each step the test looks at what the child sees and at the exact bytes of the
// player files.

#include "tests/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

// Ends the story at the first step that failed, so that one fault is reported once.
#define PLAY(step)                                                                                 \
    do {                                                                                           \
        step;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace {

const QString choicePrompt = u"Qui joue ?"_qs;
const QString endOfSeries = u"Bravo ! C'est fini pour cette fois."_qs;
const QString previousLevel = u"Niveau précédent"_qs;
const QString nextLevel = u"Niveau suivant"_qs;
const QColor wrongColour(255, 0, 51);
const QColor gaugeBackground(170, 16, 170);
const QColor timeBar(0, 255, 0);
// A point low in the time bar, away from the score written across the middle of the gauge.
const QPoint lowInTheBar(10, 465);
constexpr int seriesClockInterval = 800;

// The file of a newly registered player: 23 bytes.
const QByteArray registeredFile = QByteArrayLiteral("*_*\n1\nTes résultats :\n");

// The lines of a player file as the window lists them: a final line feed ends the last line.
QStringList linesOf(const QByteArray& file)
{
    QStringList lines = QString::fromUtf8(file).split(u'\n');
    if (file.endsWith('\n'))
        lines.removeLast();
    return lines;
}

QImage builtInGlyph(const QString& name)
{
    const registry::Resource* entry = registry::find(name);
    if (!entry)
        return {};
    return QImage::fromData(entry->data, qPrintable(entry->type))
        .convertToFormat(QImage::Format_RGB32);
}

// Every entry of `folder` but "." and "..", hidden ones included.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

enum class Confirm { EnterKey, VerifyButton };

// A child at the window: every step goes through the events that a real keyboard, mouse,
// menu and clock deliver, and only reaches controls that the child can see and use.
class Session {
public:
    explicit Session(const QString& folder = QString()) : fixture(folder) {}

    WindowFixture fixture;
    TForm1& window = fixture.window();

    // Shown and active, as for a child at the keyboard: the answer box can take the focus.
    void open()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The control is shown, enabled and not covered by another one.
    void checkReachable(QWidget* control)
    {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(window.childAt(control->mapTo(&window, control->rect().center())), control);
    }

    void click(QWidget* control)
    {
        PLAY(checkReachable(control));
        QTest::mouseClick(control, Qt::LeftButton);
    }

    void typeOver(QLineEdit* box, const QString& text) { ::typeOver(box, text); }

    // The window opened with Marie and Léo registered, nobody chosen yet.
    void openWithMarieAndLeo()
    {
        PLAY(open());
        PLAY(registerPlayer(u"Marie"_qs));
        PLAY(registerPlayer(u"Léo"_qs));
    }

    void registerPlayer(const QString& name)
    {
        PLAY(typeOver(window.Edit2, name));
        PLAY(click(window.Button5));
        QCOMPARE(playerFileBytes(name), registeredFile);
        QVERIFY(itemsOf(window.ComboBox1).contains(name));
        QCOMPARE(window.ComboBox1->currentText(), choicePrompt);
    }

    void choosePlayer(const QString& name)
    {
        PLAY(typeOver(window.ComboBox1->lineEdit(), name));
        QCOMPARE(window.jeu.joueur, name);
    }

    QAction* menuCommand(const QString& caption) const
    {
        for (QAction* command : window.MenuItem3->menu()->actions()) {
            if (command->text().remove(u'&') == caption)
                return command;
        }
        return nullptr;
    }

    void choose(const QString& caption)
    {
        QAction* command = menuCommand(caption);
        QVERIFY2(command, qPrintable(caption));
        command->trigger();
    }

    QImage shownGlyph() const
    {
        return window.commence->icon()
            .pixmap(window.commence->iconSize())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The start button looks pressed while the mouse button is down on it; the click starts
    // the series and asks the first question.
    void pressStart()
    {
        PLAY(checkReachable(window.commence));
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer"_qs));
        QTest::mousePress(window.commence, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer2"_qs));
        QTest::mouseRelease(window.commence, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer"_qs));
        QVERIFY(window.commence->isHidden());
        QVERIFY(window.Timer2->isActive());
        QVERIFY(window.BitBtn5->isEnabled());
        QCOMPARE(window.jeu.points, 0);
        PLAY(checkOpenQuestion());
    }

    // Where the pointer stands over `number` on the ruler shown: slot 0 at 64, 48 pixels a slot.
    int pointerLeftOver(int number) const
    {
        const GameState& jeu = window.jeu;
        return 64 + 48 * (number - jeu.debut + jeu.decalage);
    }

    QColor answerBoxColour() const { return window.Edit1->palette().color(QPalette::Base); }

    QColor gaugeColourAt(QPoint point) const
    {
        return window.gauge->canvas().toImage().pixelColor(point);
    }

    // A question is open: the pointer over the target's tick, an empty white box with the
    // focus, no "NON".
    void checkOpenQuestion()
    {
        QVERIFY(window.jeu.cible != 0);
        QCOMPARE(window.Image4->x(), pointerLeftOver(window.jeu.cible));
        QVERIFY(window.Edit1->isEnabled());
        QVERIFY(window.Edit1->text().isEmpty());
        QVERIFY(window.Edit1->hasFocus());
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(window.Label3->isHidden());
    }

    // A series is prepared: the demonstration question with its answer in the box.
    void checkDemonstration(const QString& player, int level)
    {
        const GameState& jeu = window.jeu;
        QVERIFY(window.Entree->isHidden());
        QVERIFY(window.commence->isVisible());
        QVERIFY(!window.BitBtn1->isEnabled());
        QVERIFY(!window.BitBtn5->isEnabled());
        QVERIFY(!window.Timer2->isActive());
        QCOMPARE(window.windowTitle(), captionFor(player, level));
        QCOMPARE(jeu.points, 0);
        QCOMPARE(jeu.temps, 0);
        QCOMPARE(jeu.cible, 0);
        QVERIFY(window.Edit1->isEnabled());
        QCOMPARE(window.Edit1->text(), QString::number(jeu.debut + jeu.ecart));
        QCOMPARE(window.Image4->x(), pointerLeftOver(jeu.debut + jeu.ecart));
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(window.Label3->isHidden());
    }

    void confirmAnswer(Confirm confirm)
    {
        if (confirm == Confirm::EnterKey)
            QTest::keyClick(window.Edit1, Qt::Key_Return);
        else
            click(window.BitBtn5);
    }

    // Erases what the box holds with Backspace, as a child corrects an answer.
    void eraseAnswer()
    {
        for (qsizetype typed = window.Edit1->text().size(); typed > 0; --typed)
            QTest::keyClick(window.Edit1, Qt::Key_Backspace);
        QVERIFY(window.Edit1->text().isEmpty());
    }

    // Reads the number under the pointer and types it.
    void answerRight(Confirm confirm)
    {
        const int points = window.jeu.points;
        QCOMPARE(window.Image4->x(), pointerLeftOver(window.jeu.cible));
        PLAY(eraseAnswer());
        typeText(window.Edit1, QString::number(window.jeu.cible));
        PLAY(confirmAnswer(confirm));
        QCOMPARE(window.jeu.points, points + 1);
        PLAY(checkOpenQuestion());
    }

    // The same question stays open, the box red with the answer in it and "NON" shown.
    void answerWrong(const QString& typed, Confirm confirm)
    {
        const int points = window.jeu.points;
        const int target = window.jeu.cible;
        const int pointer = window.Image4->x();
        PLAY(eraseAnswer());
        typeText(window.Edit1, typed);
        PLAY(confirmAnswer(confirm));
        QCOMPARE(window.jeu.points, points);
        QCOMPARE(window.jeu.cible, target);
        QCOMPARE(window.Image4->x(), pointer);
        QCOMPARE(window.Edit1->text(), typed);
        QCOMPARE(answerBoxColour(), wrongColour);
        QVERIFY(window.Label3->isVisible());
        QVERIFY(window.Edit1->hasFocus());
    }

    void scorePoints(int count)
    {
        for (int point = 0; point < count; ++point)
            PLAY(answerRight(point % 3 == 2 ? Confirm::VerifyButton : Confirm::EnterKey));
    }

    // Lets the series clock run its 100 ticks at once, then gives it back its pace.
    void tickToEnd()
    {
        QVERIFY(window.Timer2->isActive());
        QCOMPARE(window.Timer2->interval(), seriesClockInterval);
        window.Timer2->setInterval(1);
        QTRY_VERIFY(!window.Timer2->isActive());
        window.Timer2->setInterval(seriesClockInterval);
        QCOMPARE(window.jeu.temps, 100);
    }

    // "Jouer", the start button, `points` right answers and the clock to its end.
    void playSeriesToTheEnd(int points)
    {
        PLAY(click(window.BitBtn1));
        PLAY(pressStart());
        PLAY(scorePoints(points));
        PLAY(tickToEnd());
        QVERIFY(window.Fini->isVisible());
    }

    // Nothing but the players' own files, in the players' folder and beside it.
    void checkFolderHoldsOnly(const QStringList& players)
    {
        QCOMPARE(entriesOf(u"Eleves"_qs), QStringList{u"TALUG1"_qs});
        QCOMPARE(entriesOf(u"Eleves/TALUG1"_qs), players);
    }
};

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void registeringPlayersThenChoosingOne()
    {
        Session session;
        TForm1& window = session.window;
        PLAY(session.open());
        QCOMPARE(itemsOf(window.ComboBox1), QStringList());
        QCOMPARE(window.ComboBox1->currentText(), choicePrompt);

        PLAY(session.registerPlayer(u"Marie"_qs));
        QCOMPARE(playerFileBytes(u"Marie"_qs).size(), 23);
        PLAY(session.registerPlayer(u"Léo"_qs));
        PLAY(session.registerPlayer(u"anne"_qs));
        // Sorted without regard to case: the lower-case name does not go last.
        QCOMPARE(itemsOf(window.ComboBox1), (QStringList{u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
        PLAY(session.checkFolderHoldsOnly({u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));

        // Registering chooses nobody: the window still waits for a player.
        QCOMPARE(window.Edit2->text(), u"anne"_qs);
        QCOMPARE(window.jeu.joueur, GameState::aucunJoueur);
        QCOMPARE(window.windowTitle(), u"Tikomar."_qs);
        QVERIFY(!window.BitBtn1->isEnabled());
        QCOMPARE(itemsOf(window.ListBox1).size(), 0);

        // A name already taken is refused and leaves the file as it was.
        PLAY(session.typeOver(window.Edit2, u"Marie"_qs));
        PLAY(session.click(window.Button5));
        QCOMPARE(itemsOf(window.ComboBox1), (QStringList{u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);

        PLAY(session.choosePlayer(u"Marie"_qs));
        QCOMPARE(
            window.windowTitle(),
            u" Identifier un nombre sur une graduation. Tu es Marie et tu joues au niveau 1."_qs);
        QCOMPARE(itemsOf(window.ListBox1),
                 (QStringList{u"*_*"_qs, u"1"_qs, u"Tes résultats :"_qs}));
        QCOMPARE(window.jeu.niveau, 1);
        PLAY(session.checkReachable(window.BitBtn1));
        PLAY(session.checkFolderHoldsOnly({u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
    }

    void aSeriesOfTwentyOnePointsRaisesTheLevel()
    {
        Session session;
        TForm1& window = session.window;
        PLAY(session.open());
        PLAY(session.registerPlayer(u"Marie"_qs));
        PLAY(session.choosePlayer(u"Marie"_qs));
        // A registration puts the chooser back to its prompt; Marie stays the one loaded.
        PLAY(session.registerPlayer(u"Léo"_qs));
        QCOMPARE(window.jeu.joueur, u"Marie"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));
        QCOMPARE(itemsOf(window.ListBox1), linesOf(registeredFile));

        PLAY(session.click(window.BitBtn1));
        PLAY(session.checkDemonstration(u"Marie"_qs, 1));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);
        // Enter checks nothing while the demonstration is shown.
        const QString demonstration = window.Edit1->text();
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        QCOMPARE(window.Edit1->text(), demonstration);
        QCOMPARE(window.jeu.points, 0);
        QCOMPARE(session.answerBoxColour(), QColor(Qt::white));
        QVERIFY(window.Label3->isHidden());

        PLAY(session.pressStart());
        // A leading zero is wrong, and so is another number; the question waits.
        PLAY(session.answerWrong(u'0' + QString::number(window.jeu.cible), Confirm::EnterKey));
        PLAY(session.answerWrong(QString::number(window.jeu.cible + 1), Confirm::VerifyButton));
        PLAY(session.answerRight(Confirm::EnterKey));
        PLAY(session.scorePoints(9));
        PLAY(session.answerWrong(QString::number(window.jeu.cible + 1), Confirm::EnterKey));
        PLAY(session.scorePoints(11));
        QCOMPARE(window.jeu.points, 21);
        QVERIFY(window.Fini->isHidden());
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);

        PLAY(session.tickToEnd());
        QCOMPARE(session.fixture.dialogs->messages, QStringList{endOfSeries});
        QVERIFY(window.Fini->isVisible());
        PLAY(session.checkReachable(window.BitBtn2));
        QVERIFY(!window.Edit1->isEnabled());
        QVERIFY(!window.BitBtn5->isEnabled());
        QCOMPARE(session.gaugeColourAt(lowInTheBar), timeBar);
        QCOMPARE(window.jeu.niveau, 2);
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 QByteArrayLiteral("Niveau atteint :\n2\nTes résultats :\n"
                                   "Niveau 1 - nombres 1 à 17 : 21 points."));
        QCOMPARE(itemsOf(window.ListBox1),
                 (QStringList{u"Niveau atteint :"_qs, u"2"_qs, u"Tes résultats :"_qs,
                              u"Niveau 1 - nombres 1 à 17 : 21 points."_qs}));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        QCOMPARE(window.ComboBox1->currentText(), u"Marie"_qs);
        QCOMPARE(playerFileBytes(u"Léo"_qs), registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void continuingThenChangingPlayerMidSeries()
    {
        Session session;
        TForm1& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Marie"_qs));
        PLAY(session.playSeriesToTheEnd(21));
        const QByteArray firstSeries = QByteArrayLiteral(
            "Niveau atteint :\n2\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 21 points.");
        QCOMPARE(playerFileBytes(u"Marie"_qs), firstSeries);

        PLAY(session.click(window.BitBtn2));
        QVERIFY(window.Fini->isHidden());
        PLAY(session.checkDemonstration(u"Marie"_qs, 2));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(3));
        QVERIFY(window.Timer2->isActive());
        PLAY(session.choose(u"Changer de joueur"_qs));
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!window.Edit1->isEnabled());
        QVERIFY(!window.BitBtn5->isEnabled());
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 firstSeries + QByteArrayLiteral("\nNiveau 2 - nombres 1 à 22 : 3 points."));
        QCOMPARE(itemsOf(window.ListBox1),
                 (QStringList{u"Niveau atteint :"_qs, u"2"_qs, u"Tes résultats :"_qs,
                              u"Niveau 1 - nombres 1 à 17 : 21 points."_qs,
                              u"Niveau 2 - nombres 1 à 22 : 3 points."_qs}));
        QVERIFY(window.Entree->isVisible());
        QVERIFY(window.commence->isHidden());
        QVERIFY(window.Fini->isHidden());
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        PLAY(session.checkReachable(window.BitBtn1));
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void levelCommandsRecordTheSeriesBeingLeft_data()
    {
        QTest::addColumn<int>("startLevel");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("next without points") << 1 << 0 << nextLevel << 2 << registeredFile;
        QTest::newRow("next with points")
            << 1 << 4 << nextLevel << 2
            << QByteArrayLiteral("Niveau atteint :\n2\nTes résultats :\n"
                                 "Niveau 1 - nombres 1 à 17 : 4 points.");
        QTest::newRow("next from level 7")
            << 7 << 5 << nextLevel << 8
            << QByteArrayLiteral("Niveau atteint :\n8\nTes résultats :\n"
                                 "Niveau 7 - nombres 18 à 47 : 5 points.");
        QTest::newRow("next at level 16") << 16 << 3 << nextLevel << 16 << registeredFile;
        QTest::newRow("previous without points") << 3 << 0 << previousLevel << 2 << registeredFile;
        QTest::newRow("previous with points")
            << 3 << 2 << previousLevel << 2
            << QByteArrayLiteral("Niveau atteint :\n2\nTes résultats :\n"
                                 "Niveau 3 - nombres 3 à 27 : 2 points.");
        QTest::newRow("previous at level 1") << 1 << 3 << previousLevel << 1 << registeredFile;
    }

    void levelCommandsRecordTheSeriesBeingLeft()
    {
        QFETCH(int, startLevel);
        QFETCH(int, points);
        QFETCH(QString, command);
        QFETCH(int, level);
        QFETCH(QByteArray, file);
        Session session;
        TForm1& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Léo"_qs));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 1));
        PLAY(session.click(window.BitBtn1));
        // Climbing before any point is scored records nothing.
        for (int climbed = 1; climbed < startLevel; ++climbed)
            PLAY(session.choose(nextLevel));
        PLAY(session.checkDemonstration(u"Léo"_qs, startLevel));
        QCOMPARE(playerFileBytes(u"Léo"_qs), registeredFile);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(points));
        const int target = window.jeu.cible;
        const int pointer = window.Image4->x();
        PLAY(session.choose(command));

        QCOMPARE(window.jeu.niveau, level);
        QCOMPARE(playerFileBytes(u"Léo"_qs), file);
        QCOMPARE(itemsOf(window.ListBox1), linesOf(file));
        if (level == startLevel) {
            // At its bound the command does nothing: the series goes on.
            QVERIFY(window.Timer2->isActive());
            QCOMPARE(window.jeu.points, points);
            QCOMPARE(window.jeu.cible, target);
            QCOMPARE(window.Image4->x(), pointer);
            QVERIFY(window.commence->isHidden());
            QVERIFY(window.Edit1->isEnabled());
            QVERIFY(window.BitBtn5->isEnabled());
            QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, startLevel));
        } else {
            PLAY(session.checkDemonstration(u"Léo"_qs, level));
        }
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void leavingAfterTheEndThenQuittingMidSeries()
    {
        Session session;
        TForm1& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Léo"_qs));
        PLAY(session.playSeriesToTheEnd(5));
        const QByteArray ended = QByteArrayLiteral(
            "Niveau atteint :\n1\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 5 points.");
        QCOMPARE(playerFileBytes(u"Léo"_qs), ended);
        QCOMPARE(window.jeu.niveau, 1);

        // "Autre joueur" records nothing more and keeps the player loaded.
        PLAY(session.click(window.BitBtn3));
        QVERIFY(window.Fini->isHidden());
        QVERIFY(window.Entree->isVisible());
        QCOMPARE(window.ComboBox1->currentText(), u"Léo"_qs);
        QCOMPARE(itemsOf(window.ListBox1), linesOf(ended));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 1));
        QCOMPARE(playerFileBytes(u"Léo"_qs), ended);
        QCOMPARE(session.fixture.dialogs->messages, QStringList{endOfSeries});

        // "Jouer" plays on at once; "Quitter" in the menu records the series on screen once.
        PLAY(session.click(window.BitBtn1));
        PLAY(session.checkDemonstration(u"Léo"_qs, 1));
        PLAY(session.pressStart());
        PLAY(session.scorePoints(2));
        const QByteArray quitted =
            ended + QByteArrayLiteral("\nNiveau 1 - nombres 1 à 17 : 2 points.");
        QTimer::singleShot(0, window.MenuItem4, &QAction::trigger);
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, &stillRunning,
                [] { QCoreApplication::exit(EXIT_FAILURE); });
        stillRunning.start(5000);
        QCOMPARE(QCoreApplication::exec(), EXIT_SUCCESS);
        QCOMPARE(playerFileBytes(u"Léo"_qs), quitted);

        // Leaving the event loop leaves the window open; closing it writes nothing more.
        QVERIFY(window.isVisible());
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCOMPARE(playerFileBytes(u"Léo"_qs), quitted);
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void aSecondRunFindsEveryPlayerAsLeft()
    {
        const QByteArray marieFile = QByteArrayLiteral(
            "Niveau atteint :\n2\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 21 points.");
        const QByteArray leoFile = QByteArrayLiteral(
            "Niveau atteint :\n2\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 2 points.");
        QTemporaryDir classroom;
        QVERIFY(classroom.isValid());
        QStringList marieLeft;
        QStringList leoLeft;
        {
            Session first(classroom.path());
            TForm1& window = first.window;
            PLAY(first.open());
            PLAY(first.registerPlayer(u"Marie"_qs));
            PLAY(first.registerPlayer(u"Léo"_qs));
            PLAY(first.choosePlayer(u"Marie"_qs));
            PLAY(first.playSeriesToTheEnd(21));
            marieLeft = itemsOf(window.ListBox1);
            PLAY(first.click(window.BitBtn3));
            PLAY(first.choosePlayer(u"Léo"_qs));
            PLAY(first.click(window.BitBtn1));
            PLAY(first.pressStart());
            PLAY(first.scorePoints(2));
            PLAY(first.choose(nextLevel));
            leoLeft = itemsOf(window.ListBox1);
            // Back to the player choice before the next series starts: nothing to record.
            PLAY(first.choose(u"Changer de joueur"_qs));
            QVERIFY(window.Entree->isVisible());
            QVERIFY(window.commence->isHidden());
            QVERIFY(!window.BitBtn1->isEnabled());
            QVERIFY(window.close());
            QCOMPARE(playerFileBytes(u"Marie"_qs), marieFile);
            QCOMPARE(playerFileBytes(u"Léo"_qs), leoFile);
        }

        Session second(classroom.path());
        TForm1& window = second.window;
        PLAY(second.open());
        QCOMPARE(itemsOf(window.ComboBox1), (QStringList{u"Léo"_qs, u"Marie"_qs}));
        QCOMPARE(window.ComboBox1->currentText(), choicePrompt);
        QCOMPARE(window.windowTitle(), u"Tikomar."_qs);
        QVERIFY(!window.BitBtn1->isEnabled());

        PLAY(second.choosePlayer(u"Marie"_qs));
        QCOMPARE(itemsOf(window.ListBox1), marieLeft);
        QCOMPARE(itemsOf(window.ListBox1), linesOf(marieFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        PLAY(second.checkReachable(window.BitBtn1));

        PLAY(second.choosePlayer(u"Léo"_qs));
        QCOMPARE(itemsOf(window.ListBox1), leoLeft);
        QCOMPARE(itemsOf(window.ListBox1), linesOf(leoFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 2));

        QCOMPARE(playerFileBytes(u"Marie"_qs), marieFile);
        QCOMPARE(playerFileBytes(u"Léo"_qs), leoFile);
        PLAY(second.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }
};

QTEST_MAIN(SessionTest)
#include "test_session.moc"
