// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class's settings, as the teacher's program leaves them in the players' folder, read by
// the real window when it opens and each time the player choice shows: level commands locked,
// registration kept to the teacher, and each child's adaptations: more time or no time limit, a
// type face, larger print.

#include "core/storage/class_settings.h"
#include "tests/window_fixture.h"
#include "ui/gauge.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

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

using Adaptations = classsettings::Adaptations;
using Time = Adaptations::Time;
using Face = Adaptations::Face;

classsettings::Settings adapting(const QString& name, const Adaptations& adaptations)
{
    classsettings::Settings settings;
    settings.adaptations.insert(name, adaptations);
    return settings;
}

// The journal's last line: how the series ended and how long it lasted.
QByteArray lastJournalLine(const QString& player)
{
    const QList<QByteArray> journal =
        playerFileBytes(u".journal/"_s + player + u".csv"_s).trimmed().split('\n');
    return journal.last();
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

    // The series of a child given one third more time lasts 134 ticks, 107 seconds, half as much
    // again 150 ticks, 120 seconds; the time bar still reaches the top at its end, and the card
    // still shows the way to 21 points.
    void moreTimeEndsLater_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("ticks");
        QTest::newRow("one third more") << u"Zoé"_s << int(Time::ThirdMore) << 134;
        QTest::newRow("half as much again") << u"Zoé"_s << int(Time::HalfMore) << 150;
        QTest::newRow("another child") << u"Léo"_s << int(Time::HalfMore) << 100;
    }

    void moreTimeEndsLater()
    {
        QFETCH(QString, player);
        QFETCH(int, time);
        QFETCH(int, ticks);
        WindowFixture fixture;
        openOver(fixture, adapting(u"Zoé"_s, {.time = Time(time)}));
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
        QVERIFY(!isShown(fixture, layout::finishButton.name));
    }

    // Without a time limit the clock never ends the series and the time bar stays down; the
    // series ends at 21 right answers, which open the next level, or at "J'ai fini", and is
    // recorded with how long it lasted.
    void seriesWithoutTimeLimitEndsAsTheChildDoes_data()
    {
        QTest::addColumn<int>("rightAnswers");
        QTest::addColumn<bool>("finishClicked");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<int>("level");
        // Five minutes pass: 375 ticks.
        QTest::newRow("21 points")
            << 21 << false << 375 << QByteArray("sans-limite-reussie,300") << 2;
        QTest::newRow("J'ai fini")
            << 5 << true << 375 << QByteArray("sans-limite-j-ai-fini,300") << 1;
        QTest::newRow("J'ai fini without a point") << 0 << true << 375 << QByteArray() << 1;
        // Left running ten hours: longer than the journal's seconds hold.
        QTest::newRow("J'ai fini after ten hours")
            << 1 << true << 45000 << QByteArray("sans-limite-j-ai-fini,32767") << 1;
    }

    void seriesWithoutTimeLimitEndsAsTheChildDoes()
    {
        QFETCH(int, rightAnswers);
        QFETCH(bool, finishClicked);
        QFETCH(int, ticks);
        QFETCH(QByteArray, ending);
        QFETCH(int, level);
        WindowFixture fixture;
        openOver(fixture, adapting(u"Zoé"_s, {.time = Time::Unlimited}));
        registerPlayer(fixture, u"Zoé"_s);
        click(fixture, layout::playButton.name);
        QVERIFY(!isShown(fixture, layout::finishButton.name));
        click(fixture, layout::startButton.name);
        QVERIFY(isShown(fixture, layout::finishButton.name));
        for (int tick = 0; tick < ticks; ++tick)
            fixture.core().tick();
        QVERIFY(fixture.core().isClockRunning());
        QCOMPARE(shownGauge(fixture).pixelColor(60, 4), QColor(0xAA, 0x10, 0xAA));
        QCOMPARE(fixture.find<Gauge>(layout::gauge.name)->reading(),
                 u"Tu as tout ton temps. Tu n'as pas encore de point."_s);
        answerRight(fixture, rightAnswers);
        if (finishClicked) {
            QVERIFY(fixture.core().isClockRunning());
            click(fixture, layout::finishButton.name);
        }
        fixture.waitForFolder();
        QVERIFY(!fixture.core().isClockRunning());
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QVERIFY(!isShown(fixture, layout::finishButton.name));
        QCOMPARE(fixture.exercise().level(), level);
        if (ending.isEmpty()) {
            QVERIFY(!QFile::exists(playersFolder + u".journal/Zoé.csv"_s));
            return;
        }
        QVERIFY(playerFileBytes(u"Zoé"_s).endsWith(
            u"Niveau 1 - nombres 1 à 17 : %1 points."_s.arg(rightAnswers).toUtf8()));
        QCOMPARE(lastJournalLine(u"Zoé"_s).split(',').mid(6), ending.split(','));
    }

    // The child's texts in Andika, the answer and the instruction larger; another child keeps
    // Tikomar's own face and sizes.
    void faceAndLargePrintAreTheChilds_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("answerPoints");
        QTest::newRow("Andika, larger print") << u"Zoé"_s << u"Andika"_s << 44;
        QTest::newRow("another child") << u"Léo"_s << u"Liberation Serif"_s << 36;
    }

    void faceAndLargePrintAreTheChilds()
    {
        QFETCH(QString, player);
        QFETCH(QString, family);
        QFETCH(int, answerPoints);
        WindowFixture fixture;
        openOver(fixture, adapting(u"Zoé"_s, {.face = Face::Andika, .largePrint = true}));
        registerPlayer(fixture, u"Léo"_s);
        registerPlayer(fixture, u"Zoé"_s);
        choosePlayer(fixture, player);
        click(fixture, layout::playButton.name);
        const auto* instructions = fixture.find<QLabel>(layout::instructions.name);
        for (QAnyStringView name : {layout::instructions.name, layout::answerBox.name,
                                    layout::levelShown.name, layout::checkButton.name}) {
            QCOMPARE(fixture.find(name)->font().family(), family);
            QCOMPARE(QFontInfo(fixture.find(name)->font()).family(), family);
        }
        QCOMPARE(fixture.answerBox()->font().pointSize(), answerPoints);
        const int instructionSize = instructions->font().pixelSize();
        QVERIFY2(player == u"Léo"_s ? instructionSize == 21 : instructionSize > 21,
                 qPrintable(QString::number(instructionSize)));
        // Whole on one line, left of the gauge.
        QVERIFY(instructions->geometry().right() < layout::gauge.geometry.left());
        QVERIFY(instructions->width() >=
                QFontMetrics(instructions->font()).horizontalAdvance(instructions->text()));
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
