// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen of pixel ratio 1 or 2 (TIKOMAR_TEST_PIXEL_RATIO): the pictures drawn
// for that ratio, pixel for pixel, at the places the layout gives; and full screen, where the
// content keeps its size in the middle of the screen and F11, not Escape, leaves it.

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
const QColor windowColour(u"#F9AEFF"_s);
const QColor panelColour(u"#DDDDFF"_s);

// A compiled-in picture, read as it is stored.
QImage builtInPicture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
}

// The first pixel of `shown` that is not the one of `picture` at the same place, described;
// empty when there is none. Colours only: the formats and colour spaces may differ.
QString firstDifference(const QImage& shown, const QImage& picture, QPoint offset = QPoint())
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = picture.pixel(x + offset.x(), y + offset.y());
            if (shown.pixel(x, y) != expected)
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
        fixture.command(layout::nextLevelAction.name)->trigger();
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
        fixture.command(layout::nextLevelAction.name)->trigger();
        const int ratio = pixelRatioUnderTest();
        const QString glyph = ratio == 2 ? u":/commencer@2x.bmp"_s : u":/commencer.bmp"_s;
        const QImage picture = builtInPicture(glyph).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(200, 100) * ratio);
        auto* startButton = fixture.find<QPushButton>(layout::startButton.name);
        const QImage shown = startButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), startButton->size() * ratio);
        QVERIFY2(placeOf(picture, shown), "the glyph is not shown pixel for pixel");
    }

    void fullScreenCentresTheContentInTheWindowsColour()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QSize normalSize = window.size();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);

        QTest::keyClick(focused, Qt::Key_F11);
        QTRY_VERIFY(window.isFullScreen());
        QTRY_COMPARE(window.size(), screenSize);
        // The content: the menu bar and the client area below it, as in the normal window.
        const QRect content(window.menuBar()->mapTo(&window, QPoint()), normalSize);
        QCOMPARE(window.centralWidget()->size(), clientSize);
        QCOMPARE(window.centralWidget()->mapTo(&window, QPoint()),
                 content.topLeft() + QPoint(0, window.menuBar()->height()));
        QCOMPARE(content.topLeft(), QPoint((screenSize.width() - normalSize.width()) / 2,
                                           (screenSize.height() - normalSize.height()) / 2));
        QCOMPARE(fixture.find(layout::background.name)->size(), normalSize);

        const int ratio = pixelRatioUnderTest();
        const QImage shot = window.grab().toImage();
        const QPoint middle(screenSize.width() / 2, screenSize.height() / 2);
        for (const QPoint around :
             {QPoint(0, 0), QPoint(screenSize.width() - 1, screenSize.height() - 1),
              QPoint(content.left() - 1, middle.y()), QPoint(content.right() + 1, middle.y()),
              QPoint(middle.x(), content.top() - 1), QPoint(middle.x(), content.bottom() + 1)})
            QCOMPARE(shot.pixelColor(around * ratio), windowColour);
        // The player-choice panel, left of the chooser, where it is in the normal window.
        const QPoint onPanel = window.centralWidget()->mapTo(&window, QPoint(60, 206));
        QCOMPARE(shot.pixelColor(onPanel * ratio), panelColour);

        // A child pressing Escape stays in full screen; F11 leaves it.
        QTest::keyClick(focused, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(window.isFullScreen());
        QTest::keyClick(focused, Qt::Key_F11);
        QTRY_VERIFY(!window.isFullScreen());
        QTRY_COMPARE(window.size(), normalSize);
        QCOMPARE(window.menuBar()->mapTo(&window, QPoint()), QPoint(0, 0));
        QCOMPARE(window.centralWidget()->size(), clientSize);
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
