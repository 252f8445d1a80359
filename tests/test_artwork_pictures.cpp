// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's other pictures, the pointer, the logo, the placeholder and the information sign,
// each drawn anew at twice the scale; and the desktop icon's small sizes, as they are installed.

#include "core/rules/levels.h"
#include "tests/artwork_measures.h"
#include "ui/exercise_area.h"
#include "ui/window_layout.h"

#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The average of each 2 x 2 block of pixels: a picture drawn at twice the scale, seen as the
// normal one.
QImage halved(const QImage& image)
{
    QImage half(image.size() / 2, QImage::Format_ARGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int red = 0;
            int greenSum = 0;
            int blue = 0;
            int alpha = 0;
            for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb pixel = image.pixel(2 * x + corner.x(), 2 * y + corner.y());
                red += qRed(pixel);
                greenSum += qGreen(pixel);
                blue += qBlue(pixel);
                alpha += qAlpha(pixel);
            }
            half.setPixel(x, y, qRgba(red / 4, greenSum / 4, blue / 4, alpha / 4));
        }
    }
    return half;
}

// The mean difference of two pictures of one size, over every channel, from 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                     qAbs(qBlue(p) - qBlue(q)) + qAbs(qAlpha(p) - qAlpha(q));
        }
    }
    return total / (4.0 * a.width() * a.height());
}

constexpr QSize pointerSize(66, 78);
constexpr qreal pointerMiddle = pointerSize.width() / 2.0;
constexpr qreal pointerHalfWidth = 22;
constexpr int pointerBarTop = 3;
constexpr int pointerTriangleTop = 6;

} // namespace

class TestArtworkPictures : public QObject {
    Q_OBJECT

private slots:
    void pointer_data();
    void pointer();
    void windowPictures_data();
    void windowPictures();
    void doubledPicturesShowTheSameDrawing_data();
    void doubledPicturesShowTheSameDrawing();
    void smallIcons_data();
    void smallIcons();
};

void TestArtworkPictures::pointer_data()
{
    QTest::addColumn<int>("scale");
    for (int scale : scales)
        QTest::newRow(qPrintable(atScale(u"pointer.png"_s, scale))) << scale;
}

void TestArtworkPictures::pointer()
{
    QFETCH(int, scale);
    const QByteArray data = compiledInFile(atScale(u":/pointer.png"_s, scale));
    const QList<PngChunk> chunks = pngChunks(data);
    QVERIFY(!chunks.isEmpty());
    QCOMPARE(pngHeader(chunks.first()).colourType, pngRgba);
    const QImage image = QImage::fromData(data, "PNG");
    QCOMPARE(image.size(), pointerSize * scale);

    // The ground is clear, and the ink keeps within 22 pixels of the tip's column: over the
    // first and the last tick, nothing of the pointer leaves the ruler (the tip stands 25 and
    // 23 pixels from its edges).
    const int width = image.width();
    const int barTop = pointerBarTop * scale;
    const int triangleTop = pointerTriangleTop * scale;
    const QRect ink = inkBox(image, image.rect(), qRgba(0, 0, 0, 0));
    QVERIFY2(ink.left() >= (pointerMiddle - pointerHalfWidth) * scale - 1 &&
                 ink.right() < (pointerMiddle + pointerHalfWidth) * scale + 1,
             qPrintable(u"ink from x %1 to %2"_s.arg(ink.left()).arg(ink.right())));
    // Placed as the window places it over the first and the last slot, inside the ruler.
    for (int slot : {0, levels::lastOffset}) {
        const int left = (pointerLeft(slot) - layout::ruler.geometry.left()) * scale;
        QVERIFY(left + ink.left() >= 0);
        QVERIFY(left + ink.right() < layout::ruler.geometry.width() * scale);
    }
    const QString notGround = firstPixelNot(image, QRect(0, 0, width, barTop), qRgba(0, 0, 0, 0));
    QVERIFY2(notGround.isEmpty(), qPrintable(notGround));
    const QRect bar((pointerMiddle - pointerHalfWidth) * scale, barTop,
                    2 * pointerHalfWidth * scale, triangleTop - barTop);
    const QString notBar = firstPixelNot(image, bar, qRgb(0x59, 0x59, 0x59));
    QVERIFY2(notBar.isEmpty(), qPrintable(notBar));
    QCOMPARE(image.pixel(QPoint(18, 20) * scale), qRgb(0x82, 0x95, 0xEE));
    QVERIFY(between(image.pixel(QPoint(48, 20) * scale), qRgb(0xC3, 0xCF, 0xFB),
                    qRgb(0xD1, 0xDC, 0xFE)));

    const QRect below(0, triangleTop, width, image.height() - triangleTop);
    const QRect triangle = inkBox(image, below, qRgba(0, 0, 0, 0));
    // Rows 74 and 75, or the rows that cover them at twice the scale.
    QVERIFY2(triangle.bottom() >= 74 * scale && triangle.bottom() < 76 * scale,
             qPrintable(u"tip on row %1"_s.arg(triangle.bottom())));
    const QRect tip = inkBox(image, QRect(0, triangle.bottom(), width, 1), qRgba(0, 0, 0, 0));
    const qreal tipCentre = tip.left() + tip.width() / 2.0;
    QVERIFY2(qAbs(tipCentre - pointerMiddle * scale) <= 0.5 * scale,
             qPrintable(u"tip at x %1"_s.arg(tipCentre)));
}

