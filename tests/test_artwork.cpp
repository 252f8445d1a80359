// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compiled-in pictures, measured against the figures the window relies on: where the ruler's
// ticks and labels are, the exact band colours, the file headers other readers depend on; the
// pictures drawn at twice the scale against the normal ones; the small desktop icons.

#include "app/resource_registry.h"
#include "core/levels.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

// An unknown name gives an empty array rather than a null dereference here, so the caller's own
// check on size, signature or header value reports the failure.
QByteArray entryData(QStringView name)
{
    const registry::Resource* entry = registry::find(name);
    return entry ? entry->data : QByteArray();
}

// The ":/" prefix selects Qt's compiled-in resource tree. A path that can't be opened yields no
// bytes, which pngChunks() turns into an empty list and QImage::fromData() into a null image, so
// the tests fail on their first check.
QByteArray compiledInFile(const QString& path)
{
    QFile file(u":/"_qs + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every picture of the window is drawn as it is and at twice the scale.
constexpr std::array scales{1, 2};

// Scale 1 leaves the name alone and any other value gives the doubled name, so this holds only for
// the values in `scales`. A third scale would need its own naming here.
QString atScale(const QString& name, int scale)
{
    return scale == 1 ? name : registry::doubledName(name);
}

QString describe(QRgb colour)
{
    // The alpha byte is masked off and the rest padded to six hex digits, so qRgb(0x3D, 0x74,
    // 0x28) reads "#3D7428". Alpha is added only when the pixel is not opaque, because two colours
    // may differ in nothing else.
    const QString rgb = u"#%1"_qs.arg(colour & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
    return qAlpha(colour) == 255 ? rgb : rgb + u" alpha %1"_qs.arg(qAlpha(colour));
}

QString describe(QPoint at, QRgb found)
{
    return u"(%1, %2) is %3"_qs.arg(at.x()).arg(at.y()).arg(describe(found));
}

// The first pixel of `area` that is not `colour`, described; empty when there is none.
QString firstPixelNot(const QImage& image, const QRect& area, QRgb colour)
{
    // The area must lie inside the image, so callers compare the image size first. The comparison
    // covers alpha too: a translucent pixel of the right colour still counts as wrong.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return describe({x, y}, image.pixel(x, y)) + u", not "_qs + describe(colour);
        }
    }
    return {};
}

// The bounding box of the pixels of `area` that are not `ground`.
QRect inkBox(const QImage& image, const QRect& area, QRgb ground)
{
    // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that pixel.
    // An area without ink therefore returns a null box, which callers test with isNull() or
    // isValid().
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    // The tolerance applies to each channel separately, and alpha is left out.
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Whether every channel of `colour` lies between those of `a` and `b`, give or take one.
bool between(QRgb colour, QRgb a, QRgb b)
{
    // The two ends may come in either order. For the greys 0xF1 (241) and 0x92 (146) the accepted
    // range is 145 to 242, the extra step at each end allowing for rounding in a blend.
    const auto inRange = [](int value, int end1, int end2) {
        return qMin(end1, end2) - 1 <= value && value <= qMax(end1, end2) + 1;
    };
    return inRange(qRed(colour), qRed(a), qRed(b)) &&
           inRange(qGreen(colour), qGreen(a), qGreen(b)) &&
           inRange(qBlue(colour), qBlue(a), qBlue(b));
}

int brightness(QRgb colour)
{
    // An unweighted sum from 0 to 765, good enough for asking which of two shades is darker.
    return qRed(colour) + qGreen(colour) + qBlue(colour);
}

// ---- PNG structure, read independently of Qt's decoder

quint32 crc32(const QByteArray& bytes)
{
    // The checksum PNG prescribes: the register starts as all ones, takes bits lowest first and is
    // inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // The cast keeps bytes of 0x80 and above from being sign-extended into the upper bits
        // where char is signed.
        crc ^= quint8(byte);
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk with a wrong checksum is still returned by pngChunks() and only marked here; a test that
// cares has to look at `crcMatches` itself.
struct PngChunk {
    QByteArray type;
    QByteArray data;
    bool crcMatches = false;
};

// The chunks in file order; empty when the signature is wrong, a chunk is cut short or the
// header chunk is not first.
QList<PngChunk> pngChunks(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return {};
    QList<PngChunk> chunks;
    qsizetype at = signature.size();
    constexpr qsizetype lengthAndType = 8;
    constexpr qsizetype crcSize = 4;
    // Length, type and checksum take 12 bytes even when a chunk has no data, as with IEND. Fewer
    // bytes than that end the loop and are caught by the `at == png.size()` test below.
    while (at + lengthAndType + crcSize <= png.size()) {
        // The stored length counts the data alone, not the type or the checksum. It is widened to
        // qsizetype before being added to the other sizes.
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (at + lengthAndType + length + crcSize > png.size())
            return {};
        // The type is cut out together with the data because the PNG checksum covers both but not
        // the length field.
        const QByteArray typeAndData = png.mid(at + 4, 4 + length);
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + at + lengthAndType + length);
        chunks.append({typeAndData.left(4), typeAndData.mid(4), crc == crc32(typeAndData)});
        at += lengthAndType + length + crcSize;
    }
    constexpr qsizetype headerSize = 13;
    const bool headerFirst = !chunks.isEmpty() && chunks.first().type == "IHDR" &&
                             chunks.first().data.size() == headerSize;
    // Leftover bytes after the last whole chunk make the file count as malformed, so a non-empty
    // result means that the chunks account for the whole file and that the first one is a 13-byte
    // IHDR.
    return at == png.size() && headerFirst ? chunks : QList<PngChunk>();
}

struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Reads up to byte 9 without a length check. Pass only the first chunk of a non-empty pngChunks()
// result, whose data is known to be 13 bytes long.
PngHeader pngHeader(const PngChunk& ihdr)
{
    const char* data = ihdr.data.constData();
    return {qFromBigEndian<quint32>(data), qFromBigEndian<quint32>(data + 4), quint8(data[8]),
            quint8(data[9])};
}

// PNG colour type 2 is red, green and blue; type 6 adds an alpha channel.
constexpr int pngRgb = 2;
constexpr int pngRgba = 6;

// ---- Rulers

constexpr QSize rulerSize(720, 270);
constexpr QRgb topGrey = qRgb(0xF1, 0xF1, 0xF1);
constexpr QRgb edgeGrey = qRgb(0x92, 0x92, 0x92);
constexpr QRgb green = qRgb(0xCA, 0xD7, 0x9B);
// The one row between the top band and the edge. Its exact colour is not fixed, so it is missing
// from `solidBands`, and rulerBands() checks it by its neighbours instead.
constexpr int blendRow = 88;

// The bands above the ruler's body; the green body itself is checked around the ticks and
// the labels drawn on it.
struct Band {
    // Both rows are inclusive, so a band is `last - first + 1` rows high.
    int first;
    int last;
    QRgb colour;
};
constexpr std::array solidBands{
    Band{0, blendRow - 1, topGrey},
    Band{89, 92, edgeGrey},
    Band{93, 93, qRgb(0xA6, 0xAF, 0x88)},
    Band{94, 94, qRgb(0xC4, 0xD3, 0x8A)},
};
// Follows directly on the last solid band, which ends on row 94. Ticks start here, and the search
// for stray marks does too.
constexpr int bodyTop = 95;

constexpr int slotCount = 15;
constexpr int slotPitch = 48;
constexpr int slotCentre(int slot)
{
    // Slot 0 is centred on x 25, slot 1 on 73 and slot 14 on 697, so all 15 fit the 720 pixels of
    // the ruler.
    return 25 + slotPitch * slot;
}
constexpr int centreTolerance = 5; // how far the pointer's tip may land from a tick

enum class Tick { None, Short, Long };

// `faceWidth` counts only the flat coloured part, without the darker edge to its right. `bottom`
// is the last row that still belongs to the tick.
struct TickLook {
    QRgb face;
    int faceWidth;
    int bottom;
};
constexpr TickLook shortLook{qRgb(0xF1, 0x54, 0xBF), 5, 142};
constexpr TickLook longLook{qRgb(0xFF, 0x41, 0x93), 8, 174};
constexpr int edgeWidth = 2;
constexpr int measureRow = 120; // inside short and long ticks alike

// Ruler "1p" leaves slots 0 to 2 blank and carries 1 to 12 on the others; every other ruler
// carries its start number on slot 0.
int numberOn(int start, int slot)
{
    // With start 1, slots 0, 1 and 2 come out as -2, -1 and 0, slot 3 as 1 and slot 14 as 12.
    // Numbers below 1 mean an empty slot to tickOn() and labelsFollowTheirNumbers().
    return start == 1 ? slot - 2 : start + slot;
}

// Multiples of five get the long tick. On the ruler starting at 1, slot 7 carries 5 and is long,
// slot 8 carries 6 and is short. Zero is a multiple of five as well, which is why numbers below 1
// are ruled out first.
Tick tickOn(int start, int slot)
{
    const int number = numberOn(start, slot);
    if (number < 1)
        return Tick::None;
    return number % 5 == 0 ? Tick::Long : Tick::Short;
}

// The only slots where labels are looked for. They carry multiples of five when the start leaves 3
// on division by 5: a start of 13 puts 15, 20 and 25 on them. On the ruler starting at 1 they
// carry 0, 5 and 10, so slot 2 stays blank.
constexpr std::array longSlots{2, 7, 12};
// Goes with `longSlots` index by index. The slot centres are 121, 361 and 601, so the labels begin
// 23, 24 and 27 pixels to the left of their ticks.
constexpr std::array labelLeftEdges{98, 337, 574};
constexpr int labelTop = 193;
constexpr int labelBottom = 230;
constexpr QRgb labelColour = qRgb(0x3D, 0x74, 0x28);
constexpr int labelEdgeTolerance = 2;

// Everything below the long ticks.
constexpr QRect labelArea(QPoint(0, longLook.bottom + 1),
                          QPoint(rulerSize.width() - 1, rulerSize.height() - 1));

// The bounding box of the ink below the ticks, per long slot: ink belongs to the label of the
// nearest long slot. A ruler drawn at `scale` has its figures that many times further out.
std::array<QRect, longSlots.size()> labelInk(const QImage& ruler, int scale = 1)
{
    std::array<QRect, longSlots.size()> labels;
    // The size is scaled rather than the bottom right corner: rows 175 to 269 become 350 to 539.
    // Doubling the inclusive corner would stop at 538 and miss the last row.
    const QRect area(labelArea.topLeft() * scale, labelArea.size() * scale);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Whatever is not the body's green is ink, whatever its colour. The callers check
            // separately that the labels use one colour only.
            if (ruler.pixel(x, y) == green)
                continue;
            const auto distance = [x, scale](int slot) {
                return qAbs(x - slotCentre(slot) * scale);
            };
            // A tie goes to the slot further left, since only a strictly smaller distance replaces
            // it. At scale 1, x 241 is 120 away from both 121 and 361 and counts for slot 2.
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < longSlots.size(); ++i) {
                if (distance(longSlots[i]) < distance(longSlots[nearest]))
                    nearest = i;
            }
            labels[nearest] |= QRect(x, y, 1, 1);
        }
    }
    return labels;
}

