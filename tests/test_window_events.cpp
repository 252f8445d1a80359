// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a whole: the delayed refresh of the ruler, closing and quitting, which record
// the series on screen once, and the about box.

#include "tests/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QByteArray tomCreated = "*_*\n3\nTes r\xc3\xa9sultats :\n";

// Loads Tom at level 3 and starts a series in which he scores `points`.
void playTom(TForm1& window, int points)
{
    writePlayerFile(u"Tom"_qs, tomCreated);
    choosePlayer(window, u"Tom"_qs);
    startSeries(window);
    answerRight(window, points);
}

} // namespace

class WindowEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registry::registerAll(); }

    void rulerIsShownAgainOnTheFourthTick()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.jouer();
        const qint64 ruler = window.Image2->pixmap().cacheKey();
        window.Image2->setPixmap(QPixmap(u":/resources/placeholder.png"_qs));
        window.FormPaint();
        QVERIFY(window.Timer3->isActive());
        window.Timer3Timer();
        window.Timer3Timer();
        // A paint while the refresh is pending does not postpone it.
        window.FormPaint();
        QCOMPARE(window.jeu.attente, 2);
        window.Timer3Timer();
        QVERIFY(window.Image2->pixmap().cacheKey() != ruler);
        window.Timer3Timer();
        QCOMPARE(window.Image2->pixmap().cacheKey(), ruler);
        QVERIFY(!window.Timer3->isActive());
        QCOMPARE(window.jeu.attente, 0);
    }

    void refreshBeforeAnyRulerLoadsNothing()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        const qint64 placeholder = window.Image2->pixmap().cacheKey();
        window.FormPaint();
        for (int tick = 0; tick < 4; ++tick)
            window.Timer3Timer();
        QVERIFY(!window.Timer3->isActive());
        QCOMPARE(window.jeu.attente, 0);
        QCOMPARE(window.Image2->pixmap().cacheKey(), placeholder);
    }

    void paintingTheWindowStartsTheRefresh()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        QVERIFY(!window.Timer3->isActive());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.Timer3->isActive());
    }

    void closingWritesOnlyASeriesWithPointsAndAPlayer()
    {
        {
            WindowFixture fixture;
            fixture.window().close();
            QCOMPARE(QDir(playersFolder).entryList(QDir::Files), QStringList());
        }
        {
            WindowFixture fixture;
            TForm1& window = fixture.window();
            playTom(window, 0);
            window.close();
            QCOMPARE(playerFileBytes(u"Tom"_qs), tomCreated);
        }
        WindowFixture fixture;
        TForm1& window = fixture.window();
        playTom(window, 6);
        window.show();
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(playerFileBytes(u"Tom"_qs),
                 QByteArray("Niveau atteint :\n3\nTes r\xc3\xa9sultats :\n"
                            "Niveau 3 - nombres 3 \xc3\xa0 27 : 6 points."));
    }

    void quittingFromTheMenuRecordsOnce()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        playTom(window, 25);
        window.MenuItem4->trigger();
        const QByteArray recorded = "Niveau atteint :\n3\nTes r\xc3\xa9sultats :\n"
                                    "Niveau 3 - nombres 3 \xc3\xa0 27 : 25 points.";
        QCOMPARE(playerFileBytes(u"Tom"_qs), recorded);
        window.close();
        QCOMPARE(playerFileBytes(u"Tom"_qs), recorded);
    }

    void quittingFromTheEndPanelRecordsNothing()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        playTom(window, 4);
        window.BitBtn4Click();
        QCOMPARE(playerFileBytes(u"Tom"_qs), tomCreated);
    }

    void closingWhenTheSeriesCannotBeWrittenAsksTheUser_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("go on") << true;
        QTest::newRow("quit") << false;
    }

    void closingWhenTheSeriesCannotBeWrittenAsksTheUser()
    {
        QFETCH(bool, goOn);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        playTom(window, 5);
        // Tom's file has become a folder: the rewrite cannot replace it.
        QVERIFY(QFile::remove(playersFolder + u"Tom"_qs));
        QVERIFY(QDir().mkpath(playersFolder + u"Tom/keep"_qs));
        fixture.dialogs->goOn = goOn;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        QVERIFY(fixture.dialogs->errors.front().contains(u"Tom"_qs));
        QCOMPARE(window.isVisible(), goOn);
        QCOMPARE(window.jeu.enregistre, 0);
        QVERIFY(QFileInfo(playersFolder + u"Tom/keep"_qs).isDir());
        QCOMPARE(QDir(playersFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"Tom"_qs});
    }

    void aboutBoxNamesTheAuthorOnTwoLines()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.MenuItem5->trigger();
        QCOMPARE(fixture.dialogs->messages.size(), 1);
        const QString text = fixture.dialogs->messages.front();
        QVERIFY(text.startsWith(u"Logiciel réalisé par "_qs));
        QCOMPARE(text.count(u'\r'), 1);
        QVERIFY(!text.contains(u'\n'));
        QVERIFY(text.section(u'\r', 1).contains(u'@'));
    }
};

QTEST_MAIN(WindowEventsTest)
#include "test_window_events.moc"
