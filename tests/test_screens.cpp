// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen of pixel ratio 1 or 2 (TIKOMAR_TEST_PIXEL_RATIO): the pictures drawn
// for that ratio, pixel for pixel, at the places the layout gives; and full screen or a maximised
// window, where the content keeps its size in the middle of the screen and F11, not Escape,
// leaves full screen.

#include "tests/window_fixture.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

int pixelRatioUnderTest()
{
    return qEnvironmentVariableIntValue("TIKOMAR_TEST_PIXEL_RATIO") == 2 ? 2 : 1;
}

// Larger than the window in both directions, in window coordinates.
constexpr QSize screenSize(1280, 800);
constexpr QSize clientSize(971, 518);
const QColor backgroundColour(u"#FFAEFF"_s);
const QColor panelColour(u"#DDDDFF"_s);

// A compiled-in picture, read as it is stored.
QImage builtInPicture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
}

// The first pixel of `shown` that is not the one of `picture` at the same place, described;
// empty when there is none. Colours only: the formats and colour spaces may differ. Where the
// picture is clear, in part or whole, what lies beneath shows: those pixels are left out.
QString firstDifference(const QImage& shown, const QImage& picture, QPoint offset = QPoint())
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = picture.pixel(x + offset.x(), y + offset.y());
            if (qAlpha(expected) == 255 && shown.pixel(x, y) != expected)
                return u"(%1, %2) is #%3, not #%4"_s.arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16, QChar(u'0'))
                    .arg(expected, 8, 16, QChar(u'0'));
        }
    }
    return {};
}