QImage rulerImage(int start, int scale = 1)
{
    // A missing entry or undecodable bytes give a null image. The tests therefore compare the size
    // before reading any pixel.
    return QImage::fromData(entryData(atScale(levels::pictureName(start), scale)));
}

void addRulerRows()
{
    // Works only when called from a `_data` slot, since Qt Test adds the column and rows to the
    // table of the test being prepared. The column name must match the QFETCH in the test.
    QTest::addColumn<int>("start");
    for (int start : levels::rulerStarts)
        QTest::newRow(qPrintable(levels::pictureName(start))) << start;
}

void addRulerRowsAtEveryScale()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("scale");
    for (int scale : scales) {
        for (int start : levels::rulerStarts)
            QTest::newRow(qPrintable(atScale(levels::pictureName(start), scale))) << start << scale;
    }
}

// The average of each 2 x 2 block of pixels: a picture drawn at twice the scale, seen as the
// normal one.
QImage halved(const QImage& image)
{
    // Blocks are read at 2x and 2x + 1, so the image should have even sides. The caller compares
    // the doubled size with the normal one beforehand.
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
            // Integer division rounds down: 255, 255, 255 and 0 add up to 765 and give 191. The
            // result can thus be up to three quarters of a step too dark, well inside the
            // tolerance it is used with.
            half.setPixel(x, y, qRgba(red / 4, greenSum / 4, blue / 4, alpha / 4));
        }
    }
    return half;
}

