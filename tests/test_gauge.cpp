// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The gauge beside the ruler: where its time bar and its score go, and what it paints as the
// series clock runs and the child scores.

#include "tests/window_fixture.h"
#include "ui/gauge.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>

namespace {

// The gauge's own colour, from the layout; the frame, the bar and the score are drawn over it.
const QColor gaugeColour(0xAA, 0x10, 0xAA);

// The gauge as the child sees it, painted afresh.
QImage shownGauge(const WindowFixture& fixture)
{
    return fixture.find(layout::gauge.name)->grab().toImage();
}

// The window on screen at the first question of a series: its gauge, or nullptr when the window
// did not show.
QWidget* gaugeOfASeriesOnScreen(WindowFixture& fixture)
{
    MainWindow& window = fixture.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    fixture.trigger(layout::nextLevelAction.name);
    click(fixture, layout::startButton.name);
    return fixture.find(layout::gauge.name);
}

// The areas a control is asked to paint, one for each paint.
class PaintedAreas : public QObject {
public:
    explicit PaintedAreas(QWidget* control) { control->installEventFilter(this); }

    QList<QRegion> areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            areas.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

} // namespace

class GaugeTest : public QObject {
    Q_OBJECT

private slots:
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

    void rectanglesCoverTheirPixelsWithoutTheFarCorner_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<QRect>("covered"); // null for none
        QTest::newRow("the gauge") << 0 << 0 << 120 << 474 << QRect(0, 0, 120, 474);
        QTest::newRow("half the bar") << 2 << 239 << 118 << 472 << QRect(2, 239, 116, 233);
        QTest::newRow("the bar after one tick") << 2 << 472 << 118 << 472 << QRect();
        QTest::newRow("the bar before any tick") << 2 << 476 << 118 << 472 << QRect();
    }

    void rectanglesCoverTheirPixelsWithoutTheFarCorner()
    {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(QRect, covered);
        const QRect found = gauge::coveredRect(x1, y1, x2, y2);
        if (covered.isNull())
            QVERIFY(found.isEmpty());
        else
            QCOMPARE(found, covered);
    }

    void scoreOriginIsCentredFromTheMeasuredText()
    {
        QCOMPARE(gauge::centredTextOrigin(QSize(120, 474), QSize(37, 73)), QPoint(41, 200));
        QCOMPARE(gauge::centredTextOrigin(QSize(120, 474), QSize(74, 73)), QPoint(23, 200));
    }

