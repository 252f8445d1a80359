// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compiled-in pictures, and the start-button glyphs and the icon among them: the file
// headers other readers depend on, byte by byte, and the pictures those headers carry.

#include "core/rules/levels.h"
#include "tests/artwork_measures.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Checks the compiled-in pictures twice over: as raw bytes, against tables of offset, size and
// expected number, and as decoded images, pixel by pixel. Each data function fills rows that the
// test of the same name fetches one at a time, and the tests share no state beyond the constants
// here. The byte checks cover fields a decoder may pass over, and the pixel checks cover what the
// fields can't tell. A failed check leaves its test function at once, so sizes are compared before
// pixels are read.
struct HeaderField {
    const char* name;
    int offset;
    int size;
    qint64 value;
};

// At twice the scale a glyph has four times the pixels and states twice the density.
constexpr qint64 glyphPixelBytes(int scale)
{
    // A normal row is 200 pixels of 3 bytes, 600 in all. That is a multiple of 4, so BMP needs no
    // padding at the row's end. Scale 1 gives 60000 bytes, scale 2 gives 1200 * 200 = 240000.
    return 600 * 100 * scale * scale;
}

// The 15 must match the entries below: with fewer entries the rest of the array would be
// zero-filled, with a null name and a size of 0.
constexpr std::array<HeaderField, 15> glyphFields(int scale)
{
    // Values are the numbers read with the lowest byte first, so the letters "BM" become 0x42 |
    // 0x4D << 8 = 0x4D42. The file size is the 54 header bytes plus the pixels: 60054 at scale 1.
    return {
        HeaderField{"signature", 0, 2, 'B' | 'M' << 8},
        HeaderField{"file size", 2, 4, 54 + glyphPixelBytes(scale)},
        HeaderField{"reserved", 6, 4, 0},
        HeaderField{"pixel offset", 10, 4, 54},
        HeaderField{"info header size", 14, 4, 40},
        HeaderField{"width", 18, 4, 200 * scale},
        HeaderField{"height, positive for bottom-up", 22, 4, 100 * scale},
        HeaderField{"planes", 26, 2, 1},
        HeaderField{"bits per pixel", 28, 2, 24},
        HeaderField{"compression", 30, 4, 0},
        HeaderField{"image size", 34, 4, glyphPixelBytes(scale)},
        HeaderField{"horizontal pixels per metre", 38, 4, 2835 * scale},
        HeaderField{"vertical pixels per metre", 42, 4, 2835 * scale},
        HeaderField{"colours used", 46, 4, 0},
        HeaderField{"important colours", 50, 4, 0},
    };
}

// The info header, then 4 bytes for each colour pixel, then a mask of one bit per pixel. Mask rows
// are padded to 4 bytes, so 16 bytes a row fits only sides from 97 to 128; an iconSide outside
// that range needs another factor.
constexpr qint64 iconImageBytes = 40 + iconSide * iconSide * 4 + iconSide * 16;
// The image starts at 22, after 6 bytes of directory header and one entry of 16. The later offsets
// count from there: the width stands 4 bytes into the info header, at 26.
constexpr std::array iconFields{
    HeaderField{"reserved", 0, 2, 0},
    HeaderField{"type icon", 2, 2, 1},
    HeaderField{"image count", 4, 2, 1},
    HeaderField{"entry width", 6, 1, iconSide},
    HeaderField{"entry height", 7, 1, iconSide},
    HeaderField{"entry palette size", 8, 1, 0},
    HeaderField{"entry planes", 10, 2, 1},
    HeaderField{"entry bits per pixel", 12, 2, 32},
    HeaderField{"entry image size", 14, 4, iconImageBytes},
    HeaderField{"entry image offset", 18, 4, 22},
    HeaderField{"info header size", 22, 4, 40},
    HeaderField{"width", 26, 4, iconSide},
    HeaderField{"height, colour rows and mask rows", 30, 4, 2 * iconSide},
    HeaderField{"planes", 34, 2, 1},
    HeaderField{"bits per pixel", 36, 2, 32},
    HeaderField{"compression", 38, 4, 0},
};

constexpr QSize glyphSize(200, 100);
// Both corners belong to the rectangle, so it is 166 pixels wide and 22 high.
constexpr QRect glyphWordPlace(QPoint(15, 34), QPoint(180, 55));
constexpr int glyphPlaceTolerance = 3;