// The mean difference of two pictures of one size, over every channel, from 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // The bounds come from `a` alone, so both pictures must have the same size, and it must not be
    // empty or the final division has a zero divisor.
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                     qAbs(qBlue(p) - qBlue(q)) + qAbs(qAlpha(p) - qAlpha(q));
        }
    }
    // The leading 4.0 stands for the four channels and makes the whole product a double, so the
    // mean keeps its fraction.
    return total / (4.0 * a.width() * a.height());
}

// ---- Start-button glyphs, icon, pointer

struct HeaderField {
    // Offset and size are in bytes, the offset counted from the start of the file. The value is 64
    // bits wide, so a full unsigned 32-bit field fits and stays distinct from the -1 of
    // littleEndianAt().
    const char* name;
    int offset;
    int size;
    qint64 value;
};

qint64 littleEndianAt(const QByteArray& bytes, int offset, int size)
{
    // No expected field value is negative, so -1 for a field beyond the end always fails the
    // comparison. A missing entry, which arrives here as an empty array, ends the same way.
    if (offset + size > bytes.size())
        return -1;
    qint64 value = 0;
    // Goes from the last byte to the first, shifting up each time. The bytes "BM" give 0x4D, then
    // 0x4D42, the same number as `'B' | 'M' << 8` in the table.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[offset + i]);
    return value;
}

// At twice the scale a glyph has four times the pixels and states twice the density.
constexpr qint64 glyphPixelBytes(int scale)
{
    // A row is 200 pixels of 3 bytes, 600 bytes, and there are 100 rows: 60000 bytes, or 240000 at
    // scale 2. 600 and 1200 are multiples of four, so the BMP rows need no padding.
    return 600 * 100 * scale * scale;
}

// The fields follow each other without a gap from byte 0 to byte 53, the 14-byte file header and
// the 40-byte info header, so every header byte is pinned down. The pixels begin at 54, which
// makes the file 60054 bytes long at scale 1 and 240054 at scale 2.
constexpr std::array<HeaderField, 15> glyphFields(int scale)
{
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

constexpr int iconSide = 126;
// Info header, 32-bit colour pixels and a one-bit mask: 40 + 63504 + 2016 = 65560 bytes. A mask
// row of 126 bits is padded to a multiple of four bytes, hence 16.
constexpr qint64 iconImageBytes = 40 + iconSide * iconSide * 4 + iconSide * 16;
// The image starts at byte 22, after the 6-byte directory and its single 16-byte entry. Offsets
// from 22 on are therefore those of the info header plus 22.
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
// Both corners are inclusive, which makes the place 166 by 22 pixels at scale 1.
constexpr QRect glyphWordPlace(QPoint(15, 34), QPoint(180, 55));
constexpr int glyphPlaceTolerance = 3;

// The pixels of a start-button glyph that are not its gradient: the top row is all gradient,
// and the gradient runs across, so each column's ground is its top pixel.
QImage glyphWordMask(const QImage& glyph)
{
    // Black is ground and white is word, with text and shadow both white. The gradient and the
    // colours drop out, so masks of differently coloured glyphs can be compared directly.
    QImage mask(glyph.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x)
            mask.setPixel(
                x, y, glyph.pixel(x, y) == glyph.pixel(x, 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return mask;
}

constexpr QSize pointerSize(66, 78);
// 33.0, the line between columns 32 and 33, not the centre of a pixel.
constexpr qreal pointerMiddle = pointerSize.width() / 2.0;
constexpr int pointerBarTop = 3;
constexpr int pointerTriangleTop = 6;

} // namespace

// Qt Test runs each private slot as a test, once for each row that the slot of the same name
// ending in `_data` has set up. QVERIFY, QCOMPARE and QFAIL leave the function they stand in, so
// the helpers above return values or descriptions and the checks stand in the slots themselves.
class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void catalogueListsItsEntriesInOrder();

    void rulerFile_data() { addRulerRowsAtEveryScale(); }
    void rulerFile();
    void rulerBands_data() { addRulerRows(); }
    void rulerBands();
    void rulerTicks_data() { addRulerRows(); }
    void rulerTicks();
    void rulerLabels_data() { addRulerRows(); }
    void rulerLabels();
    void labelsFollowTheirNumbers();
    // Bands, ticks and labels are measured against fixed figures only at the normal size. This
    // test ties the doubled rulers to the normal ones, so those figures carry over.
    void doubledRulerKeepsEveryFigure_data() { addRulerRows(); }
    void doubledRulerKeepsEveryFigure();

    void headerFields_data();
    void headerFields();
    void glyph_data();
    void glyph();
    void glyphsPutTheWordAtOnePlace();

    void mainIcon();
    void pointer_data();
    void pointer();
    void windowPictures_data();
    void windowPictures();
    void doubledPicturesShowTheSameDrawing_data();
    void doubledPicturesShowTheSameDrawing();
    void smallIcons_data();
    void smallIcons();
};

void TestArtwork::catalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("MainWindow") << u"MainWindow"_qs << u"FORMDATA"_qs;
    for (int start : levels::rulerStarts) {
        const QString name = levels::pictureName(start);
        QTest::newRow(qPrintable(name)) << name << u"PNG"_qs;
    }
    QTest::newRow("commencer") << u"commencer"_qs << u"BMP"_qs;
    QTest::newRow("commencer2") << u"commencer2"_qs << u"BMP"_qs;
    QTest::newRow("MAINICON") << u"MAINICON"_qs << u"ICO"_qs;
}

