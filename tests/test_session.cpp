// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sessions at the window, played as a child plays them: names typed into the boxes,
// clicks on the buttons, keys in the answer box, menu commands and the series clock's own
// ticks. After each step the test looks at what the child sees and at the exact bytes of the
// player files.

#include "app/resource_registry.h"
#include "tests/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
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
constexpr int ticksPerSeries = 100;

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
class PlayedSession {
public:
    explicit PlayedSession(const QString& folder = QString()) : fixture(folder) {}

    WindowFixture fixture;
    MainWindow& window = fixture.window();

    // A control by its name; those of a series exist once a series has been prepared.
    template <typename Control = QWidget> Control* control(const QString& name) const
    {
        return fixture.find<Control>(name);
    }
    QComboBox* chooser() const { return control<QComboBox>(u"playerChooser"_qs); }
    QLineEdit* newPlayerBox() const { return control<QLineEdit>(u"newPlayerBox"_qs); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    QLineEdit* answerBox() const { return fixture.answerBox(); }
    QWidget* pointer() const { return control(u"pointer"_qs); }
    QStringList shownFile() const { return itemsOf(control<QListView>(u"playerFileView"_qs)); }

    // Shown: a panel that has not been made yet is not shown either.
    bool isShown(const QString& name) const
    {
        const QWidget* found = control(name);
        return found && found->isVisible();
    }

    const Exercise& exercise() const { return fixture.exercise(); }
    // The number under the pointer.
    int target() const { return exercise().question().number(); }

    // Shown and active, as for a child at the keyboard: the answer box can take the focus.
    void open()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The control is shown, enabled and not covered by another one.
    void checkReachable(QWidget* control)
    {
        QVERIFY(control);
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
        PLAY(typeOver(newPlayerBox(), name));
        PLAY(click(button(u"registerButton"_qs)));
        QCOMPARE(playerFileBytes(name), registeredFile);
        QVERIFY(itemsOf(chooser()).contains(name));
        QCOMPARE(chooser()->currentText(), choicePrompt);
    }

    void choosePlayer(const QString& name)
    {
        PLAY(typeOver(chooser()->lineEdit(), name));
        QVERIFY(fixture.core().player());
        QCOMPARE(fixture.core().player()->name, name);
    }

    // The command of the "Fichier" menu that reads `caption`.
    QAction* menuCommand(const QString& caption) const
    {
        for (QAction* command : fixture.command(u"fileMenu"_qs)->menu()->actions()) {
            if (command->text().remove(u'&') == caption)
                return command;
        }
        return nullptr;
    }

    void choose(const QString& caption)
    {
        QAction* command = menuCommand(caption);
        QVERIFY2(command, qPrintable(caption));
        QVERIFY2(command->isEnabled(), qPrintable(caption));
        command->trigger();
    }

    QImage shownGlyph() const
    {
        const QPushButton* start = button(u"startButton"_qs);
        return start->icon()
            .pixmap(start->iconSize())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The start button looks pressed while the mouse button is down on it; the click starts
    // the series and asks the first question.
    void pressStart()
    {
        QPushButton* start = button(u"startButton"_qs);
        PLAY(checkReachable(start));
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer"_qs));
        QTest::mousePress(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer2"_qs));
        QTest::mouseRelease(start, Qt::LeftButton);
        QCOMPARE(shownGlyph(), builtInGlyph(u"commencer"_qs));
        QVERIFY(start->isHidden());
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(button(u"checkButton"_qs)->isEnabled());
        QCOMPARE(exercise().score(), 0);
        PLAY(checkOpenQuestion());
    }

    // Where the pointer stands over `number` on the ruler shown: slot 0 at 64, 48 pixels a slot.
    int pointerLeftOver(int number) const
    {
        const questions::Question& shown = exercise().question();
        return 64 + 48 * (number - shown.rulerStart + shown.slotShift);
    }

    QColor answerBoxColour() const { return answerBox()->palette().color(QPalette::Base); }

    QColor gaugeColourAt(QPoint point) const
    {
        return control(u"gauge"_qs)->grab().toImage().pixelColor(point);
    }

    // A question is open: the pointer over the target's tick, an empty white box with the
    // focus, no "NON".
    void checkOpenQuestion()
    {
        QVERIFY(exercise().isQuestionOpen());
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        QVERIFY(answerBox()->isEnabled());
        QVERIFY(answerBox()->text().isEmpty());
        QVERIFY(answerBox()->hasFocus());
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(u"wrongMark"_qs));
    }

    // A series is prepared: the demonstration question with its answer in the box.
    void checkDemonstration(const QString& player, int level)
    {
        QVERIFY(control(u"exerciseArea"_qs));
        QVERIFY(!isShown(u"playerPanel"_qs));
        QVERIFY(isShown(u"startButton"_qs));
        QVERIFY(!button(u"playButton"_qs)->isEnabled());
        QVERIFY(!button(u"checkButton"_qs)->isEnabled());
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(window.windowTitle(), captionFor(player, level));
        QCOMPARE(exercise().score(), 0);
        QCOMPARE(exercise().ticks(), 0);
        QVERIFY(!exercise().isQuestionOpen());
        QVERIFY(answerBox()->isEnabled());
        QCOMPARE(answerBox()->text(), QString::number(target()));
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        QCOMPARE(answerBoxColour(), QColor(Qt::white));
        QVERIFY(!isShown(u"wrongMark"_qs));
    }

    void confirmAnswer(Confirm confirm)
    {
        if (confirm == Confirm::EnterKey)
            QTest::keyClick(answerBox(), Qt::Key_Return);
        else
            click(button(u"checkButton"_qs));
    }

    // Erases what the box holds with Backspace, as a child corrects an answer.
    void eraseAnswer()
    {
        for (qsizetype typed = answerBox()->text().size(); typed > 0; --typed)
            QTest::keyClick(answerBox(), Qt::Key_Backspace);
        QVERIFY(answerBox()->text().isEmpty());
    }

    // Reads the number under the pointer and types it.
    void answerRight(Confirm confirm)
    {
        const int points = exercise().score();
        QCOMPARE(pointer()->x(), pointerLeftOver(target()));
        PLAY(eraseAnswer());
        typeText(answerBox(), QString::number(target()));
        PLAY(confirmAnswer(confirm));
        QCOMPARE(exercise().score(), points + 1);
        PLAY(checkOpenQuestion());
    }

    // The same question stays open, the box red with the answer in it and "NON" shown.
    void answerWrong(const QString& typed, Confirm confirm)
    {
        const int points = exercise().score();
        const int asked = target();
        const int pointerLeft = pointer()->x();
        PLAY(eraseAnswer());
        typeText(answerBox(), typed);
        PLAY(confirmAnswer(confirm));
        QCOMPARE(exercise().score(), points);
        QCOMPARE(target(), asked);
        QVERIFY(exercise().isQuestionOpen());
        QCOMPARE(pointer()->x(), pointerLeft);
        QCOMPARE(answerBox()->text(), typed);
        QCOMPARE(answerBoxColour(), wrongColour);
        QVERIFY(isShown(u"wrongMark"_qs));
        QVERIFY(answerBox()->hasFocus());
    }

    void scorePoints(int count)
    {
        for (int point = 0; point < count; ++point)
            PLAY(answerRight(point % 3 == 2 ? Confirm::VerifyButton : Confirm::EnterKey));
    }

    // The series clock's hundred ticks, the last one ending the series.
    void tickToEnd()
    {
        QVERIFY(fixture.core().isClockRunning());
        QCOMPARE(Session::clockInterval, seriesClockInterval);
        for (int tick = 1; tick < ticksPerSeries; ++tick)
            fixture.core().tick();
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(!isShown(u"endPanel"_qs));
        fixture.core().tick();
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(exercise().ticks(), ticksPerSeries);
    }

    // "Jouer", the start button, `points` right answers and the clock to its end.
    void playSeriesToTheEnd(int points)
    {
        PLAY(click(button(u"playButton"_qs)));
        PLAY(pressStart());
        PLAY(scorePoints(points));
        PLAY(tickToEnd());
        QVERIFY(isShown(u"endPanel"_qs));
    }

    // Nothing but the players' own files in the players' folder, beside it only that folder, and
    // in the journals' folder only the journals of those players.
    void checkFolderHoldsOnly(const QStringList& players)
    {
        QCOMPARE(entriesOf(u"Eleves"_qs), QStringList{u"TALUG1"_qs});
        QStringList entries = entriesOf(u"Eleves/TALUG1"_qs);
        if (entries.removeOne(u".journal"_qs)) {
            for (const QString& journal : entriesOf(u"Eleves/TALUG1/.journal"_qs))
                QVERIFY2(journal.endsWith(u".csv") && players.contains(journal.chopped(4)),
                         qPrintable(journal));
        }
        QCOMPARE(entries, players);
    }
};

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void registeringPlayersThenChoosingOne()
    {
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.open());
        QCOMPARE(itemsOf(session.chooser()), QStringList());
        QCOMPARE(session.chooser()->currentText(), choicePrompt);

        PLAY(session.registerPlayer(u"Marie"_qs));
        QCOMPARE(playerFileBytes(u"Marie"_qs).size(), 23);
        PLAY(session.registerPlayer(u"Léo"_qs));
        PLAY(session.registerPlayer(u"anne"_qs));
        // Sorted without regard to case: the lower-case name does not go last.
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
        PLAY(session.checkFolderHoldsOnly({u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));

        // Registering chooses nobody: the window still waits for a player.
        QCOMPARE(session.newPlayerBox()->text(), u"anne"_qs);
        QVERIFY(!session.fixture.core().player());
        QCOMPARE(window.windowTitle(), u"Tikomar."_qs);
        QVERIFY(!session.button(u"playButton"_qs)->isEnabled());
        QCOMPARE(session.shownFile(), QStringList());

        // A name already taken is refused and leaves the file as it was.
        PLAY(session.typeOver(session.newPlayerBox(), u"Marie"_qs));
        PLAY(session.click(session.button(u"registerButton"_qs)));
        QCOMPARE(itemsOf(session.chooser()), (QStringList{u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);

        PLAY(session.choosePlayer(u"Marie"_qs));
        QCOMPARE(
            window.windowTitle(),
            u" Identifier un nombre sur une graduation. Tu es Marie et tu joues au niveau 1."_qs);
        QCOMPARE(session.shownFile(), (QStringList{u"*_*"_qs, u"1"_qs, u"Tes résultats :"_qs}));
        QCOMPARE(session.exercise().level(), 1);
        PLAY(session.checkReachable(session.button(u"playButton"_qs)));
        PLAY(session.checkFolderHoldsOnly({u"anne"_qs, u"Léo"_qs, u"Marie"_qs}));
    }

    void aSeriesOfTwentyOnePointsRaisesTheLevel()
    {
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.open());
        PLAY(session.registerPlayer(u"Marie"_qs));
        PLAY(session.choosePlayer(u"Marie"_qs));
        // A registration puts the chooser back to its prompt; Marie stays the one loaded.
        PLAY(session.registerPlayer(u"Léo"_qs));
        QCOMPARE(session.fixture.core().player()->name, u"Marie"_qs);
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 1));
        QCOMPARE(session.shownFile(), linesOf(registeredFile));

        PLAY(session.click(session.button(u"playButton"_qs)));
        PLAY(session.checkDemonstration(u"Marie"_qs, 1));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);
        // Enter checks nothing while the demonstration is shown.
        QLineEdit* answerBox = session.answerBox();
        const QString demonstration = answerBox->text();
        QTest::keyClick(answerBox, Qt::Key_Return);
        QCOMPARE(answerBox->text(), demonstration);
        QCOMPARE(session.exercise().score(), 0);
        QCOMPARE(session.answerBoxColour(), QColor(Qt::white));
        QVERIFY(!session.isShown(u"wrongMark"_qs));

