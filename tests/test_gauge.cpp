// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Levels and the gauge: which rulers each level shows, how a level is applied, and what the
// gauge draws for the clock and the score.

#include "exercise/gauge.h"
#include "core/levels.h"
#include "tests/window_fixture.h"

#include <QLineEdit>

#include <limits>

class LevelsGaugeTest : public QObject {
    Q_OBJECT

private slots:
    void eachLevelSpansItsRulers_data()
    {
        QTest::addColumn<int>("niveau");
        QTest::addColumn<int>("imin");
        QTest::addColumn<int>("imax");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const int rows[16][5] = {
            {1, 0, 2, 1, 17},     {2, 0, 3, 1, 22},     {3, 1, 4, 3, 27},      {4, 2, 5, 8, 32},
            {5, 3, 6, 13, 37},    {6, 4, 7, 18, 42},    {7, 4, 8, 18, 47},     {8, 0, 8, 1, 47},
            {9, 5, 9, 23, 52},    {10, 6, 10, 28, 57},  {11, 8, 12, 38, 67},   {12, 9, 14, 43, 77},
            {13, 10, 16, 48, 87}, {14, 11, 18, 53, 97}, {15, 14, 20, 68, 107}, {16, 0, 20, 1, 107},
        };
        for (const auto& row : rows)
            QTest::addRow("level %d", row[0]) << row[0] << row[1] << row[2] << row[3] << row[4];
    }

    void eachLevelSpansItsRulers()
    {
        QFETCH(int, niveau);
        QFETCH(int, imin);
        QFETCH(int, imax);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto range = levels::pictureRange(niveau);
        QVERIFY(range);
        QCOMPARE(*range, (levels::PictureRange{imin, imax}));
        QCOMPARE(levels::firstNumber(*range), first);
        QCOMPARE(levels::lastNumber(*range), last);
    }

    void levelsOutsideTheTableHaveNoRulers()
    {
        for (int niveau : {std::numeric_limits<int>::min(), -3, 0, 17, 20})
            QVERIFY2(!levels::pictureRange(niveau), qPrintable(QString::number(niveau)));
        QCOMPARE(levels::raised(16), 17);
        QCOMPARE(levels::raised(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    }

    void applyingALevelBoundsItAndKeepsTheLastRulersBelowOne_data()
    {
        QTest::addColumn<int>("previous"); // level applied before, 0 for none
        QTest::addColumn<int>("niveau");
        QTest::addColumn<int>("appliedLevel");
        QTest::addColumn<int>("imin");
        QTest::addColumn<int>("imax");
        QTest::newRow("20 is played as 16") << 0 << 20 << 16 << 0 << 20;
        QTest::newRow("17 after a rise at 16") << 16 << 17 << 16 << 0 << 20;
        QTest::newRow("0 keeps the rulers of 12") << 12 << 0 << 0 << 9 << 14;
        QTest::newRow("-3 keeps the rulers of 5") << 5 << -3 << -3 << 3 << 6;
        QTest::newRow("0 with none applied plays level 1's rulers") << 0 << 0 << 0 << 0 << 2;
    }

    void applyingALevelBoundsItAndKeepsTheLastRulersBelowOne()
    {
        QFETCH(int, previous);
        QFETCH(int, niveau);
        QFETCH(int, appliedLevel);
        QFETCH(int, imin);
        QFETCH(int, imax);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        if (previous != 0) {
            window.jeu.niveau = previous;
            window.leniveau();
        }
        window.jeu.niveau = niveau;
        window.Edit1->setEnabled(false);
        window.leniveau();
        QCOMPARE(window.jeu.niveau, appliedLevel);
        QCOMPARE(window.jeu.imin, imin);
        QCOMPARE(window.jeu.imax, imax);
        QVERIFY(window.Edit1->isEnabled());
        QCOMPARE(window.Edit1->font().pointSize(), 36);
        // A question can be asked at that level without a ruler range ever being empty.
        window.jouer();
        QVERIFY(window.jeu.debut >= levels::debuts[imin]);
        QVERIFY(window.jeu.debut <= levels::debuts[imax - 1]);
    }

    void timeBarRisesWithTheClock_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("top");
        QTest::newRow("0") << 0 << 476;
        QTest::newRow("1") << 1 << 472;
        QTest::newRow("2") << 2 << 467;
        QTest::newRow("25") << 25 << 358;
        QTest::newRow("50") << 50 << 239;
        QTest::newRow("99") << 99 << 7;
        QTest::newRow("100") << 100 << 2;
    }

    void timeBarRisesWithTheClock()
    {
        QFETCH(int, ticks);
        QFETCH(int, top);
        QCOMPARE(gauge::barTop(ticks, 474), top);
    }

    void gaugeDrawsFrameBarAndCentredScore()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.jeu.temps = 50;
        window.lescore(7);
        const QImage drawn = window.gauge->canvas().toImage();
        QCOMPARE(drawn.size(), QSize(120, 474));
        const auto at = [&drawn](int x, int y) { return drawn.pixelColor(x, y); };
        // Cyan frame around the purple background.
        QCOMPARE(at(0, 100), QColor(Qt::cyan));
        QCOMPARE(at(119, 100), QColor(Qt::cyan));
        QCOMPARE(at(60, 0), QColor(Qt::cyan));
        QCOMPARE(at(60, 473), QColor(Qt::cyan));
        QCOMPARE(at(10, 100), window.jeu.couleurjauge);
        // The bar from (2, 239) to (118, 472): red outline, green inside.
        QCOMPARE(at(10, 238), window.jeu.couleurjauge);
        QCOMPARE(at(10, 239), QColor(Qt::red));
        QCOMPARE(at(2, 300), QColor(Qt::red));
        QCOMPARE(at(117, 300), QColor(Qt::red));
        QCOMPARE(at(60, 471), QColor(Qt::red));
        QCOMPARE(at(60, 400), QColor(Qt::green));
        // The score's ink is black and centred across the gauge.
        int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixelColor(x, y).value() < 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY(right > left);
        QVERIFY(std::abs((left + right) - 119) <= 8);
        QVERIFY(std::abs((top + bottom) - 473) <= 30);
    }

    void noBarBeforeTheSecondTick()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        for (int ticks : {0, 1}) {
            window.gaugeProgress(ticks);
            const QImage drawn = window.gauge->canvas().toImage();
            QCOMPARE(drawn.pixelColor(60, 471), window.jeu.couleurjauge);
            QCOMPARE(drawn.pixelColor(60, 473), QColor(Qt::cyan));
        }
    }

    void scoreOriginIsCentredFromTheMeasuredText()
    {
        QCOMPARE(gauge::centredTextOrigin(QSize(120, 474), QSize(37, 73)), QPoint(41, 200));
        QCOMPARE(gauge::centredTextOrigin(QSize(120, 474), QSize(74, 73)), QPoint(23, 200));
    }

    void resetStartsTheSeriesFromZero()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.jeu.points = 12;
        window.jeu.temps = 60;
        window.jeu.niveau = 4;
        window.Edit1->setEnabled(false);
        window.reinitialiser();
        QCOMPARE(window.jeu.points, 0);
        QCOMPARE(window.jeu.temps, 0);
        QVERIFY(window.Edit1->isEnabled());
        QCOMPARE(window.windowTitle(),
                 u" Identifier un nombre sur une graduation. Tu joues au niveau 4."_qs);
        const QImage drawn = window.gauge->canvas().toImage();
        QCOMPARE(drawn.pixelColor(60, 471), window.jeu.couleurjauge); // empty clock
    }
};

QTEST_MAIN(LevelsGaugeTest)
#include "test_levels_gauge.moc"