void TestArtwork::catalogue()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    // The null check has to come before the comparisons below, which dereference the entry.
    const registry::Resource* entry = registry::find(name);
    QVERIFY(entry);
    QCOMPARE(entry->name, name);
    QCOMPARE(entry->type, type);
    QVERIFY(!entry->data.isEmpty());
    // The bytes must be of the type the entry declares.
    const std::map<QString, QByteArray> signatures{{u"PNG"_qs, QByteArray("\x89PNG", 4)},
                                                   {u"BMP"_qs, QByteArray("BM")},
                                                   {u"ICO"_qs, QByteArray("\0\0\1\0", 4)}};
    // FORMDATA has no entry in the map and skips this step; its bytes are checked as JSON below.
    // The PNG and ICO signatures are given a length, which the ICO one needs because it contains
    // zero bytes.
    if (const auto signature = signatures.find(type); signature != signatures.end())
        QVERIFY(entry->data.startsWith(signature->second));
    // The window's layout is a table the window reads at its first opening.
    if (type == u"FORMDATA") {
        QJsonParseError error;
        const QJsonDocument layout = QJsonDocument::fromJson(entry->data, &error);
        QVERIFY2(layout.isObject(), qPrintable(error.errorString()));
        // Indexing a missing key gives an undefined value, for which isObject() and isArray() are
        // false, so an absent section fails just like one of the wrong kind.
        QVERIFY(layout[u"window"].isObject());
        QVERIFY(layout[u"controls"].isArray());
        QVERIFY(layout[u"menu"].isArray());
    }
}

void TestArtwork::catalogueListsItsEntriesInOrder()
{
    QStringList expected{u"MainWindow"_qs};
    for (int start : levels::rulerStarts)
        expected.append(levels::pictureName(start));
    expected.append({u"commencer"_qs, u"commencer2"_qs, u"MAINICON"_qs});
    // Compares order and number as well as names. A new resource that the registry lists must be
    // added to `expected` at its place, and to catalogue_data() if its content is to be checked.
    QCOMPARE(registry::names(), expected);
    // The drawings at twice the scale are found by name, but not listed.
    QVERIFY(registry::find(u"1p@2x"));
    QVERIFY(!registry::find(u"MAINICON@2x"));
}

void TestArtwork::rulerFile()
{
    QFETCH(int, start);
    QFETCH(int, scale);
    const QList<PngChunk> chunks = pngChunks(entryData(atScale(levels::pictureName(start), scale)));
    QVERIFY(!chunks.isEmpty());
    QCOMPARE(chunks.last().type, QByteArray("IEND"));
    const PngHeader header = pngHeader(chunks.first());
    QCOMPARE(header.width, quint32(rulerSize.width() * scale));
    QCOMPARE(header.height, quint32(rulerSize.height() * scale));
    QCOMPARE(header.bitDepth, 8);
    QCOMPARE(header.colourType, pngRgba);

    QByteArray gamma;
    QByteArray significantBits;
    bool pixelsSeen = false;
    for (const PngChunk& chunk : chunks) {
        // The walk through the chunks only records checksum mismatches; here they become failures,
        // named by chunk type.
        QVERIFY2(chunk.crcMatches, chunk.type.constData());
        // Stays true from the first IDAT on. A gAMA or sBIT chunk that comes later is not taken
        // over, its array stays empty and the comparison below fails.
        pixelsSeen = pixelsSeen || chunk.type == "IDAT";
        // Colour information only counts before the pixel data.
        if (chunk.type == "gAMA" && !pixelsSeen)
            gamma = chunk.data;
        if (chunk.type == "sBIT" && !pixelsSeen)
            significantBits = chunk.data;
    }
    QCOMPARE(gamma, QByteArray("\0\0\xB1\x8F", 4)); // 45455, that is 0.45455
    // Four bytes of value 8, one for each channel: all eight bits of red, green, blue and alpha
    // are significant.
    QCOMPARE(significantBits, QByteArray(4, 8));

    const QImage image = rulerImage(start, scale);
    QCOMPARE(image.size(), rulerSize * scale);
    // The file must have an alpha channel and yet be opaque at every pixel, which the loop below
    // checks.
    QVERIFY(image.hasAlphaChannel());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                QFAIL(qPrintable(u"not opaque at "_qs + describe({x, y}, image.pixel(x, y))));
        }
    }
}

void TestArtwork::rulerBands()
{
    QFETCH(int, start);
    const QImage image = rulerImage(start);
    QCOMPARE(image.size(), rulerSize);
    for (const Band& band : solidBands) {
        const QString other = firstPixelNot(
            image, QRect(0, band.first, rulerSize.width(), band.last - band.first + 1),
            band.colour);
        QVERIFY2(other.isEmpty(), qPrintable(other));
    }
    // The first pixel serves as the reference for the whole row, so the row must be even before
    // its colour is judged.
    const QRgb blend = image.pixel(0, blendRow);
    const QString unevenBlend =
        firstPixelNot(image, QRect(0, blendRow, rulerSize.width(), 1), blend);
    QVERIFY2(unevenBlend.isEmpty(), qPrintable(unevenBlend));
    // between() allows one step beyond either end and also accepts the ends themselves, so
    // equality with the two greys is excluded separately.
    QVERIFY2(blend != topGrey && blend != edgeGrey && between(blend, topGrey, edgeGrey),
             qPrintable(describe(blend)));
}

