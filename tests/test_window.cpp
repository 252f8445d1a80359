// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as it opens and as a series shows it: every control in its place, the
// stacking the exercise relies on, the menu, no timer while the child chooses, and the
// background that follows the window's size.

#include "tests/window_fixture.h"
#include "ui/exercise_area.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// When a control is first made: the window opens with the player choice only; the exercise
// area comes with the first series prepared, the end panel with the first series ended.
enum class Stage { Opening, SeriesPrepared, SeriesEnded };

// Takes the window to `stage` as a child would, without a player: a level command prepares a
// series, the start button starts it, and the series clock runs it to its end.
void reach(WindowFixture& fixture, Stage stage)
{
    if (stage == Stage::Opening)
        return;
    fixture.trigger(layout::nextLevelAction.name);
    if (stage == Stage::SeriesEnded) {
        click(fixture, layout::startButton.name);
        tickToTheEnd(fixture);
    }
}

// The objects of the window that hold a timer, by class and name; empty when there is none.
// Qt's own work due at once, such as laying out the chooser's list, is let through first.
QString objectsWithTimers(MainWindow& window)
{
    QCoreApplication::processEvents();
    QObjectList objects = window.findChildren<QObject*>();
    objects.append(&window);
    QStringList holders;
    for (QObject* object : objects) {
        if (!QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
            holders.append(QString::fromLatin1(object->metaObject()->className()) + u' ' +
                           object->objectName());
    }
    return holders.join(u", "_s);
}

// Where the layout puts a control: its rectangle, or the corner alone of a label, which takes the
// size of its text.
template <typename Control> QRect placeOf(const Control& control)
{
    if constexpr (requires { control.geometry; })
        return control.geometry;
    else
        return QRect(control.corner, QSize());
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsStartWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        const QString client = layout::content.name;
        const QString area = layout::exerciseArea.name;
        const QString end = layout::endPanel.name;
        const QString choice = layout::playerPanel.name;
        const Stage prepared = Stage::SeriesPrepared;
        const Stage ended = Stage::SeriesEnded;
        const Stage opening = Stage::Opening;
        const auto row = [](const auto& control, Stage stage, const QString& parent, bool shown,
                            bool enabled) {
            const QString name = control.name;
            QTest::newRow(qPrintable(name))
                << name << stage << parent << placeOf(control) << shown << enabled;
        };
        row(layout::exerciseArea, prepared, client, true, true);
        row(layout::ruler, prepared, area, true, true);
        row(layout::gauge, prepared, area, true, true);
        row(layout::instructions, prepared, area, true, true);
        row(layout::levelShown, prepared, area, true, true);
        row(layout::levelUpHint, prepared, area, true, true);
        row(layout::wrongMark, prepared, area, false, true);
        row(layout::rightMark, prepared, area, false, true);
        row(layout::rightSign, prepared, area, false, true);
        row(layout::wrongSign, prepared, area, false, true);
        row(layout::exampleMark, prepared, area, true, true);
        row(layout::pointer, prepared, area, true, true);
        row(layout::answerBox, prepared, area, true, true);
        row(layout::checkButton, prepared, area, true, false);
        row(layout::startButton, prepared, area, true, true);
        row(layout::endPanel, ended, client, true, true);
        row(layout::endPoints, ended, end, true, true);
        row(layout::endMeaning, ended, end, true, true);
        row(layout::continueButton, ended, end, true, true);
        row(layout::otherPlayerButton, ended, end, true, true);
        row(layout::quitButton, ended, end, true, true);
        row(layout::playerPanel, opening, client, true, true);
        row(layout::logo, opening, choice, true, true);
        row(layout::levelsNote, opening, choice, true, true);
        row(layout::playerChooser, opening, choice, true, true);
        row(layout::playButton, opening, choice, true, false);
        row(layout::newPlayerBox, opening, choice, true, true);
        row(layout::registerButton, opening, choice, true, true);
        row(layout::registrationNote, opening, choice, false, true);
        row(layout::playerLevel, opening, choice, true, true);
        row(layout::playerFileView, opening, choice, true, true);
        row(layout::playerNotice, opening, choice, false, true);
    }

    void controlsStartWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(Stage, stage);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing of a later screen is made before it is needed.
        if (stage != Stage::Opening)
            QVERIFY(!fixture.find(name));
        reach(fixture, stage);
        auto* control = fixture.find(name);
        QVERIFY(control);
        QWidget* expectedParent = fixture.find(parentName);
        QCOMPARE(control->parentWidget(), expectedParent);
        // The pointer is moved across, over the demonstration's tick.
        if (name == layout::pointer.name)
            geometry.moveLeft(pointerLeft(fixture.exercise().question().slot()));
        if (!geometry.isValid()) // labels take the size of their text
            QCOMPARE(control->pos(), geometry.topLeft());
        else
            QCOMPARE(control->geometry(), geometry);
        QCOMPARE(!control->isHidden(), shown);
        QCOMPARE(control->isEnabled(), enabled);
    }

    void windowOpensWithItsCaptionSizeTextsAndFocus()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), u"Tikomar."_s);
        QCOMPARE(window.centralWidget()->size(), layout::clientSize);
        QCOMPARE(window.width(), layout::clientSize.width());
        // Never smaller than its content: the menu bar and the client area of the layout.
        QCOMPARE(window.minimumSize(), window.size());
        auto* chooser = fixture.find<QComboBox>(layout::playerChooser.name);
        QCOMPARE(chooser->currentText(), u"Qui joue ?"_s);
        auto* newPlayerBox = fixture.find<QLineEdit>(layout::newPlayerBox.name);
        QCOMPARE(newPlayerBox->text(), u"Inscrire nouveau joueur ici."_s);
        QCOMPARE(newPlayerBox->font().pointSize(), 16);
        QCOMPARE(fixture.find<QPushButton>(layout::playButton.name)->text(), u"Jouer"_s);
        QCOMPARE(window.centralWidget()->focusWidget(), chooser);

        // The series' controls, as the first series prepared shows them.
        fixture.trigger(layout::nextLevelAction.name);
        auto* wrongMark = fixture.find<QLabel>(layout::wrongMark.name);
        QCOMPARE(wrongMark->text(), u"NON"_s);
        // White on red: the red says it is wrong, the white reads.
        QCOMPARE(wrongMark->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(wrongMark->palette().color(QPalette::Window), QColor(0xD4, 0x00, 0x30));
        QLineEdit* answerBox = fixture.answerBox();
        QCOMPARE(answerBox->palette().color(QPalette::Text), QColor(Qt::blue));
        QVERIFY(answerBox->font().bold());
        QCOMPARE(answerBox->maxLength(), 3);
        // The demonstration's answer, never the layout's placeholder.
        QCOMPARE(answerBox->text(), QString::number(fixture.exercise().question().number()));
        QCOMPARE(fixture.find<QPushButton>(layout::checkButton.name)->text(), u"Vérifier"_s);
        QVERIFY(!fixture.find<QPushButton>(layout::startButton.name)->icon().isNull());
    }

    void menuHoldsItsCommandsInOrder()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QAction* fileMenu = fixture.command(layout::fileMenu.name);
        QAction* infoMenu = fixture.command(layout::infoMenu.name);
        QVERIFY(fileMenu && infoMenu);
        const QList<QAction*> bar = window.menuBar()->actions();
        QCOMPARE(bar, (QList<QAction*>{fileMenu, infoMenu}));
        // Captions as shown, without the marks of their Alt keys.
        const auto caption = [](const QAction* item) { return QString(item->text()).remove(u'&'); };
        QCOMPARE(caption(fileMenu), u"Fichier"_s);
        QCOMPARE(caption(infoMenu), u"Informations"_s);
        const QList<QAction*> file = fileMenu->menu()->actions();
        QCOMPARE(file, (QList<QAction*>{fixture.command(layout::previousLevelAction.name),
                                        fixture.command(layout::nextLevelAction.name),
                                        fixture.command(layout::changePlayerAction.name),
                                        fixture.command(layout::quitAction.name)}));
        QStringList captions;
        for (QAction* item : file)
            captions.append(caption(item));
        QCOMPARE(captions, (QStringList{u"Niveau précédent"_s, u"Niveau suivant"_s,
                                        u"Changer de joueur"_s, u"Quitter"_s}));
        QAction* about = fixture.command(layout::aboutAction.name);
        QCOMPARE(infoMenu->menu()->actions(), QList<QAction*>{about});
        QCOMPARE(caption(about), u"À propos…"_s);
        // Its picture is there once the menu opens.
        emit infoMenu->menu()->aboutToShow();
        QVERIFY(!about->icon().isNull());
    }

    // Nothing wakes the program while a child chooses who plays, nor while the demonstration
    // waits for the start button: the series clock starts with the series.
    void noTimerRunsBeforeTheSeriesStarts()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(objectsWithTimers(window), QString());
        fixture.trigger(layout::nextLevelAction.name);
        QVERIFY(!fixture.core().isClockRunning());
        QCOMPARE(objectsWithTimers(window), QString());
        click(fixture, layout::startButton.name);
        QVERIFY(fixture.core().isClockRunning());
    }

    // Later siblings lie above earlier ones: the order Qt keeps among a parent's children.
    void controlsStackAsTheExerciseExpects()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = fixture.find(layout::content.name);
        // What the child sees at a point of `control`: the control itself, a sibling over it,
        // or a whole layer of the window over it.
        const auto topmostAt = [client](QWidget* control, QPoint offset) {
            QWidget* hit = client->childAt(control->mapTo(client, offset));
            while (hit && hit->parentWidget() != control->parentWidget() &&
                   hit->parentWidget() != client)
                hit = hit->parentWidget();
            return hit;
        };
        fixture.trigger(layout::nextLevelAction.name);
        QWidget* ruler = fixture.find(layout::ruler.name);
        QWidget* pointer = fixture.find(layout::pointer.name);
        QWidget* checkButton = fixture.find(layout::checkButton.name);
        QWidget* startButton = fixture.find(layout::startButton.name);
        // The pointer over the ruler's top band.
        QCOMPARE(topmostAt(pointer, QPoint(33, 40)), pointer);
        // The start button hides "Vérifier" completely while it is shown.
        for (QPoint corner : {QPoint(0, 0), QPoint(87, 0), QPoint(0, 45), QPoint(87, 45)})
            QCOMPARE(topmostAt(checkButton, corner), startButton);
        click(fixture, layout::startButton.name);
        QCOMPARE(topmostAt(checkButton, QPoint(40, 20)), checkButton);
        // "NON" sits just below the answer box.
        QVERIFY(fixture.find(layout::wrongMark.name)->y() >=
                fixture.answerBox()->geometry().bottom());

        // The end panel lies over the ruler.
        tickToTheEnd(fixture);
        QWidget* endPanel = fixture.find(layout::endPanel.name);
        QCOMPARE(topmostAt(endPanel, QPoint(5, 5)), endPanel);
        // The player-choice panel covers everything, the end panel included.
        fixture.trigger(layout::changePlayerAction.name);
        QWidget* playerPanel = fixture.find(layout::playerPanel.name);
        QCOMPARE(topmostAt(endPanel, QPoint(5, 5)), playerPanel);
        QCOMPARE(topmostAt(ruler, QPoint(5, 5)), playerPanel);
    }

    // The background covers the whole client area, whatever its size; an enlarged window moves
    // and grows nothing else, and the window never gets smaller than its content.
    void backgroundFollowsTheWindowSize()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QWidget* background = fixture.find(layout::background.name);
        QVERIFY(background);
        fixture.trigger(layout::nextLevelAction.name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.centralWidget();
        QCOMPARE(background->geometry(), client->rect());
        const QSize normalSize = window.size();
        const QRect answerBox = fixture.answerBox()->geometry();
        window.resize(1300, 800);
        QCOMPARE(client->width(), 1300);
        QCOMPARE(background->geometry(), client->rect());
        QCOMPARE(fixture.find(layout::content.name)->geometry(), layout::content.geometry);
        QCOMPARE(fixture.answerBox()->geometry(), answerBox);
        QCOMPARE(fixture.find(layout::gauge.name)->geometry(), layout::gauge.geometry);
        window.resize(500, 320);
        QCOMPARE(window.size(), normalSize);
        QCOMPARE(fixture.find(layout::content.name)->geometry(), layout::content.geometry);
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
