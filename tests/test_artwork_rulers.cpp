// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ruler pictures, measured against the figures the window relies on: their PNG files, the
// bands, the ticks, the labels, and the rulers drawn at twice the scale against the normal ones.

#include "core/rules/levels.h"
#include "core/rules/ruler_slots.h"
#include "tests/artwork_measures.h"

#include <QTest>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

int brightness(QRgb colour)
{
    return qRed(colour) + qGreen(colour) + qBlue(colour);
}

constexpr QSize rulerSize(720, 270);
constexpr int blendRow = 88;

// The bands above the ruler's body; the green body itself is checked around the ticks and
// the labels drawn on it.
struct Band {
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
constexpr int bodyTop = 95;

constexpr int slotCount = 15;
using rulerslots::slotCentre;
using rulerslots::slotPitch;
constexpr int centreTolerance = 5; // how far the pointer's tip may land from a tick

enum class Tick { None, Short, Long };

constexpr int edgeWidth = 2;
constexpr int measureRow = 120; // inside short and long ticks alike

// Ruler "1p" leaves slots 0 to 2 blank and carries 1 to 12 on the others; every other ruler
// carries its start number on slot 0.
int numberOn(int start, int slot)
{
    return start == 1 ? slot - 2 : start + slot;
}

Tick tickOn(int start, int slot)
{
    const int number = numberOn(start, slot);
    if (number < 1)
        return Tick::None;
    return number % 5 == 0 ? Tick::Long : Tick::Short;
}

constexpr std::array longSlots{2, 7, 12};
constexpr int labelTop = 193;
constexpr int labelBottom = 230;
constexpr QRgb labelColour = qRgb(0x3D, 0x74, 0x28);
constexpr int labelEdgeTolerance = 2;

// The middle of the ink of the tick on `slot`, face and edge, on a ruler drawn at `scale`: half
// way between the left edge of its first column and the right edge of its last.
qreal tickMiddle(const QImage& ruler, int slot, int scale = 1)
{
    const int y = measureRow * scale;
    int left = slotCentre(slot) * scale;
    while (left > 0 && ruler.pixel(left - 1, y) != green)
        --left;
    int right = slotCentre(slot) * scale;
    while (right + 1 < ruler.width() && ruler.pixel(right + 1, y) != green)
        ++right;
    return (left + right + 1) / 2.0;
}

qreal middleOf(const QRect& ink)
{
    return (ink.left() + ink.right() + 1) / 2.0;
}

// Everything below the long ticks.
constexpr QRect labelArea(QPoint(0, longLook.bottom + 1),
                          QPoint(rulerSize.width() - 1, rulerSize.height() - 1));

// The bounding box of the ink below the ticks, per long slot: ink belongs to the label of the
// nearest long slot. A ruler drawn at `scale` has its figures that many times further out.
std::array<QRect, longSlots.size()> labelInk(const QImage& ruler, int scale = 1)
{
    std::array<QRect, longSlots.size()> labels;
    const QRect area(labelArea.topLeft() * scale, labelArea.size() * scale);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ruler.pixel(x, y) == green)
                continue;
            const auto distance = [x, scale](int slot) {
                return qAbs(x - slotCentre(slot) * scale);
            };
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
    return QImage::fromData(compiledInFile(atScale(pictures::ruler(start), scale)));
}

void addRulerRows()
{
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

} // namespace

class TestArtworkRulers : public QObject {
    Q_OBJECT

private slots:
    void rulerFile_data() { addRulerRowsAtEveryScale(); }
    void rulerFile();
    void rulerBands_data() { addRulerRows(); }
    void rulerBands();
    void rulerTicks_data() { addRulerRows(); }
    void rulerTicks();
    void rulerLabels_data() { addRulerRows(); }
    void rulerLabels();
    void labelsFollowTheirNumbers();
    void doubledRulerKeepsEveryFigure_data() { addRulerRows(); }
    void doubledRulerKeepsEveryFigure();
};