void TestArtwork::rulerTicks()
{
    QFETCH(int, start);
    const QImage image = rulerImage(start);
    QCOMPARE(image.size(), rulerSize);
    QList<QRect> ticks;
    for (int slot = 0; slot < slotCount; ++slot) {
        const Tick expected = tickOn(start, slot);
        if (expected == Tick::None)
            continue;
        const QString where = u"slot %1: "_qs.arg(slot);
        const TickLook& look = expected == Tick::Long ? longLook : shortLook;
        int faceLeft = -1;
        int faceRight = -1;
        // Searches half a pitch to either side, from x 1 to 48 for slot 0 and from 49 to 96 for
        // slot 1. The ranges don't overlap, so a neighbour's tick is not mistaken for this one.
        // For slot 14 the range would end past the picture and is clipped to 720.
        for (int x = qMax(0, slotCentre(slot) - slotPitch / 2);
             x < qMin(rulerSize.width(), slotCentre(slot) + slotPitch / 2); ++x) {
            if (image.pixel(x, measureRow) == look.face) {
                // Keeps the first and last matching column. A gap between them goes unnoticed here
                // but fails the solid face check below.
                faceLeft = faceLeft < 0 ? x : faceLeft;
                faceRight = x;
            }
        }
        QVERIFY2(faceLeft >= 0, qPrintable(where + u"no tick of "_qs + describe(look.face)));
        const qreal centre = (faceLeft + faceRight) / 2.0;
        QVERIFY2(qAbs(centre - slotCentre(slot)) <= centreTolerance,
                 qPrintable(where + u"tick centred at %1"_qs.arg(centre)));
        // One pixel more or less is allowed: 4 to 6 for a short tick, 7 to 9 for a long one.
        QVERIFY2(qAbs(faceRight - faceLeft + 1 - look.faceWidth) <= 1,
                 qPrintable(where + u"face %1 pixels wide"_qs.arg(faceRight - faceLeft + 1)));

        const QRect face(QPoint(faceLeft, bodyTop), QPoint(faceRight, look.bottom));
        const QString notFace = firstPixelNot(image, face, look.face);
        QVERIFY2(notFace.isEmpty(), qPrintable(where + notFace));
        // The two columns directly to the right of the face, over the same rows.
        const QRect edge(QPoint(faceRight + 1, bodyTop),
                         QPoint(faceRight + edgeWidth, look.bottom));
        for (int y = edge.top(); y <= edge.bottom(); ++y) {
            for (int x = edge.left(); x <= edge.right(); ++x) {
                const QRgb shade = image.pixel(x, y);
                // The edge must be darker than the face, 516 for a short tick and 467 for a long
                // one. The body's green adds up to 572, so a missing edge that leaves the ground
                // showing is caught too.
                if (brightness(shade) >= brightness(look.face))
                    QFAIL(qPrintable(where + u"edge "_qs + describe({x, y}, shade)));
            }
        }
        // Face and edge are noted as one box. The search below leaves these boxes out, so a tick
        // must be added here before that search runs.
        ticks.append(face | edge);
    }
    // Everything else down to the labels is the ruler's green: no tick on an empty slot, no
    // tick longer than its kind, no stray mark.
    for (int y = bodyTop; y < labelTop; ++y) {
        for (int x = 0; x < rulerSize.width(); ++x) {
            const bool onTick = std::any_of(ticks.cbegin(), ticks.cend(),
                                            [&](const QRect& tick) { return tick.contains(x, y); });
            if (!onTick && image.pixel(x, y) != green)
                QFAIL(qPrintable(u"stray "_qs + describe({x, y}, image.pixel(x, y))));
        }
    }
}

void TestArtwork::rulerLabels()
{
    QFETCH(int, start);
    const QImage image = rulerImage(start);
    QCOMPARE(image.size(), rulerSize);
    // Drawn without antialiasing: the labels are one flat colour.
    for (int y = labelArea.top(); y <= labelArea.bottom(); ++y) {
        for (int x = labelArea.left(); x <= labelArea.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != green && pixel != labelColour)
                QFAIL(qPrintable(describe({x, y}, pixel)));
        }
    }
    const auto labels = labelInk(image);
    for (std::size_t i = 0; i < longSlots.size(); ++i) {
        const QRect& ink = labels[i];
        const QString where = u"label under slot %1: "_qs.arg(longSlots[i]);
        // On the ruler starting at 1, slot 2 has no tick, and ink nearest to it is an error. A
        // stray mark near an empty slot is found this way.
        if (tickOn(start, longSlots[i]) != Tick::Long) {
            QVERIFY2(ink.isNull(), qPrintable(where + u"ink where no long tick is"_qs));
            continue;
        }
        QVERIFY2(!ink.isNull(), qPrintable(where + u"missing"_qs));
        QVERIFY2(qAbs(ink.left() - labelLeftEdges[i]) <= labelEdgeTolerance,
                 qPrintable(where + u"starts at x %1"_qs.arg(ink.left())));
        // Only the left edge has a tolerance. Top and bottom must match exactly, so each label is
        // 38 rows high.
        QCOMPARE(ink.top(), labelTop);
        QCOMPARE(ink.bottom(), labelBottom);
    }
}

// Labels of the same number look the same on every ruler, different numbers look different,
// and a number with more digits is wider: a label drawn with the wrong number shows up.
void TestArtwork::labelsFollowTheirNumbers()
{
    std::map<int, QImage> looks;
    for (int start : levels::rulerStarts) {
        const QImage image = rulerImage(start);
        QCOMPARE(image.size(), rulerSize);
        const auto labels = labelInk(image);
        for (std::size_t i = 0; i < longSlots.size(); ++i) {
            // Every number from 1 up on these slots is expected to have a label.
            const int number = numberOn(start, longSlots[i]);
            if (number < 1)
                continue;
            QVERIFY2(!labels[i].isNull(), qPrintable(u"no %1"_qs.arg(number)));
            // Cutting out just the ink removes the position, so the same number can be compared
            // between rulers whose labels sit a pixel or two apart.
            const QImage look = image.copy(labels[i]);
            // emplace() keeps an image that is already there, so each later ruler is compared with
            // the first one that showed the number.
            const auto [seen, isNew] = looks.emplace(number, look);
            QVERIFY2(
                isNew || seen->second == look,
                qPrintable(u"%1 on %2 differs"_qs.arg(number).arg(levels::pictureName(start))));
        }
    }
    // Visits each pair once. The map is sorted by number, so `a` is the smaller of the two and
    // never has more digits than `b`.
    for (auto a = looks.cbegin(); a != looks.cend(); ++a) {
        for (auto b = std::next(a); b != looks.cend(); ++b) {
            const QString pair = u"%1 and %2"_qs.arg(a->first).arg(b->first);
            QVERIFY2(a->second != b->second, qPrintable(pair + u" look alike"_qs));
            if (QString::number(a->first).size() < QString::number(b->first).size())
                QVERIFY2(a->second.width() < b->second.width(), qPrintable(pair + u" widths"_qs));
        }
    }
}

