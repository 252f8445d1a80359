// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class's settings, as the teacher's program leaves them in the players' folder, read by
// the real window when it opens and each time the player choice shows: level commands locked,
// registration kept to the teacher, and one third more time for some children.

#include "core/storage/class_settings.h"
#include "tests/window_fixture.h"
#include "ui/gauge.h"

#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

void saveSettings(const classsettings::Settings& settings)
{
    // As the teacher's program does: the changes from what the folder holds now.
    const storage::Result<storage::Written> saved =
        classsettings::save(playersFolder, classsettings::read(playersFolder).settings, settings);
    QVERIFY2(saved && !saved->folderNotSynced, "the settings could not be saved");
}

// The window opens over the settings already in the folder, and reads them once it is up.
void openOver(WindowFixture& fixture, const classsettings::Settings& settings)
{
    saveSettings(settings);
    fixture.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
}

classsettings::Settings levelCommandsLocked()
{
    classsettings::Settings settings;
    settings.levelCommandsLocked = true;
    return settings;
}

classsettings::Settings registrationClosed()
{
    classsettings::Settings settings;
    settings.registrationClosed = true;
    return settings;
}

classsettings::Settings extraTimeFor(const QString& name)
{
    classsettings::Settings settings;
    settings.extraTime = {name};
    return settings;
}

QImage shownGauge(const WindowFixture& fixture)
{
    return fixture.find(layout::gauge.name)->grab().toImage();
}

} // namespace

class WindowClassSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Locked, the level commands are disabled in the menu and their keys do nothing; the
    // teacher's change reaches the window when the player choice shows again.
    void lockedLevelCommandsDoNothing()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        openOver(fixture, levelCommandsLocked());
        QAction* previous = fixture.command(layout::previousLevelAction.name);
        QAction* next = fixture.command(layout::nextLevelAction.name);
        QVERIFY(!previous->isEnabled());
        QVERIFY(!next->isEnabled());

        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 1);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        // Alt+F opens "Fichier", where S would give "Niveau suivant".
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QMenu* fileMenu = fixture.command(layout::fileMenu.name)->menu();
        QTRY_VERIFY(fileMenu->isVisible());
        QVERIFY(!next->isEnabled());
        QTest::keyClick(fileMenu, Qt::Key_S);
        QTest::keyClick(fileMenu, Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu->isVisible());
        QCOMPARE(fixture.exercise().level(), 1);
        QVERIFY(isShown(fixture, layout::playerPanel.name));

        // Unlocked by the teacher: the next time the player choice shows, they act again.
        registerPlayer(fixture, u"Zoé"_s);
        click(fixture, layout::playButton.name);
        saveSettings({});
        QVERIFY(!next->isEnabled());
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(next->isEnabled());
        QVERIFY(!previous->isEnabled()); // level 1
        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 2);
        QVERIFY(previous->isEnabled());

        // Locked again, read as "Autre joueur" shows the player choice.
        saveSettings(levelCommandsLocked());
        click(fixture, layout::startButton.name);
        tickToTheEnd(fixture);
        click(fixture, layout::otherPlayerButton.name);
        QVERIFY(!next->isEnabled());
        QVERIFY(!previous->isEnabled());
        QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(fixture.exercise().level(), 2);
    }

    // The series of a child given one third more time lasts 134 ticks, 107 seconds; the time
    // bar still reaches the top at its end, and the card still shows the way to 21 points.
    void extraTimeEndsAtTheHundredAndThirtyFourthTick_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<int>("ticks");
        QTest::newRow("with extra time") << u"Zoé"_s << 134;
        QTest::newRow("without") << u"Léo"_s << 100;
    }

    void extraTimeEndsAtTheHundredAndThirtyFourthTick()
    {
        QFETCH(QString, player);
        QFETCH(int, ticks);
        WindowFixture fixture;
        openOver(fixture, extraTimeFor(u"Zoé"_s));
        registerPlayer(fixture, player);
        click(fixture, layout::playButton.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 3);
        QCOMPARE(fixture.exercise().seriesTicks(), ticks);

        const QRect track = gauge::trackRect(gauge::cardRect(QSize(120, 474)));
        const QColor gaugeColour(0xAA, 0x10, 0xAA);
        for (int tick = 1; tick < ticks; ++tick)
            fixture.core().tick();
        QVERIFY(fixture.core().isClockRunning());
        QVERIFY(!isShown(fixture, layout::endPanel.name));
        // One tick from the end: the bar is not at the top yet.
        QCOMPARE(shownGauge(fixture).pixelColor(60, 4), gaugeColour);
        fixture.core().tick();
        fixture.waitForFolder();
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(isShown(fixture, layout::endPanel.name));
        const QImage ended = shownGauge(fixture);
        QCOMPARE(ended.pixelColor(60, 4), QColor(Qt::green));
        QCOMPARE(ended.pixelColor(track.left() + 3, track.center().y()),
                 QColor::fromRgb(gauge::trackFillColour));
        QCOMPARE(ended.pixelColor(track.right() - 3, track.center().y()),
                 QColor::fromRgb(gauge::trackEmptyColour));
        const QList<QByteArray> journal =
            playerFileBytes(u".journal/"_s + player + u".csv"_s).split('\n');
        QVERIFY2(journal.value(1).endsWith(
                     ",complete," + QByteArray::number(ticks * Session::clockInterval / 1000)),
                 journal.value(1).constData());
    }

    // Kept to the teacher, registration says so in the box and under the button, and nothing
    // the child types or clicks registers anyone.
    void closedRegistrationSaysSo()
    {
        WindowFixture fixture;
        openOver(fixture, registrationClosed());
        auto* box = fixture.find<QLineEdit>(layout::newPlayerBox.name);
        auto* button = fixture.find<QPushButton>(layout::registerButton.name);
        const auto* note = fixture.find<QLabel>(layout::registrationNote.name);
        QCOMPARE(box->text(), u"Inscriptions fermées"_s);
        QVERIFY(box->isReadOnly());
        QVERIFY(!button->isEnabled());
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), u"Les inscriptions se font par le maître ou la maîtresse."_s);

        // Tab passes the box by; typed into anyway, nothing is registered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != box);
        typeText(box, u"Zoé"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), u"Inscriptions fermées"_s);
        QCOMPARE(QDir(playersFolder).entryList(QDir::Files), QStringList());

        // Open again: the next time the player choice shows, the box takes a name.
        saveSettings({});
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(box->text(), u"Inscrire nouveau joueur ici."_s);
        QVERIFY(!box->isReadOnly());
        QVERIFY(button->isEnabled());
        QVERIFY(note->isHidden());
        registerPlayer(fixture, u"Zoé"_s);
        QCOMPARE(QDir(playersFolder).entryList(QDir::Files), QStringList{u"Zoé"_s});
    }
};

QTEST_MAIN(WindowClassSettingsTest)
#include "test_window_class_settings.moc"