// Where `part` lies within `whole`, or nothing: the button draws its frame around the glyph.
std::optional<QPoint> placeOf(const QImage& part, const QImage& whole)
{
    for (int y = 0; y + part.height() <= whole.height(); ++y) {
        for (int x = 0; x + part.width() <= whole.width(); ++x) {
            if (firstDifference(part, whole, QPoint(x, y)).isEmpty())
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), qreal(pixelRatioUnderTest()));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screenSize);
    }

    void picturesAreDrawnForTheScreen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("doubled");
        QTest::newRow("pointer") << QString(layout::pointer.name) << u":/pointer.png"_s
                                 << u":/pointer@2x.png"_s;
        QTest::newRow("logo") << QString(layout::logo.name) << u":/logo.bmp"_s
                              << u":/logo@2x.bmp"_s;
        // The ruler of the demonstration, found when the series is prepared.
        QTest::newRow("ruler") << QString(layout::ruler.name) << QString() << QString();
    }

    void picturesAreDrawnForTheScreen()
    {
        QFETCH(QString, control);
        QFETCH(QString, normal);
        QFETCH(QString, doubled);
        WindowFixture fixture;
        // The pictures show as soon as the series is prepared: no later refresh puts them there.
        fixture.trigger(layout::nextLevelAction.name);
        const int ratio = pixelRatioUnderTest();
        QString name = ratio == 2 ? doubled : normal;
        if (name.isEmpty()) {
            const QString ruler = pictures::ruler(fixture.exercise().question().rulerStart);
            name = ratio == 2 ? pictures::doubledName(ruler) : ruler;
        }
        const QImage picture = builtInPicture(name);
        QVERIFY2(!picture.isNull(), qPrintable(name));

        QWidget* view = fixture.find(control);
        QVERIFY(view);
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), view->size() * ratio);
        // The view shows the picture from its corner, clipped to its own size.
        const QString difference = firstDifference(shown, picture);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void startButtonGlyphsAreDrawnForTheScreen()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        const int ratio = pixelRatioUnderTest();
        const QString glyph = ratio == 2 ? u":/commencer@2x.bmp"_s : u":/commencer.bmp"_s;
        const QImage picture = builtInPicture(glyph).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(200, 100) * ratio);
        auto* startButton = fixture.find<QPushButton>(layout::startButton.name);
        const QImage shown = startButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), startButton->size() * ratio);
        QVERIFY2(placeOf(picture, shown), "the glyph is not shown pixel for pixel");
    }

    // Maximised or in full screen, the menu stays at the top of the window where a child finds
    // it, and the content keeps its size in the middle, with the background's one colour around.
    void fullScreenAndMaximisedCentreTheContent_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("full screen, F11") << true;
        QTest::newRow("maximised") << false;
    }

    void fullScreenAndMaximisedCentreTheContent()
    {
        QFETCH(bool, fullScreen);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QSize normalSize = window.size();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);

        if (fullScreen) {
            QTest::keyClick(focused, Qt::Key_F11);
            QTRY_VERIFY(window.isFullScreen());
        } else {
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
        }
        QTRY_COMPARE(window.size(), screenSize);
        QCOMPARE(window.menuBar()->geometry(),
                 QRect(0, 0, screenSize.width(), window.menuBar()->height()));
        QWidget* client = window.centralWidget();
        QCOMPARE(client->geometry(), QRect(0, window.menuBar()->height(), screenSize.width(),
                                           screenSize.height() - window.menuBar()->height()));
        QWidget* content = fixture.find(layout::content.name);
        QCOMPARE(content->size(), clientSize);
        // As much room on each side, to the pixel.
        const QRect placed = content->geometry();
        QVERIFY(placed.left() > 0 && placed.top() > 0);
        QVERIFY(std::abs(placed.left() - (client->width() - 1 - placed.right())) <= 1);
        QVERIFY(std::abs(placed.top() - (client->height() - 1 - placed.bottom())) <= 1);
        QCOMPARE(fixture.find(layout::background.name)->geometry(), client->rect());

        const int ratio = pixelRatioUnderTest();
        const QImage shot = window.grab().toImage();
        const QRect around = QRect(content->mapTo(&window, QPoint()), clientSize);
        const QPoint middle = around.center();
        for (const QPoint outside :
             {QPoint(2, client->y() + 2), QPoint(screenSize.width() - 3, screenSize.height() - 3),
              QPoint(around.left() - 1, middle.y()), QPoint(around.right() + 1, middle.y()),
              QPoint(middle.x(), around.top() - 1), QPoint(middle.x(), around.bottom() + 1)})
            QCOMPARE(shot.pixelColor(outside * ratio), backgroundColour);
        // The player-choice panel, left of the chooser, where it is in the normal window.
        const QPoint onPanel = content->mapTo(&window, QPoint(60, 206));
        QCOMPARE(shot.pixelColor(onPanel * ratio), panelColour);

        if (fullScreen) {
            // A child pressing Escape stays in full screen; F11 leaves it.
            QTest::keyClick(focused, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(window.isFullScreen());
            QTest::keyClick(focused, Qt::Key_F11);
            QTRY_VERIFY(!window.isFullScreen());
        } else {
            window.showNormal();
            QTRY_VERIFY(!window.isMaximized());
        }
        QTRY_COMPARE(window.size(), normalSize);
        QCOMPARE(window.menuBar()->mapTo(&window, QPoint()), QPoint(0, 0));
        QCOMPARE(window.centralWidget()->size(), clientSize);
        QCOMPARE(content->pos(), QPoint(0, 0));
    }
};

int main(int argc, char* argv[])
{
    // One screen larger than the window, at the pixel ratio under test, given to the headless
    // platform before the application starts; its size is in window coordinates.
    const int ratio = pixelRatioUnderTest();
    QTemporaryFile screens;
    if (!screens.open())
        return EXIT_FAILURE;
    screens.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "classe",
        "x": 0, "y": 0, "width": %1, "height": %2, "dpr": %3}]})")
                      .arg(screenSize.width())
                      .arg(screenSize.height())
                      .arg(ratio)
                      .toUtf8());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication application(argc, argv);
    ScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