// The ruler drawn at twice the scale is the normal one figure for figure: bands and ticks are
// its pixels doubled, the labels are set again on twice the pixels, at the doubled places.
void TestArtwork::doubledRulerKeepsEveryFigure()
{
    QFETCH(int, start);
    const QImage normal = rulerImage(start);
    const QImage doubled = rulerImage(start, 2);
    QCOMPARE(normal.size(), rulerSize);
    QCOMPARE(doubled.size(), rulerSize * 2);
    // Covers rows 0 to 349, which are rows 0 to 174 of the normal picture. Integer division maps
    // each 2 x 2 block back to its one source pixel.
    for (int y = 0; y < 2 * labelArea.top(); ++y) {
        for (int x = 0; x < doubled.width(); ++x) {
            const QRgb expected = normal.pixel(x / 2, y / 2);
            if (doubled.pixel(x, y) != expected)
                QFAIL(qPrintable(describe({x, y}, doubled.pixel(x, y)) + u", not "_qs +
                                 describe(expected)));
        }
    }
    for (int y = 2 * labelArea.top(); y < doubled.height(); ++y) {
        for (int x = 0; x < doubled.width(); ++x) {
            const QRgb pixel = doubled.pixel(x, y);
            if (pixel != green && pixel != labelColour)
                QFAIL(qPrintable(describe({x, y}, pixel)));
        }
    }
    const auto normalLabels = labelInk(normal);
    const auto doubledLabels = labelInk(doubled, 2);
    for (std::size_t i = 0; i < longSlots.size(); ++i) {
        const QRect& ink = normalLabels[i];
        const QRect& doubledInk = doubledLabels[i];
        const QString where = u"label under slot %1: "_qs.arg(longSlots[i]);
        // Both rulers must have the label or both must lack it; after that, one null check covers
        // the two.
        QCOMPARE(doubledInk.isNull(), ink.isNull());
        if (ink.isNull())
            continue;
        // The normal label's pixels cover twice their coordinates and the next ones.
        const QRect expected(ink.topLeft() * 2, ink.size() * 2);
        // The tolerance for the label edges counts normal pixels, so it is doubled to 4 here.
        const auto close = [](int a, int b) { return qAbs(a - b) <= 2 * labelEdgeTolerance; };
        QVERIFY2(close(doubledInk.left(), expected.left()) &&
                     close(doubledInk.right(), expected.right()) &&
                     close(doubledInk.top(), expected.top()) &&
                     close(doubledInk.bottom(), expected.bottom()),
                 qPrintable(where + u"x %1-%2, y %3-%4"_qs.arg(doubledInk.left())
                                        .arg(doubledInk.right())
                                        .arg(doubledInk.top())
                                        .arg(doubledInk.bottom())));
        // Set again, not the normal label's pixels blown up.
        const QImage blownUp = normal.copy(ink).scaled(expected.size());
        // scaled() by default repeats the nearest pixel, which is exactly what a merely enlarged
        // label would look like. The cut-out must differ from that.
        QVERIFY2(doubled.copy(expected) != blownUp, qPrintable(where + u"blown up"_qs));
    }
}

void TestArtwork::headerFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("value");
    // Both glyphs share one header table at each scale, and each field is a row of its own: 60
    // rows for the glyphs and 16 for the icon. A failure thus names the field at fault.
    for (int scale : scales) {
        for (const QString& glyph : {u"commencer"_qs, u"commencer2"_qs}) {
            const QString name = atScale(glyph, scale);
            for (const HeaderField& field : glyphFields(scale))
                QTest::addRow("%s %s", qPrintable(name), field.name)
                    << name << field.offset << field.size << field.value;
        }
    }
    for (const HeaderField& field : iconFields)
        QTest::addRow("MAINICON %s", field.name)
            << u"MAINICON"_qs << field.offset << field.size << field.value;
}

void TestArtwork::headerFields()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(qint64, value);
    QCOMPARE(littleEndianAt(entryData(name), offset, size), value);
}

void TestArtwork::glyph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("text");
    QTest::addColumn<QRgb>("shadow");
    QTest::addColumn<QRgb>("leftGround");
    QTest::addColumn<QRgb>("rightGround");
    QTest::addColumn<int>("scale");
    // The expected colours are the same at both scales; only the name and the scale differ between
    // the rows of one glyph.
    for (int scale : scales) {
        const QString normal = atScale(u"commencer"_qs, scale);
        QTest::newRow(qPrintable(normal))
            << normal << qRgb(0x21, 0x2C, 0x2E) << qRgb(0x77, 0x7A, 0x7B) << qRgb(0xB8, 0xF3, 0xFF)
            << qRgb(0xC5, 0xFF, 0xAB) << scale;
        const QString hovered = atScale(u"commencer2"_qs, scale);
        QTest::newRow(qPrintable(hovered))
            << hovered << qRgb(0x72, 0x7A, 0x3D) << qRgb(0xA8, 0xAB, 0x6E) << qRgb(0xD1, 0xF7, 0xC1)
            << qRgb(0xDA, 0xFF, 0x8C) << scale;
    }
}

void TestArtwork::glyph()
{
    QFETCH(QString, name);
    QFETCH(QRgb, text);
    QFETCH(QRgb, shadow);
    QFETCH(QRgb, leftGround);
    QFETCH(QRgb, rightGround);
    QFETCH(int, scale);
    const QByteArray data = entryData(name);
    QCOMPARE(data.size(), 54 + glyphPixelBytes(scale));
    const QImage image = QImage::fromData(data, "BMP");
    QCOMPARE(image.size(), glyphSize * scale);

    constexpr int groundTolerance = 2;
    QVERIFY2(near(image.pixel(0, 0), leftGround, groundTolerance),
             qPrintable(describe(image.pixel(0, 0))));
    const int right = image.width() - 1;
    QVERIFY2(near(image.pixel(right, 0), rightGround, groundTolerance),
             qPrintable(describe(image.pixel(right, 0))));
    // For an even gradient the middle of the top row must be the mean of its ends. The glyph
    // "commencer" has reds 0xB8 (184) and 0xC5 (197), so about 190 is expected, give or take 2.
    const QRgb middle = image.pixel(image.width() / 2, 0);
    QVERIFY2(near(middle,
                  qRgb((qRed(leftGround) + qRed(rightGround)) / 2,
                       (qGreen(leftGround) + qGreen(rightGround)) / 2,
                       (qBlue(leftGround) + qBlue(rightGround)) / 2),
                  groundTolerance),
             qPrintable(describe(middle)));
    const int bottom = image.height() - 1;
    // An exact match from top to bottom row shows that the gradient runs only sideways and that
    // the word reaches neither row. glyphWordMask() builds on the top row being pure ground.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixel(x, bottom), image.pixel(x, 0));

    // Read upside down, the word would sit low in the glyph.
    const QImage mask = glyphWordMask(image);
    const QRect word = inkBox(mask, mask.rect(), qRgb(0, 0, 0));
    // At scale 2 the place runs from (30, 68) to (361, 111), and the tolerance grows to 6. At
    // scale 1, rows 34 to 55 turned upside down would become 44 to 65, ten rows off and far
    // outside the 3 allowed.
    const QRect place(glyphWordPlace.topLeft() * scale, glyphWordPlace.size() * scale);
    const auto close = [scale](int a, int b) { return qAbs(a - b) <= glyphPlaceTolerance * scale; };
    QVERIFY2(close(word.left(), place.left()) && close(word.right(), place.right()) &&
                 close(word.top(), place.top()) && close(word.bottom(), place.bottom()),
             qPrintable(u"word at x %1-%2, y %3-%4"_qs.arg(word.left())
                            .arg(word.right())
                            .arg(word.top())
                            .arg(word.bottom())));
    // Counts exact matches only, each comparison adding 0 or 1. Letters drawn with smoothed edges
    // would lose matches to the shades in between.
    int textPixels = 0;
    int shadowPixels = 0;
    for (int y = word.top(); y <= word.bottom(); ++y) {
        for (int x = word.left(); x <= word.right(); ++x) {
            textPixels += image.pixel(x, y) == text;
            shadowPixels += image.pixel(x, y) == shadow;
        }
    }
    QVERIFY2(textPixels > shadowPixels && shadowPixels > 0,
             qPrintable(u"%1 text and %2 shadow pixels"_qs.arg(textPixels).arg(shadowPixels)));
}