void TestArtworkRulers::rulerFile()
{
    QFETCH(int, start);
    QFETCH(int, scale);
    const QList<PngChunk> chunks =
        pngChunks(compiledInFile(atScale(pictures::ruler(start), scale)));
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
        QVERIFY2(chunk.crcMatches, chunk.type.constData());
        pixelsSeen = pixelsSeen || chunk.type == "IDAT";
        // Colour information only counts before the pixel data.
        if (chunk.type == "gAMA" && !pixelsSeen)
            gamma = chunk.data;
        if (chunk.type == "sBIT" && !pixelsSeen)
            significantBits = chunk.data;
    }
    QCOMPARE(gamma, QByteArray("\0\0\xB1\x8F", 4)); // 45455, that is 0.45455
    QCOMPARE(significantBits, QByteArray(4, 8));

    const QImage image = rulerImage(start, scale);
    QCOMPARE(image.size(), rulerSize * scale);
    QVERIFY(image.hasAlphaChannel());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                QFAIL(qPrintable(u"not opaque at "_s + describe({x, y}, image.pixel(x, y))));
        }
    }
}

void TestArtworkRulers::rulerBands()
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
    const QRgb blend = image.pixel(0, blendRow);
    const QString unevenBlend =
        firstPixelNot(image, QRect(0, blendRow, rulerSize.width(), 1), blend);
    QVERIFY2(unevenBlend.isEmpty(), qPrintable(unevenBlend));
    QVERIFY2(blend != topGrey && blend != edgeGrey && between(blend, topGrey, edgeGrey),
             qPrintable(describe(blend)));
}

void TestArtworkRulers::rulerTicks()
{
    QFETCH(int, start);
    const QImage image = rulerImage(start);
    QCOMPARE(image.size(), rulerSize);
    QList<QRect> ticks;
    for (int slot = 0; slot < slotCount; ++slot) {
        const Tick expected = tickOn(start, slot);
        if (expected == Tick::None)
            continue;
        const QString where = u"slot %1: "_s.arg(slot);
        const TickLook& look = expected == Tick::Long ? longLook : shortLook;
        int faceLeft = -1;
        int faceRight = -1;
        for (int x = qMax(0, slotCentre(slot) - slotPitch / 2);
             x < qMin(rulerSize.width(), slotCentre(slot) + slotPitch / 2); ++x) {
            if (image.pixel(x, measureRow) == look.face) {
                faceLeft = faceLeft < 0 ? x : faceLeft;
                faceRight = x;
            }
        }
        QVERIFY2(faceLeft >= 0, qPrintable(where + u"no tick of "_s + describe(look.face)));
        const qreal centre = (faceLeft + faceRight) / 2.0;
        QVERIFY2(qAbs(centre - slotCentre(slot)) <= centreTolerance,
                 qPrintable(where + u"tick centred at %1"_s.arg(centre)));
        QVERIFY2(qAbs(faceRight - faceLeft + 1 - look.faceWidth) <= 1,
                 qPrintable(where + u"face %1 pixels wide"_s.arg(faceRight - faceLeft + 1)));

        const QRect face(QPoint(faceLeft, bodyTop), QPoint(faceRight, look.bottom));
        const QString notFace = firstPixelNot(image, face, look.face);
        QVERIFY2(notFace.isEmpty(), qPrintable(where + notFace));
        const QRect edge(QPoint(faceRight + 1, bodyTop),
                         QPoint(faceRight + edgeWidth, look.bottom));
        for (int y = edge.top(); y <= edge.bottom(); ++y) {
            for (int x = edge.left(); x <= edge.right(); ++x) {
                const QRgb shade = image.pixel(x, y);
                if (brightness(shade) >= brightness(look.face))
                    QFAIL(qPrintable(where + u"edge "_s + describe({x, y}, shade)));
            }
        }
        ticks.append(face | edge);
    }
    // Everything else down to the labels is the ruler's green: no tick on an empty slot, no
    // tick longer than its kind, no stray mark.
    for (int y = bodyTop; y < labelTop; ++y) {
        for (int x = 0; x < rulerSize.width(); ++x) {
            const bool onTick = std::any_of(ticks.cbegin(), ticks.cend(),
                                            [&](const QRect& tick) { return tick.contains(x, y); });
            if (!onTick && image.pixel(x, y) != green)
                QFAIL(qPrintable(u"stray "_s + describe({x, y}, image.pixel(x, y))));
        }
    }
}

