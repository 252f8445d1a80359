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
        QTest::newRow("exerciseArea") << QString(layout::exerciseArea.name) << prepared << client
                                      << QRect(0, 0, 971, 518) << true << true;
        QTest::newRow("ruler") << QString(layout::ruler.name) << prepared << area
                               << QRect(72, 59, 720, 270) << true << true;
        QTest::newRow("gauge") << QString(layout::gauge.name) << prepared << area
                               << QRect(831, 16, 120, 474) << true << true;
        QTest::newRow("instructions") << QString(layout::instructions.name) << prepared << area
                                      << QRect(51, 7, -1, -1) << true << true;
        QTest::newRow("levelShown") << QString(layout::levelShown.name) << prepared << area
                                    << QRect(16, 350, 300, 44) << true << true;
        QTest::newRow("levelUpHint") << QString(layout::levelUpHint.name) << prepared << area
                                     << QRect(16, 398, 312, 52) << true << true;
        QTest::newRow("wrongMark") << QString(layout::wrongMark.name) << prepared << area
                                   << QRect(335, 449, 141, 44) << false << true;
        QTest::newRow("rightMark") << QString(layout::rightMark.name) << prepared << area
                                   << QRect(335, 449, 141, 44) << false << true;
        QTest::newRow("exampleMark") << QString(layout::exampleMark.name) << prepared << area
                                     << QRect(335, 334, 141, 32) << true << true;
        // Moved across, over the demonstration's tick.
        QTest::newRow("pointer") << QString(layout::pointer.name) << prepared << area
                                 << QRect(-1, 66, 66, 78) << true << true;
        QTest::newRow("answerBox") << QString(layout::answerBox.name) << prepared << area
                                   << QRect(335, 368, 141, 76) << true << true;
        QTest::newRow("checkButton") << QString(layout::checkButton.name) << prepared << area
                                     << QRect(482, 384, 88, 46) << true << false;
        QTest::newRow("startButton") << QString(layout::startButton.name) << prepared << area
                                     << QRect(480, 357, 213, 121) << true << true;
        QTest::newRow("endPanel") << QString(layout::endPanel.name) << ended << client
                                  << QRect(190, 34, 484, 314) << true << true;
        QTest::newRow("endTitle") << QString(layout::endTitle.name) << ended << end
                                  << QRect(12, 8, 460, 34) << true << true;
        QTest::newRow("endPoints") << QString(layout::endPoints.name) << ended << end
                                   << QRect(12, 44, 460, 36) << true << true;
        QTest::newRow("endMeaning") << QString(layout::endMeaning.name) << ended << end
                                    << QRect(12, 82, 460, 80) << true << true;
        QTest::newRow("continueButton") << QString(layout::continueButton.name) << ended << end
                                        << QRect(24, 172, 200, 74) << true << true;
        QTest::newRow("otherPlayerButton") << QString(layout::otherPlayerButton.name) << ended
                                           << end << QRect(260, 172, 200, 74) << true << true;
        QTest::newRow("quitButton") << QString(layout::quitButton.name) << ended << end
                                    << QRect(184, 256, 116, 48) << true << true;
        QTest::newRow("playerPanel") << QString(layout::playerPanel.name) << opening << client
                                     << QRect(10, 6, 952, 505) << true << true;
        QTest::newRow("logo") << QString(layout::logo.name) << opening << choice
                              << QRect(8, 8, 124, 123) << true << true;
        QTest::newRow("levelsNote") << QString(layout::levelsNote.name) << opening << choice
                                    << QRect(506, 11, -1, -1) << true << true;
        QTest::newRow("playerChooser") << QString(layout::playerChooser.name) << opening << choice
                                       << QRect(105, 245, 252, 50) << true << true;
        QTest::newRow("playButton") << QString(layout::playButton.name) << opening << choice
                                    << QRect(151, 327, 143, 122) << true << false;
        QTest::newRow("newPlayerBox") << QString(layout::newPlayerBox.name) << opening << choice
                                      << QRect(138, 57, 254, 29) << true << true;
        QTest::newRow("registerButton") << QString(layout::registerButton.name) << opening << choice
                                        << QRect(208, 95, 115, 38) << true << true;
        QTest::newRow("registrationNote") << QString(layout::registrationNote.name) << opening
                                          << choice << QRect(138, 138, 312, 100) << false << true;
        QTest::newRow("playerLevel") << QString(layout::playerLevel.name) << opening << choice
                                     << QRect(459, 40, 476, 40) << true << true;
        QTest::newRow("playerFileView") << QString(layout::playerFileView.name) << opening << choice
                                        << QRect(459, 84, 476, 316) << true << true;
        QTest::newRow("playerNotice") << QString(layout::playerNotice.name) << opening << choice
                                      << QRect(459, 406, 476, 94) << false << true;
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
        if (geometry.x() < 0)
            geometry.moveLeft(pointerLeft(fixture.exercise().question().slot()));
        if (geometry.width() < 0) // labels take the size of their text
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
        QCOMPARE(window.centralWidget()->size(), QSize(971, 518));
        QCOMPARE(window.width(), 971);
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
        QCOMPARE(fixture.find(layout::content.name)->geometry(), QRect(0, 0, 971, 518));
        QCOMPARE(fixture.answerBox()->geometry(), answerBox);
        QCOMPARE(fixture.find(layout::gauge.name)->geometry(), QRect(831, 16, 120, 474));
        window.resize(500, 320);
        QCOMPARE(window.size(), normalSize);
        QCOMPARE(fixture.find(layout::content.name)->geometry(), QRect(0, 0, 971, 518));
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