void TestArtwork::glyphsPutTheWordAtOnePlace()
{
    for (int scale : scales) {
        const QImage normal = QImage::fromData(entryData(atScale(u"commencer"_qs, scale)), "BMP");
        const QImage hovered = QImage::fromData(entryData(atScale(u"commencer2"_qs, scale)), "BMP");
        QCOMPARE(normal.size(), glyphSize * scale);
        QCOMPARE(hovered.size(), glyphSize * scale);
        // Not a single pixel may differ, so exchanging one glyph for the other changes the colours
        // while the letters stay where they are.
        QCOMPARE(glyphWordMask(hovered), glyphWordMask(normal));
    }
}

void TestArtwork::mainIcon()
{
    const QImage icon = QImage::fromData(entryData(u"MAINICON"), "ICO");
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
    // Counts distinct colours. An icon that decodes to a plain area has the right size and is
    // opaque, so the checks above would not notice it.
    QVERIFY2(colours.size() > 16, "the icon shows no picture");
}

void TestArtwork::pointer_data()
{
    QTest::addColumn<int>("scale");
    for (int scale : scales)
        QTest::newRow(qPrintable(atScale(u"pointer"_qs, scale))) << scale;
}

void TestArtwork::pointer()
{
    QFETCH(int, scale);
    const QByteArray data = compiledInFile(atScale(u"resources/pointer.png"_qs, scale));
    const QList<PngChunk> chunks = pngChunks(data);
    // Must come before chunks.first(), which needs a non-empty list.
    QVERIFY(!chunks.isEmpty());
    // Without an alpha channel the area around the triangle can't be transparent, so it has to be
    // painted in the colour checked below.
    QCOMPARE(pngHeader(chunks.first()).colourType, pngRgb);
    const QImage image = QImage::fromData(data, "PNG");
    QCOMPARE(image.size(), pointerSize * scale);

    // The ground is the ruler's top band, so that the pointer's box does not show on it.
    const int width = image.width();
    const int barTop = pointerBarTop * scale;
    const int triangleTop = pointerTriangleTop * scale;
    const QString notGround = firstPixelNot(image, QRect(0, 0, width, barTop), topGrey);
    QVERIFY2(notGround.isEmpty(), qPrintable(notGround));
    const QString notBar =
        firstPixelNot(image, QRect(0, barTop, width, triangleTop - barTop), qRgb(0x59, 0x59, 0x59));
    QVERIFY2(notBar.isEmpty(), qPrintable(notBar));
    for (int x = 0; x < width; ++x) {
        // No pixel of this row may show the ground, so the triangle is as wide as the picture at
        // its top.
        if (image.pixel(x, triangleTop) == topGrey)
            QFAIL(qPrintable(u"the triangle's top row misses x %1"_qs.arg(x)));
    }
    // The points x 10 and x 56 mirror each other about the middle line at 33. The left side is
    // tested for one exact colour, the right side for a range between two shades.
    QCOMPARE(image.pixel(QPoint(10, 20) * scale), qRgb(0x82, 0x95, 0xEE));
    QVERIFY(between(image.pixel(QPoint(56, 20) * scale), qRgb(0xC3, 0xCF, 0xFB),
                    qRgb(0xD1, 0xDC, 0xFE)));

    const QRect below(0, triangleTop, width, image.height() - triangleTop);
    const QRect triangle = inkBox(image, below, topGrey);
    // Rows 74 and 75, or the rows that cover them at twice the scale.
    QVERIFY2(triangle.bottom() >= 74 * scale && triangle.bottom() < 76 * scale,
             qPrintable(u"tip on row %1"_qs.arg(triangle.bottom())));
    const QRect tip = inkBox(image, QRect(0, triangle.bottom(), width, 1), topGrey);
    // Measured along pixel borders, like `pointerMiddle`: a tip on columns 32 and 33 gives 32 + 2
    // / 2 = 33.0. A tip of the single column 33 gives 33.5, which is just accepted.
    const qreal tipCentre = tip.left() + tip.width() / 2.0;
    QVERIFY2(qAbs(tipCentre - pointerMiddle * scale) <= 0.5 * scale,
             qPrintable(u"tip at x %1"_qs.arg(tipCentre)));
}

void TestArtwork::windowPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("seeThroughCorners");
    for (int scale : scales) {
        // Sizes are given for the normal picture; the lambda derives the file name and the size
        // for the scale.
        const auto addRow = [scale](const QString& path, QSize size, bool seeThroughCorners) {
            const QString file = atScale(path, scale);
            QTest::newRow(qPrintable(file)) << file << size * scale << seeThroughCorners;
        };
        addRow(u"resources/logo.bmp"_qs, QSize(iconSide, iconSide), false);
        addRow(u"resources/placeholder.png"_qs, QSize(100, 100), false);
        addRow(u"resources/info.png"_qs, QSize(60, 60), true);
    }
}