void TestArtworkPictures::windowPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("seeThroughCorners");
    for (int scale : scales) {
        const auto addRow = [scale](const QString& path, QSize size, bool seeThroughCorners) {
            const QString file = atScale(path, scale);
            QTest::newRow(qPrintable(file)) << file << size * scale << seeThroughCorners;
        };
        addRow(u":/logo.bmp"_s, QSize(iconSide, iconSide), false);
        addRow(u":/placeholder.png"_s, QSize(100, 100), false);
        addRow(u":/info.png"_s, QSize(60, 60), true);
    }
}

void TestArtworkPictures::windowPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, seeThroughCorners);
    const QImage image = QImage::fromData(compiledInFile(path));
    QCOMPARE(image.size(), size);
    const QPoint centre(size.width() / 2, size.height() / 2);
    QCOMPARE(qAlpha(image.pixel(centre)), 255);
    for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), seeThroughCorners ? 0 : 255);
}

// Every other picture drawn at twice the scale, seen at the normal size, is the normal picture
// give or take its edges; and it is drawn anew, not the normal one blown up.
void TestArtworkPictures::doubledPicturesShowTheSameDrawing_data()
{
    QTest::addColumn<QByteArray>("normal");
    QTest::addColumn<QByteArray>("doubled");
    for (const QString& file : {u":/commencer.bmp"_s, u":/commencer2.bmp"_s, u":/pointer.png"_s,
                                u":/logo.bmp"_s, u":/placeholder.png"_s, u":/info.png"_s})
        QTest::newRow(qPrintable(file)) << compiledInFile(file) << compiledInFile(atScale(file, 2));
}