        PLAY(session.pressStart());
        // A leading zero is wrong, and so is another number; the question waits.
        PLAY(session.answerWrong(u'0' + QString::number(session.target()), Confirm::EnterKey));
        PLAY(session.answerWrong(QString::number(session.target() + 1), Confirm::VerifyButton));
        PLAY(session.answerRight(Confirm::EnterKey));
        PLAY(session.scorePoints(9));
        PLAY(session.answerWrong(QString::number(session.target() + 1), Confirm::EnterKey));
        PLAY(session.scorePoints(11));
        QCOMPARE(session.exercise().score(), 21);
        QVERIFY(!session.isShown(u"endPanel"_qs));
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);

        PLAY(session.tickToEnd());
        QCOMPARE(session.fixture.dialogs->messages, QStringList{endOfSeries});
        QVERIFY(session.isShown(u"endPanel"_qs));
        PLAY(session.checkReachable(session.button(u"continueButton"_qs)));
        QVERIFY(!answerBox->isEnabled());
        QVERIFY(!session.button(u"checkButton"_qs)->isEnabled());
        QCOMPARE(session.gaugeColourAt(lowInTheBar), timeBar);
        QCOMPARE(session.exercise().level(), 2);
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 QByteArrayLiteral("Niveau atteint :\n2\nTes résultats :\n"
                                   "Niveau 1 - nombres 1 à 17 : 21 points."));
        QCOMPARE(session.shownFile(),
                 (QStringList{u"Niveau atteint :"_qs, u"2"_qs, u"Tes résultats :"_qs,
                              u"Niveau 1 - nombres 1 à 17 : 21 points."_qs}));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        QCOMPARE(session.chooser()->currentText(), u"Marie"_qs);
        QCOMPARE(playerFileBytes(u"Léo"_qs), registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void continuingThenChangingPlayerMidSeries()
    {
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Marie"_qs));
        PLAY(session.playSeriesToTheEnd(21));
        const QByteArray firstSeries = QByteArrayLiteral(
            "Niveau atteint :\n2\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 21 points.");
        QCOMPARE(playerFileBytes(u"Marie"_qs), firstSeries);

        PLAY(session.click(session.button(u"continueButton"_qs)));
        QVERIFY(!session.isShown(u"endPanel"_qs));
        PLAY(session.checkDemonstration(u"Marie"_qs, 2));
        QCOMPARE(session.gaugeColourAt(lowInTheBar), gaugeBackground);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(3));
        QVERIFY(session.fixture.core().isClockRunning());
        PLAY(session.choose(u"Changer de joueur"_qs));
        QVERIFY(!session.fixture.core().isClockRunning());
        QVERIFY(!session.answerBox()->isEnabled());
        QVERIFY(!session.button(u"checkButton"_qs)->isEnabled());
        QCOMPARE(playerFileBytes(u"Marie"_qs),
                 firstSeries + QByteArrayLiteral("\nNiveau 2 - nombres 1 à 22 : 3 points."));
        QCOMPARE(session.shownFile(),
                 (QStringList{u"Niveau atteint :"_qs, u"2"_qs, u"Tes résultats :"_qs,
                              u"Niveau 1 - nombres 1 à 17 : 21 points."_qs,
                              u"Niveau 2 - nombres 1 à 22 : 3 points."_qs}));
        QVERIFY(session.isShown(u"playerPanel"_qs));
        QVERIFY(!session.isShown(u"startButton"_qs));
        QVERIFY(!session.isShown(u"endPanel"_qs));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        PLAY(session.checkReachable(session.button(u"playButton"_qs)));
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
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Léo"_qs));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 1));
        PLAY(session.click(session.button(u"playButton"_qs)));
        // Climbing before any point is scored records nothing.
        for (int climbed = 1; climbed < startLevel; ++climbed)
            PLAY(session.choose(nextLevel));
        PLAY(session.checkDemonstration(u"Léo"_qs, startLevel));
        QCOMPARE(playerFileBytes(u"Léo"_qs), registeredFile);

        PLAY(session.pressStart());
        PLAY(session.scorePoints(points));
        const int target = session.target();
        const int pointer = session.pointer()->x();
        PLAY(session.choose(command));

        QCOMPARE(session.exercise().level(), level);
        QCOMPARE(playerFileBytes(u"Léo"_qs), file);
        QCOMPARE(session.shownFile(), linesOf(file));
        if (level == startLevel) {
            // At its bound the command does nothing: the series goes on.
            QVERIFY(session.fixture.core().isClockRunning());
            QCOMPARE(session.exercise().score(), points);
            QVERIFY(session.exercise().isQuestionOpen());
            QCOMPARE(session.target(), target);
            QCOMPARE(session.pointer()->x(), pointer);
            QVERIFY(!session.isShown(u"startButton"_qs));
            QVERIFY(session.answerBox()->isEnabled());
            QVERIFY(session.button(u"checkButton"_qs)->isEnabled());
            QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, startLevel));
        } else {
            PLAY(session.checkDemonstration(u"Léo"_qs, level));
        }
        QCOMPARE(playerFileBytes(u"Marie"_qs), registeredFile);
        PLAY(session.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }

    void leavingAfterTheEndThenQuittingMidSeries()
    {
        PlayedSession session;
        MainWindow& window = session.window;
        PLAY(session.openWithMarieAndLeo());
        PLAY(session.choosePlayer(u"Léo"_qs));
        PLAY(session.playSeriesToTheEnd(5));
        const QByteArray ended = QByteArrayLiteral(
            "Niveau atteint :\n1\nTes résultats :\nNiveau 1 - nombres 1 à 17 : 5 points.");
        QCOMPARE(playerFileBytes(u"Léo"_qs), ended);
        QCOMPARE(session.exercise().level(), 1);

        // "Autre joueur" records nothing more and keeps the player loaded.
        PLAY(session.click(session.button(u"otherPlayerButton"_qs)));
        QVERIFY(!session.isShown(u"endPanel"_qs));
        QVERIFY(session.isShown(u"playerPanel"_qs));
        QCOMPARE(session.chooser()->currentText(), u"Léo"_qs);
        QCOMPARE(session.shownFile(), linesOf(ended));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 1));
        QCOMPARE(playerFileBytes(u"Léo"_qs), ended);
        QCOMPARE(session.fixture.dialogs->messages, QStringList{endOfSeries});

        // "Jouer" plays on at once; "Quitter" in the menu records the series on screen once.
        PLAY(session.click(session.button(u"playButton"_qs)));
        PLAY(session.checkDemonstration(u"Léo"_qs, 1));
        PLAY(session.pressStart());
        PLAY(session.scorePoints(2));
        const QByteArray quitted =
            ended + QByteArrayLiteral("\nNiveau 1 - nombres 1 à 17 : 2 points.");
        QAction* quit = session.menuCommand(u"Quitter"_qs);
        QVERIFY(quit);
        QTimer::singleShot(0, quit, &QAction::trigger);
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
            PlayedSession first(classroom.path());
            MainWindow& window = first.window;
            PLAY(first.open());
            PLAY(first.registerPlayer(u"Marie"_qs));
            PLAY(first.registerPlayer(u"Léo"_qs));
            PLAY(first.choosePlayer(u"Marie"_qs));
            PLAY(first.playSeriesToTheEnd(21));
            marieLeft = first.shownFile();
            PLAY(first.click(first.button(u"otherPlayerButton"_qs)));
            PLAY(first.choosePlayer(u"Léo"_qs));
            PLAY(first.click(first.button(u"playButton"_qs)));
            PLAY(first.pressStart());
            PLAY(first.scorePoints(2));
            PLAY(first.choose(nextLevel));
            leoLeft = first.shownFile();
            // Back to the player choice before the next series starts: nothing to record.
            PLAY(first.choose(u"Changer de joueur"_qs));
            QVERIFY(first.isShown(u"playerPanel"_qs));
            QVERIFY(!first.isShown(u"startButton"_qs));
            QVERIFY(!first.button(u"playButton"_qs)->isEnabled());
            QVERIFY(window.close());
            QCOMPARE(playerFileBytes(u"Marie"_qs), marieFile);
            QCOMPARE(playerFileBytes(u"Léo"_qs), leoFile);
        }

        PlayedSession second(classroom.path());
        MainWindow& window = second.window;
        PLAY(second.open());
        QCOMPARE(itemsOf(second.chooser()), (QStringList{u"Léo"_qs, u"Marie"_qs}));
        QCOMPARE(second.chooser()->currentText(), choicePrompt);
        QCOMPARE(window.windowTitle(), u"Tikomar."_qs);
        QVERIFY(!second.button(u"playButton"_qs)->isEnabled());

        PLAY(second.choosePlayer(u"Marie"_qs));
        QCOMPARE(second.shownFile(), marieLeft);
        QCOMPARE(second.shownFile(), linesOf(marieFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Marie"_qs, 2));
        PLAY(second.checkReachable(second.button(u"playButton"_qs)));

        PLAY(second.choosePlayer(u"Léo"_qs));
        QCOMPARE(second.shownFile(), leoLeft);
        QCOMPARE(second.shownFile(), linesOf(leoFile));
        QCOMPARE(window.windowTitle(), captionFor(u"Léo"_qs, 2));

        QCOMPARE(playerFileBytes(u"Marie"_qs), marieFile);
        QCOMPARE(playerFileBytes(u"Léo"_qs), leoFile);
        PLAY(second.checkFolderHoldsOnly({u"Léo"_qs, u"Marie"_qs}));
    }
};

QTEST_MAIN(SessionTest)
#include "test_session.moc"