void TestArtwork::windowPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, seeThroughCorners);
    const QImage image = QImage::fromData(compiledInFile(path));
    QCOMPARE(image.size(), size);
    const QPoint centre(size.width() / 2, size.height() / 2);
    QCOMPARE(qAlpha(image.pixel(centre)), 255);
    // Two opposite corners stand for all four. They must be fully transparent or fully opaque,
    // nothing in between.
    for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), seeThroughCorners ? 0 : 255);
}

// Every other picture drawn at twice the scale, seen at the normal size, is the normal picture
// give or take its edges; and it is drawn anew, not the normal one blown up.
void TestArtwork::doubledPicturesShowTheSameDrawing_data()
{
    // The rows carry the bytes themselves, since the glyphs come from the registry and the other
    // pictures from compiled-in files.
    QTest::addColumn<QByteArray>("normal");
    QTest::addColumn<QByteArray>("doubled");
    for (const QString& name : {u"commencer"_qs, u"commencer2"_qs})
        QTest::newRow(qPrintable(name)) << entryData(name) << entryData(atScale(name, 2));
    for (const QString& file : {u"resources/pointer.png"_qs, u"resources/logo.bmp"_qs,
                                u"resources/placeholder.png"_qs, u"resources/info.png"_qs})
        QTest::newRow(qPrintable(file)) << compiledInFile(file) << compiledInFile(atScale(file, 2));
}

void TestArtwork::doubledPicturesShowTheSameDrawing()
{
    QFETCH(QByteArray, normal);
    QFETCH(QByteArray, doubled);
    // Same file format, down to the BMP's pixel size and the PNG's colour type.
    constexpr int signatureSize = 2; // "BM", or the start of the PNG signature
    QCOMPARE(doubled.left(signatureSize), normal.left(signatureSize));
    if (normal.startsWith("BM")) {
        // Pairs of offset and size, the same places as "bits per pixel" and "compression" in
        // glyphFields().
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
    // Both sides are brought to ARGB32 first, so pictures with and without alpha go through the
    // same sums; an opaque picture counts as alpha 255 throughout.
    const QImage seenAtNormalSize = halved(doubledImage.convertToFormat(QImage::Format_ARGB32));
    const double difference =
        meanDifference(seenAtNormalSize, normalImage.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(difference <= tolerance, qPrintable(u"differs by %1 on average"_qs.arg(difference)));
    const QImage blownUp =
        normalImage.scaled(doubledImage.size()).convertToFormat(doubledImage.format());
    // The enlarged copy is converted to the doubled image's format, so that the comparison is
    // between pixels and not between storage formats.
    QVERIFY2(doubledImage != blownUp, "the normal picture blown up");
}

// The desktop icon's small sizes: a ruler whose long middle tick stands under the pointer's
// tip, on whole pixels, without the logo's lettering.
void TestArtwork::smallIcons_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 24, 32})
        QTest::addRow("%d", side) << side;
}

void TestArtwork::smallIcons()
{
    QFETCH(int, side);
    // These icons are read from disk, below the directory that the build passes in as
    // TIKOMAR_RESOURCES, unlike the compiled-in pictures of the other tests.
    const QString path = u"%1/icons/%2.png"_qs.arg(QStringLiteral(TIKOMAR_RESOURCES)).arg(side);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(side, side));
    // A pixel counts as lettering when all three channels are within 40. The pointer's blue
    // checked further down passes because its red, 0x82, is 91 away from 0x27.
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
    // Ends at `side` when no row is grey throughout, which the range check below rejects. For side
    // 16 the edge must lie on rows 6 to 11.
    int edge = 0;
    while (edge < side && !isEdgeRow(edge))
        ++edge;
    QVERIFY2(edge > side / 3 && edge < side - side / 4, qPrintable(u"edge on row %1"_qs.arg(edge)));
    // Here the name means the first row below the icon's grey edge, found by counting, and hides
    // the ruler's constant 95 inside this function.
    int bodyTop = edge;
    while (bodyTop < side && isEdgeRow(bodyTop))
        ++bodyTop;
    QCOMPARE(icon.pixel(0, side - 1), green);

    // The longest tick is the middle one, on whole pixels either side of the middle line.
    int longest = 0;
    QRect middleTick;
    // Each column is measured on its own, from its first to its last pixel that is not green. A
    // longer one replaces the box, an equally long one widens it, so the tick's full width builds
    // up column by column.
    for (int x = 0; x < side; ++x) {
        const QRect tick = inkBox(icon, QRect(x, bodyTop, 1, side - bodyTop), green);
        if (tick.height() > longest) {
            longest = tick.height();
            middleTick = tick;
        } else if (tick.isValid() && tick.height() == longest) {
            middleTick |= tick;
        }
    }
    // Left and right are inclusive, so a tick centred at side 16 may cover columns 7 and 8: 7 + 8
    // + 1 = 16. The sides are even, so only a tick of even width can pass.
    QCOMPARE(middleTick.left() + middleTick.right() + 1, side);
    QCOMPARE(middleTick.top(), bodyTop);
    QCOMPARE(icon.pixel(middleTick.topLeft()), longLook.face);

    // The pointer above it: symmetric about the middle line, its tip resting on the edge.
    QRect pointerInk;
    // Each row is compared with its own leftmost pixel, so the sky may change from row to row.
    // Rows without ink add a null box, which leaves the result as it is.
    for (int y = 0; y < edge; ++y)
        pointerInk |= inkBox(icon, QRect(0, y, side, 1), icon.pixel(0, y));
    QCOMPARE(pointerInk.left() + pointerInk.right() + 1, side);
    // The last row above the edge must still hold ink, so the tip touches the edge without a gap.
    QCOMPARE(pointerInk.bottom(), edge - 1);
    QVERIFY(pointerInk.width() < side);
    QCOMPARE(icon.pixel(side / 2 - 1, edge / 2), qRgb(0x82, 0x95, 0xEE));
}

// Supplies main(), which runs the slots of the class. The .moc file below it is needed because a
// class with Q_OBJECT is defined in a source file rather than a header.
QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