void TestArtworkPictures::doubledPicturesShowTheSameDrawing()
{
    QFETCH(QByteArray, normal);
    QFETCH(QByteArray, doubled);
    // Same file format, down to the BMP's pixel size and the PNG's colour type.
    constexpr int signatureSize = 2; // "BM", or the start of the PNG signature
    QCOMPARE(doubled.left(signatureSize), normal.left(signatureSize));
    if (normal.startsWith("BM")) {
        constexpr std::array bitsPerPixelAndCompression{std::pair{28, 2}, std::pair{30, 4}};
        for (const auto& [offset, size] : bitsPerPixelAndCompression)
            QCOMPARE(littleEndianAt(doubled, offset, size), littleEndianAt(normal, offset, size));
    } else {
        QCOMPARE(pngHeader(pngChunks(doubled).first()).colourType,
                 pngHeader(pngChunks(normal).first()).colourType);
    }
    const QImage normalImage = QImage::fromData(normal);
    const QImage doubledImage = QImage::fromData(doubled);
    QVERIFY(!normalImage.isNull());
    QCOMPARE(doubledImage.size(), normalImage.size() * 2);
    QCOMPARE(doubledImage.hasAlphaChannel(), normalImage.hasAlphaChannel());

    // Measured: at most 2 for the aliased glyphs, well under 1 for the others.
    constexpr double tolerance = 3;
    const QImage seenAtNormalSize = halved(doubledImage.convertToFormat(QImage::Format_ARGB32));
    const double difference =
        meanDifference(seenAtNormalSize, normalImage.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(difference <= tolerance, qPrintable(u"differs by %1 on average"_s.arg(difference)));
    const QImage blownUp =
        normalImage.scaled(doubledImage.size()).convertToFormat(doubledImage.format());
    QVERIFY2(doubledImage != blownUp, "the normal picture blown up");
}

// The desktop icon's small sizes: a ruler whose long middle tick stands under the pointer's
// tip, on whole pixels, without the logo's lettering.
void TestArtworkPictures::smallIcons_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 24, 32})
        QTest::addRow("%d", side) << side;
}

void TestArtworkPictures::smallIcons()
{
    QFETCH(int, side);
    const QString path = u"%1/icons/%2.png"_s.arg(QStringLiteral(TIKOMAR_RESOURCES)).arg(side);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(side, side));
    const QRgb lettering = qRgb(0x27, 0x45, 0xC8);
    constexpr int letteringTolerance = 40;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) != 255 || near(pixel, lettering, letteringTolerance))
                QFAIL(qPrintable(describe({x, y}, pixel)));
        }
    }

    // The ruler's edge: the rows that are grey from side to side, with the sky above them.
    const auto isEdgeRow = [&icon, side](int y) {
        return firstPixelNot(icon, QRect(0, y, side, 1), edgeGrey).isEmpty();
    };
    int edge = 0;
    while (edge < side && !isEdgeRow(edge))
        ++edge;
    QVERIFY2(edge > side / 3 && edge < side - side / 4, qPrintable(u"edge on row %1"_s.arg(edge)));
    int bodyTop = edge;
    while (bodyTop < side && isEdgeRow(bodyTop))
        ++bodyTop;
    QCOMPARE(icon.pixel(0, side - 1), green);

    // The longest tick is the middle one, on whole pixels either side of the middle line.
    int longest = 0;
    QRect middleTick;
    for (int x = 0; x < side; ++x) {
        const QRect tick = inkBox(icon, QRect(x, bodyTop, 1, side - bodyTop), green);
        if (tick.height() > longest) {
            longest = tick.height();
            middleTick = tick;
        } else if (tick.isValid() && tick.height() == longest) {
            middleTick |= tick;
        }
    }
    QCOMPARE(middleTick.left() + middleTick.right() + 1, side);
    QCOMPARE(middleTick.top(), bodyTop);
    QCOMPARE(icon.pixel(middleTick.topLeft()), longLook.face);

    // The pointer above it: symmetric about the middle line, its tip resting on the edge.
    QRect pointerInk;
    for (int y = 0; y < edge; ++y)
        pointerInk |= inkBox(icon, QRect(0, y, side, 1), icon.pixel(0, y));
    QCOMPARE(pointerInk.left() + pointerInk.right() + 1, side);
    QCOMPARE(pointerInk.bottom(), edge - 1);
    QVERIFY(pointerInk.width() < side);
    QCOMPARE(icon.pixel(side / 2 - 1, edge / 2), qRgb(0x82, 0x95, 0xEE));
}

QTEST_MAIN(TestArtworkPictures)
#include "test_artwork_pictures.moc"