    void gaugeDrawsFrameBarAndCentredScore()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 7);
        for (int tick = 0; tick < 50; ++tick)
            fixture.core().tick();
        QCOMPARE(fixture.exercise().score(), 7);
        const QImage drawn = shownGauge(fixture);
        QCOMPARE(drawn.size(), QSize(120, 474));
        const auto at = [&drawn](int x, int y) { return drawn.pixelColor(x, y); };
        // Cyan frame around the gauge's purple.
        QCOMPARE(at(0, 100), QColor(Qt::cyan));
        QCOMPARE(at(119, 100), QColor(Qt::cyan));
        QCOMPARE(at(60, 0), QColor(Qt::cyan));
        QCOMPARE(at(60, 473), QColor(Qt::cyan));
        QCOMPARE(at(10, 100), gaugeColour);
        // The bar from (2, 239) to (118, 472): red outline, green inside.
        QCOMPARE(at(10, 238), gaugeColour);
        QCOMPARE(at(10, 239), QColor(Qt::red));
        QCOMPARE(at(2, 300), QColor(Qt::red));
        QCOMPARE(at(117, 300), QColor(Qt::red));
        QCOMPARE(at(60, 471), QColor(Qt::red));
        QCOMPARE(at(60, 400), QColor(Qt::green));
        // The card across the middle, white, with the bar on both of its sides.
        const QRect card = gauge::cardRect(drawn.size());
        QCOMPARE(at(card.center().x(), card.top() + 2), QColor(Qt::white));
        QCOMPARE(at(card.left() - 3, card.bottom() - 5), QColor(Qt::green));
        QCOMPARE(at(card.right() + 3, card.bottom() - 5), QColor(Qt::green));
        // The score's ink is black and centred across its band of the card.
        const QRect band = gauge::scoreBand(card);
        int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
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
        QVERIFY(std::abs((top + bottom) - (band.top() + band.bottom())) <= 30);
        // 7 of the 21 points that open the next level: a third of the track, the rest empty.
        const QRect track = gauge::trackRect(card);
        const int middle = track.center().y();
        QCOMPARE(gauge::trackFilled(track, 7).width(), track.width() / 3);
        QCOMPARE(at(track.left() + 3, middle), QColor::fromRgb(gauge::trackFillColour));
        QCOMPARE(at(track.left() + track.width() / 3 + 3, middle),
                 QColor::fromRgb(gauge::trackEmptyColour));
    }

    void trackFillsUpToTwentyOnePoints_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("filled"); // of a track 63 pixels wide
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 3;
        QTest::newRow("twenty") << 20 << 60;
        QTest::newRow("twenty-one") << 21 << 63;
        QTest::newRow("beyond") << 109 << 63;
    }

    void trackFillsUpToTwentyOnePoints()
    {
        QFETCH(int, score);
        QFETCH(int, filled);
        const QRect track(10, 200, 63, 16);
        QCOMPARE(gauge::trackFilled(track, score), QRect(10, 200, filled, 16));
    }

    // From 21 points the track is full and green: the next level is open.
    void reachingTwentyOneShowsOnTheCard()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        const QRect track = gauge::trackRect(gauge::cardRect(QSize(120, 474)));
        const QPoint nearTheMark(track.right() - 3, track.center().y());
        answerRight(fixture, 20);
        QCOMPARE(shownGauge(fixture).pixelColor(nearTheMark),
                 QColor::fromRgb(gauge::trackEmptyColour));
        answerRight(fixture, 1);
        QCOMPARE(shownGauge(fixture).pixelColor(nearTheMark),
                 QColor::fromRgb(gauge::trackReachedColour));
        QCOMPARE(shownGauge(fixture).pixelColor(track.left() + 3, track.center().y()),
                 QColor::fromRgb(gauge::trackReachedColour));
    }

    void noBarBeforeTheSecondTick()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        for (int ticks : {0, 1}) {
            if (ticks == 1) {
                click(fixture, layout::startButton.name);
                fixture.core().tick();
            }
            QCOMPARE(fixture.exercise().ticks(), ticks);
            const QImage drawn = shownGauge(fixture);
            QCOMPARE(drawn.pixelColor(60, 471), gaugeColour);
            QCOMPARE(drawn.pixelColor(60, 473), QColor(Qt::cyan));
        }
    }

    // "Continuer" after a series with points and ticks: the next one starts from zero, its
    // answer box open again and its gauge as the first series showed it.
    void nextSeriesStartsFromAnEmptyGauge()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        const QImage empty = shownGauge(fixture);
        fixture.trigger(layout::nextLevelAction.name);
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        answerRight(fixture, 12);
        for (int tick = 0; tick < 60; ++tick)
            fixture.core().tick();
        QVERIFY(shownGauge(fixture) != empty);
        tickToTheEnd(fixture);
        QVERIFY(!fixture.answerBox()->isEnabled());

        click(fixture, layout::continueButton.name);
        QCOMPARE(fixture.exercise().score(), 0);
        QCOMPARE(fixture.exercise().ticks(), 0);
        QVERIFY(fixture.answerBox()->isEnabled());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(4));
        QCOMPARE(shownGauge(fixture), empty);
    }

    // A tick asks for the rows the time bar gained, inside the frame, and nothing else; a point
    // for the card's rows.
    void tickRepaintsOnlyTheRowsTheBarGains()
    {
        WindowFixture fixture;
        QWidget* gauge = gaugeOfASeriesOnScreen(fixture);
        QVERIFY(gauge);
        QCoreApplication::processEvents(); // the series' first screen is painted
        PaintedAreas painted(gauge);
        const QRect card = gauge::cardRect(gauge->size());
        for (int tick = 1; tick < 100; ++tick) {
            const int before = gauge::barTop(tick - 1, gauge->height());
            const int after = gauge::barTop(tick, gauge->height());
            painted.areas.clear();
            fixture.core().tick();
            QCoreApplication::processEvents();
            const QRect gained = QRect(2, after, 116, before - after + 1) & gauge->rect();
            QCOMPARE(painted.areas, QList<QRegion>{QRegion(gained)});
            if (tick % 30 == 0) {
                painted.areas.clear();
                answerRight(fixture, 1);
                QCoreApplication::processEvents();
                QCOMPARE(painted.areas,
                         QList<QRegion>{QRegion(0, card.top(), gauge->width(), card.height())});
            }
        }
    }

    // A tick paints again only what changed: the screen still shows the gauge as it is drawn
    // whole, at each tick and each point.
    void screenShowsTheWholeGaugeAtEachTick()
    {
        WindowFixture fixture;
        QWidget* gauge = gaugeOfASeriesOnScreen(fixture);
        QVERIFY(gauge);
        MainWindow& window = fixture.window();
        const auto onScreen = [&] {
            QCoreApplication::processEvents();
            const QRect area(gauge->mapTo(&window, QPoint()), gauge->size());
            return window.screen()
                ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        for (int tick = 1; tick < 100; ++tick) {
            if (tick % 7 == 0)
                answerRight(fixture, 1);
            fixture.core().tick();
            QCOMPARE(onScreen(), gauge->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(GaugeTest)
#include "test_gauge.moc"