void TestArtworkRulers::rulerLabels()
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
        const QString where = u"label under slot %1: "_s.arg(longSlots[i]);
        if (tickOn(start, longSlots[i]) != Tick::Long) {
            QVERIFY2(ink.isNull(), qPrintable(where + u"ink where no long tick is"_s));
            continue;
        }
        QVERIFY2(!ink.isNull(), qPrintable(where + u"missing"_s));
        // Centred under its tick, to the pixel, whatever its digits.
        const qreal tick = tickMiddle(image, longSlots[i]);
        QVERIFY2(
            qAbs(middleOf(ink) - tick) <= 1,
            qPrintable(
                where +
                u"x %1 to %2 under a tick at %3"_s.arg(ink.left()).arg(ink.right()).arg(tick)));
        QCOMPARE(ink.top(), labelTop);
        QCOMPARE(ink.bottom(), labelBottom);
    }
}

// Labels of the same number look the same on every ruler, different numbers look different,
// and a number with more digits is wider: a label drawn with the wrong number shows up.
void TestArtworkRulers::labelsFollowTheirNumbers()
{
    std::map<int, QImage> looks;
    for (int start : levels::rulerStarts) {
        const QImage image = rulerImage(start);
        QCOMPARE(image.size(), rulerSize);
        const auto labels = labelInk(image);
        for (std::size_t i = 0; i < longSlots.size(); ++i) {
            const int number = numberOn(start, longSlots[i]);
            if (number < 1)
                continue;
            QVERIFY2(!labels[i].isNull(), qPrintable(u"no %1"_s.arg(number)));
            const QImage look = image.copy(labels[i]);
            const auto [seen, isNew] = looks.emplace(number, look);
            QVERIFY2(isNew || seen->second == look,
                     qPrintable(u"%1 on %2 differs"_s.arg(number).arg(levels::pictureName(start))));
        }
    }
    for (auto a = looks.cbegin(); a != looks.cend(); ++a) {
        for (auto b = std::next(a); b != looks.cend(); ++b) {
            const QString pair = u"%1 and %2"_s.arg(a->first).arg(b->first);
            QVERIFY2(a->second != b->second, qPrintable(pair + u" look alike"_s));
            if (QString::number(a->first).size() < QString::number(b->first).size())
                QVERIFY2(a->second.width() < b->second.width(), qPrintable(pair + u" widths"_s));
        }
    }
}

// The ruler drawn at twice the scale is the normal one figure for figure: bands and ticks are
// its pixels doubled, the labels are set again on twice the pixels, at the doubled places.
void TestArtworkRulers::doubledRulerKeepsEveryFigure()
{
    QFETCH(int, start);
    const QImage normal = rulerImage(start);
    const QImage doubled = rulerImage(start, 2);
    QCOMPARE(normal.size(), rulerSize);
    QCOMPARE(doubled.size(), rulerSize * 2);
    for (int y = 0; y < 2 * labelArea.top(); ++y) {
        for (int x = 0; x < doubled.width(); ++x) {
            const QRgb expected = normal.pixel(x / 2, y / 2);
            if (doubled.pixel(x, y) != expected)
                QFAIL(qPrintable(describe({x, y}, doubled.pixel(x, y)) + u", not "_s +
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
        const QString where = u"label under slot %1: "_s.arg(longSlots[i]);
        QCOMPARE(doubledInk.isNull(), ink.isNull());
        if (ink.isNull())
            continue;
        // The normal label's pixels cover twice their coordinates and the next ones.
        const QRect expected(ink.topLeft() * 2, ink.size() * 2);
        const auto close = [](int a, int b) { return qAbs(a - b) <= 2 * labelEdgeTolerance; };
        QVERIFY2(close(doubledInk.left(), expected.left()) &&
                     close(doubledInk.right(), expected.right()) &&
                     close(doubledInk.top(), expected.top()) &&
                     close(doubledInk.bottom(), expected.bottom()),
                 qPrintable(where + u"x %1-%2, y %3-%4"_s.arg(doubledInk.left())
                                        .arg(doubledInk.right())
                                        .arg(doubledInk.top())
                                        .arg(doubledInk.bottom())));
        const qreal tick = tickMiddle(doubled, longSlots[i], 2);
        QVERIFY2(
            qAbs(middleOf(doubledInk) - tick) <= 2,
            qPrintable(where +
                       u"centred on %1 under a tick at %2"_s.arg(middleOf(doubledInk)).arg(tick)));
        // Set again, not the normal label's pixels blown up.
        const QImage blownUp = normal.copy(ink).scaled(expected.size());
        QVERIFY2(doubled.copy(expected) != blownUp, qPrintable(where + u"blown up"_s));
    }
}

QTEST_MAIN(TestArtworkRulers)
#include "test_artwork_rulers.moc"