// The pixels of a start-button glyph that are not its gradient: the top row is all gradient,
// and the gradient runs across, so each column's ground is its top pixel.
QImage glyphWordMask(const QImage& glyph)
{
    // The word comes out white on black whatever the glyph's own colours, so masks of differently
    // coloured glyphs can be compared.
    QImage mask(glyph.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x)
            mask.setPixel(
                x, y, glyph.pixel(x, y) == glyph.pixel(x, 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return mask;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with its data function by the name ending
// in _data. As the class is declared in a source file, the moc output has to be included at the
// end.
class TestArtworkCatalogue : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();

    void headerFields_data();
    void headerFields();
    void glyph_data();
    void glyph();
    void glyphsPutTheWordAtOnePlace();

    void mainIcon();
};

void TestArtworkCatalogue::catalogue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("doubled"); // also drawn at twice the scale
    for (int start : levels::rulerStarts)
        QTest::newRow(qPrintable(pictures::ruler(start))) << pictures::ruler(start) << true;
    for (const char* file : {"commencer.bmp", "commencer2.bmp", "pointer.png", "logo.bmp",
                             "placeholder.png", "info.png"})
        QTest::newRow(file) << u":/"_s + QLatin1StringView(file) << true;
    QTest::newRow("mainicon.ico") << u":/mainicon.ico"_s << false;
}

// Each compiled-in file holds the format its name says, and the pictures of the window have
// their drawing at twice the scale beside them, where QIcon looks for it.
void TestArtworkCatalogue::catalogue()
{
    QFETCH(QString, path);
    QFETCH(bool, doubled);
    // The lengths are given because a plain string would end at its first zero byte, leaving the
    // icon's signature empty, and every file starts with an empty one.
    const std::map<QString, QByteArray> signatures{{u"png"_s, QByteArray("\x89PNG", 4)},
                                                   {u"bmp"_s, QByteArray("BM")},
                                                   {u"ico"_s, QByteArray("\0\0\1\0", 4)}};
    // A suffix without an entry in the map throws here, so a new file format needs its signature
    // added above.
    const QByteArray signature = signatures.at(QFileInfo(path).suffix());
    QVERIFY(compiledInFile(path).startsWith(signature));
    const QByteArray twiceTheScale = compiledInFile(pictures::doubledName(path));
    // This works both ways: a row with doubled false fails if a file of the same format does turn
    // up under the doubled name.
    QCOMPARE(twiceTheScale.startsWith(signature), doubled);
}

void TestArtworkCatalogue::headerFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    // The streamed type has to match the column's exactly, which is why HeaderField holds its
    // value as qint64.
    QTest::addColumn<qint64>("value");
    for (int scale : scales) {
        for (const QString& glyph : {u":/commencer.bmp"_s, u":/commencer2.bmp"_s}) {
            const QString name = atScale(glyph, scale);
            for (const HeaderField& field : glyphFields(scale))
                QTest::addRow("%s %s", qPrintable(name), field.name)
                    << name << field.offset << field.size << field.value;
        }
    }
    for (const HeaderField& field : iconFields)
        QTest::addRow("mainicon.ico %s", field.name)
            << u":/mainicon.ico"_s << field.offset << field.size << field.value;
}

void TestArtworkCatalogue::headerFields()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(qint64, value);
    QCOMPARE(littleEndianAt(compiledInFile(name), offset, size), value);
}

void TestArtworkCatalogue::glyph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("text");
    QTest::addColumn<QRgb>("shadow");
    QTest::addColumn<QRgb>("leftGround");
    QTest::addColumn<QRgb>("rightGround");
    QTest::addColumn<int>("scale");
    for (int scale : scales) {
        const QString normal = atScale(u":/commencer.bmp"_s, scale);
        QTest::newRow(qPrintable(normal))
            << normal << qRgb(0x21, 0x2C, 0x2E) << qRgb(0x77, 0x7A, 0x7B) << qRgb(0xB8, 0xF3, 0xFF)
            << qRgb(0xC5, 0xFF, 0xAB) << scale;
        const QString hovered = atScale(u":/commencer2.bmp"_s, scale);
        QTest::newRow(qPrintable(hovered))
            << hovered << qRgb(0x72, 0x7A, 0x3D) << qRgb(0xA8, 0xAB, 0x6E) << qRgb(0xD1, 0xF7, 0xC1)
            << qRgb(0xDA, 0xFF, 0x8C) << scale;
    }
}

void TestArtworkCatalogue::glyph()
{
    QFETCH(QString, name);
    QFETCH(QRgb, text);
    QFETCH(QRgb, shadow);
    QFETCH(QRgb, leftGround);
    QFETCH(QRgb, rightGround);
    QFETCH(int, scale);
    const QByteArray data = compiledInFile(name);
    // The header only states a size; this compares the real one, so missing or trailing bytes fail
    // here.
    QCOMPARE(data.size(), 54 + glyphPixelBytes(scale));
    const QImage image = QImage::fromData(data, "BMP");
    QCOMPARE(image.size(), glyphSize * scale);

    constexpr int groundTolerance = 2;
    QVERIFY2(near(image.pixel(0, 0), leftGround, groundTolerance),
             qPrintable(describe(image.pixel(0, 0))));
    const int right = image.width() - 1;
    QVERIFY2(near(image.pixel(right, 0), rightGround, groundTolerance),
             qPrintable(describe(image.pixel(right, 0))));
    // Halfway across, the gradient must be the mean of its ends. For the normal glyph that is red
    // (184 + 197) / 2 = 190, green 249 and blue 213, with the division rounding down.
    const QRgb middle = image.pixel(image.width() / 2, 0);
    QVERIFY2(near(middle,
                  qRgb((qRed(leftGround) + qRed(rightGround)) / 2,
                       (qGreen(leftGround) + qGreen(rightGround)) / 2,
                       (qBlue(leftGround) + qBlue(rightGround)) / 2),
                  groundTolerance),
             qPrintable(describe(middle)));
    // The bottom row must repeat the top one exactly, which bears out the mask's use of the top
    // pixel as the ground of its whole column.
    const int bottom = image.height() - 1;
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixel(x, bottom), image.pixel(x, 0));

    // Read upside down, the word would sit low in the glyph.
    const QImage mask = glyphWordMask(image);
    const QRect word = inkBox(mask, mask.rect(), qRgb(0, 0, 0));
    // Scaling the size rather than the far corner keeps the last pixels whole: at scale 2 the
    // place runs from x 30 to 361 and y 68 to 111.
    const QRect place(glyphWordPlace.topLeft() * scale, glyphWordPlace.size() * scale);
    // At scale 1 a flipped word would have its top on row 99 - 55 = 44 instead of 34, well outside
    // the 3 rows allowed.
    const auto close = [scale](int a, int b) { return qAbs(a - b) <= glyphPlaceTolerance * scale; };
    QVERIFY2(close(word.left(), place.left()) && close(word.right(), place.right()) &&
                 close(word.top(), place.top()) && close(word.bottom(), place.bottom()),
             qPrintable(u"word at x %1-%2, y %3-%4"_s.arg(word.left())
                            .arg(word.right())
                            .arg(word.top())
                            .arg(word.bottom())));
    // Only exact matches count, so a blended edge pixel is neither text nor shadow. The shadow
    // must be there, but in fewer pixels than the text.
    int textPixels = 0;
    int shadowPixels = 0;
    for (int y = word.top(); y <= word.bottom(); ++y) {
        for (int x = word.left(); x <= word.right(); ++x) {
            textPixels += image.pixel(x, y) == text;
            shadowPixels += image.pixel(x, y) == shadow;
        }
    }
    QVERIFY2(textPixels > shadowPixels && shadowPixels > 0,
             qPrintable(u"%1 text and %2 shadow pixels"_s.arg(textPixels).arg(shadowPixels)));
}

void TestArtworkCatalogue::glyphsPutTheWordAtOnePlace()
{
    for (int scale : scales) {
        const QImage normal =
            QImage::fromData(compiledInFile(atScale(u":/commencer.bmp"_s, scale)), "BMP");
        const QImage hovered =
            QImage::fromData(compiledInFile(atScale(u":/commencer2.bmp"_s, scale)), "BMP");
        QCOMPARE(normal.size(), glyphSize * scale);
        QCOMPARE(hovered.size(), glyphSize * scale);
        // Stricter than the tolerance in glyph(), which would let each word stray by 3 pixels its
        // own way: here a single differing pixel fails, so the word can't shift when one glyph
        // replaces the other.
        QCOMPARE(glyphWordMask(hovered), glyphWordMask(normal));
    }
}

void TestArtworkCatalogue::mainIcon()
{
    // If decoding fails the image is null and its size empty, so the next comparison stops the
    // test.
    const QImage icon = QImage::fromData(compiledInFile(u":/mainicon.ico"_s), "ICO");
    QCOMPARE(icon.size(), QSize(iconSide, iconSide));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) != 255)
                QFAIL(qPrintable(describe({x, y}, pixel)));
            colours.insert(pixel);
        }
    }
    // A blank or nearly flat image could still have the right size and be opaque throughout; the
    // count of distinct colours rules it out.
    QVERIFY2(colours.size() > 16, "the icon shows no picture");
}

QTEST_MAIN(TestArtworkCatalogue)
#include "test_artwork_catalogue.moc"
