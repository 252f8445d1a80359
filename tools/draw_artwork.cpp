// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture Tikomar compiles in: the twenty rulers, the start-button glyphs, the
// application icon and the small window pictures, each as it is and at twice the scale for
// screens of a higher pixel ratio; and the small sizes of the desktop icon.
//   tikomar-artwork OUTDIR   (needs a platform: QT_QPA_PLATFORM=offscreen works headless)

#include "app/resource_registry.h"
#include "core/levels.h"

#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <array>

namespace {

// ---------------------------------------------------------------------------------------------
// Colours and type

constexpr QRgb mix(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

constexpr QRgb paleGrey = qRgb(0xF1, 0xF1, 0xF1); // the rulers' top band and the pointer's ground
constexpr QRgb rulerGreen = qRgb(0xCA, 0xD7, 0x9B);
constexpr QRgb teal = qRgb(0x00, 0x80, 0x80);
constexpr QRgb magenta = qRgb(0xFF, 0x00, 0xFF);

// Outlines are taken at a large size, unhinted, then scaled to the ink box they must fill.
constexpr int outlinePixelSize = 200;

QFont outlineFont(const QString& family, QFont::StyleHint fallback, QFont::Weight weight)
{
    QFont font(family);
    font.setStyleHint(fallback);
    font.setWeight(weight);
    font.setPixelSize(outlinePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont serifFont(QFont::Weight weight = QFont::Normal)
{
    return outlineFont(u"Liberation Serif"_qs, QFont::Serif, weight);
}

QFont sansFont(QFont::Weight weight = QFont::Normal)
{
    return outlineFont(u"Liberation Sans"_qs, QFont::SansSerif, weight);
}

QPainterPath outlineOf(const QString& text, const QFont& font)
{
    QPainterPath outline;
    outline.addText(QPointF(), font, text);
    return outline;
}

// The outline of `text`, scaled and moved so that its ink fills `box` exactly.
QPainterPath textInBox(const QString& text, const QFont& font, const QRectF& box)
{
    const QPainterPath outline = outlineOf(text, font);
    const QRectF ink = outline.boundingRect();
    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width() / ink.width(), box.height() / ink.height());
    toBox.translate(-ink.left(), -ink.top());
    return toBox.map(outline);
}

// The outline of `text` at its natural proportions, its ink `inkHeight` tall from `topLeft`.
QPainterPath textAt(const QString& text, const QFont& font, QPointF topLeft, qreal inkHeight)
{
    const QRectF ink = outlineOf(text, font).boundingRect();
    const QSizeF size(ink.width() * inkHeight / ink.height(), inkHeight);
    return textInBox(text, font, QRectF(topLeft, size));
}

// Every picture is drawn in the coordinates of its normal size; at a scale of 2 the same
// drawing lands on twice as many pixels, so the sharper picture matches figure for figure.
QImage canvas(QSize size, int scale, QImage::Format format)
{
    QImage image(size * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Rulers: 720 x 270, a grey band above the ruler's edge, a green body below with one tick slot
// every 48 pixels. The pointer's tip is placed on the slot centres, so those are exact.

namespace ruler {

constexpr QSize size(720, 270);

struct Band {
    int top;
    QRgb colour;
};
constexpr QRgb edgeGrey = qRgb(0x92, 0x92, 0x92);
constexpr int edgeTop = 89;
constexpr int edgeRows = 4;
constexpr int shadowTop = edgeTop + edgeRows;
constexpr int bodyTop = shadowTop + 2;
// Each band runs down to the next one's top row.
constexpr std::array bands{
    Band{0, paleGrey},
    Band{edgeTop - 1, mix(paleGrey, edgeGrey)}, // softens the edge's upper side
    Band{edgeTop, edgeGrey},
    Band{shadowTop, qRgb(0xA6, 0xAF, 0x88)}, // the edge's shadow on the green, darker row first
    Band{shadowTop + 1, qRgb(0xC4, 0xD3, 0x8A)},
    Band{bodyTop, rulerGreen},
};

constexpr int slotCount = levels::lastOffset + 1;
constexpr int firstSlotCentre = 25;
constexpr int slotPitch = 48;

constexpr int slotCentre(int slot)
{
    return firstSlotCentre + slotPitch * slot;
}

// Ticks hang from the edge: a face centred on the slot, then a darker edge on its right.
struct TickStyle {
    int rows;
    int faceWidth;
    QRgb face;
    std::array<QRgb, 2> edge;
};
constexpr TickStyle shortTick{
    48, 5, qRgb(0xF1, 0x54, 0xBF), {qRgb(0x9E, 0x37, 0x7D), qRgb(0x9E, 0x37, 0x7D)}};
constexpr TickStyle longTick{
    80, 8, qRgb(0xFF, 0x41, 0x93), {qRgb(0xDF, 0x39, 0x81), qRgb(0xD7, 0x37, 0x7C)}};

// Every ruler puts the multiples of five on the same slots, 2, 7 and 12, so that changing
// ruler never moves a long tick; the first ruler leaves its slots below 1 empty.
constexpr int labelEvery = 5;
constexpr int firstLongSlot = 2;

constexpr int slotZeroNumber(int start)
{
    return start - (start + firstLongSlot) % labelEvery;
}

// Labels are set by the left edge of their ink, one edge per long slot.
constexpr std::array labelLeftEdges{98, 337, 574};
constexpr int labelTop = 193;
constexpr int labelInkHeight = 38;
constexpr QRgb labelColour = qRgb(0x3D, 0x74, 0x28);

void drawBands(QPainter& painter)
{
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int bottom = i + 1 < bands.size() ? bands[i + 1].top : size.height();
        painter.fillRect(QRect(0, bands[i].top, size.width(), bottom - bands[i].top),
                         QColor(bands[i].colour));
    }
}

void drawTick(QPainter& painter, int slot, const TickStyle& style)
{
    const int faceLeft = slotCentre(slot) - style.faceWidth / 2;
    painter.fillRect(QRect(faceLeft, bodyTop, style.faceWidth, style.rows), QColor(style.face));
    int column = faceLeft + style.faceWidth;
    for (QRgb edge : style.edge)
        painter.fillRect(QRect(column++, bodyTop, 1, style.rows), QColor(edge));
}

void drawLabel(QPainter& painter, int number, int slot)
{
    const int left = labelLeftEdges[(slot - firstLongSlot) / labelEvery];
    painter.fillPath(
        textAt(QString::number(number), serifFont(), QPointF(left, labelTop), labelInkHeight),
        QColor(labelColour));
}

QImage draw(int start, int scale)
{
    QImage image = canvas(size, scale, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Aliased: every pixel is one of the ruler's flat colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawBands(painter);
    for (int slot = 0; slot < slotCount; ++slot) {
        const int number = slotZeroNumber(start) + slot;
        if (number < 1)
            continue;
        const bool isLong = number % labelEvery == 0;
        drawTick(painter, slot, isLong ? longTick : shortTick);
        if (isLong)
            drawLabel(painter, number, slot);
    }
    return image;
}

} // namespace ruler

// ---------------------------------------------------------------------------------------------
// Start-button glyphs: the word "Commencer" on a horizontal gradient. Both glyphs put the word
// at the same place, so that swapping them on hover never moves it.

namespace glyph {

constexpr QSize size(200, 100);
constexpr QPoint shadowOffset(2, 2);
constexpr QRectF wordAndShadow(QPointF(15, 34), QPointF(181, 56)); // x 15 to 180, y 34 to 55
constexpr QRectF wordBox = wordAndShadow.adjusted(0, 0, -shadowOffset.x(), -shadowOffset.y());

struct Style {
    QRgb text;
    QRgb shadow;
    QRgb leftGround;
    QRgb rightGround;
};
constexpr Style normal{qRgb(0x21, 0x2C, 0x2E), qRgb(0x77, 0x7A, 0x7B), qRgb(0xB8, 0xF3, 0xFF),
                       qRgb(0xC5, 0xFF, 0xAB)};
constexpr Style hovered{qRgb(0x72, 0x7A, 0x3D), qRgb(0xA8, 0xAB, 0x6E), qRgb(0xD1, 0xF7, 0xC1),
                        qRgb(0xDA, 0xFF, 0x8C)};

QImage draw(const Style& style, int scale)
{
    QImage image = canvas(size, scale, QImage::Format_RGB32);
    QPainter painter(&image);
    // The gradient's ends sit on the centres of the first and last columns.
    const qreal halfPixel = 0.5 / scale;
    QLinearGradient ground(halfPixel, 0, size.width() - halfPixel, 0);
    ground.setColorAt(0, QColor(style.leftGround));
    ground.setColorAt(1, QColor(style.rightGround));
    painter.fillRect(QRect(QPoint(), size), ground);
    // Aliased, so that both glyphs cover exactly the same pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPainterPath word = textInBox(u"Commencer"_qs, serifFont(QFont::Bold), wordBox);
    painter.fillPath(word.translated(shadowOffset), QColor(style.shadow));
    painter.fillPath(word, QColor(style.text));
    return image;
}

} // namespace glyph

// ---------------------------------------------------------------------------------------------
// The pointer shown above the ruler: a bar, then a triangle whose tip marks the number to read.

namespace pointer {

constexpr QSize size(66, 78);
constexpr QRgb barGrey = qRgb(0x59, 0x59, 0x59);
constexpr int barTop = 3;
constexpr int triangleTop = 6;
constexpr qreal middle = size.width() / 2.0;
constexpr qreal tipY = 76; // its last inked rows are 74 and 75
constexpr QRgb leftBlue = qRgb(0x82, 0x95, 0xEE);
constexpr QRgb rightBlueInner = qRgb(0xC3, 0xCF, 0xFB);
constexpr QRgb rightBlueOuter = qRgb(0xD1, 0xDC, 0xFE);

// A pink capsule down the middle, its round end in the narrowing tip.
constexpr QRgb capsulePink = qRgb(0xFF, 0x52, 0x87);
constexpr QRgb capsuleShadow = qRgb(0x5A, 0x1E, 0x3C);
constexpr qreal capsuleTop = 36;
constexpr qreal capsuleBottom = 66;
constexpr qreal capsuleRadius = 4;
constexpr QPointF shadowOffset(-1.5, -1.5); // light comes from the lower right

QPainterPath capsule()
{
    const QRectF roundEnd(middle - capsuleRadius, capsuleBottom - 2 * capsuleRadius,
                          2 * capsuleRadius, 2 * capsuleRadius);
    QPainterPath path;
    path.moveTo(roundEnd.left(), capsuleTop);
    path.lineTo(roundEnd.right(), capsuleTop);
    path.lineTo(roundEnd.right(), roundEnd.center().y());
    path.arcTo(roundEnd, 0, -180);
    path.closeSubpath();
    return path;
}

// Paints the pointer in its own 66 x 78 coordinates over whatever ground is there.
void paint(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, barTop, size.width(), triangleTop - barTop), QColor(barGrey));

    const QPointF tip(middle, tipY);
    const QPolygonF leftHalf{{{0, triangleTop}, {middle, triangleTop}, tip}};
    const QPolygonF rightHalf{{{middle, triangleTop}, {qreal(size.width()), triangleTop}, tip}};
    QPainterPath left;
    left.addPolygon(leftHalf);
    painter.fillPath(left, QColor(leftBlue));
    QLinearGradient rightShade(middle, 0, size.width(), 0);
    rightShade.setColorAt(0, QColor(rightBlueInner));
    rightShade.setColorAt(1, QColor(rightBlueOuter));
    QPainterPath right;
    right.addPolygon(rightHalf);
    painter.fillPath(right, rightShade);

    const QPainterPath body = capsule();
    painter.fillPath(body.translated(shadowOffset), QColor(capsuleShadow));
    painter.fillPath(body, QColor(capsulePink));
    painter.restore();
}

QImage draw(int scale)
{
    QImage image = canvas(size, scale, QImage::Format_RGB32);
    image.fill(paleGrey);
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace pointer

// ---------------------------------------------------------------------------------------------
// Tikomar's logo, for the icon and the window: a ruler piece read through the pointer.

namespace logo {

constexpr QSize size(126, 126);
constexpr QRgb skyTop = qRgb(0xFF, 0xF4, 0xB8);
constexpr QRgb skyBottom = qRgb(0xFF, 0xC8, 0x57);
constexpr QRgb wordBlue = qRgb(0x27, 0x45, 0xC8);
constexpr QRgb wordLight = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRectF wordBox(9, 5, 108, 22);
constexpr QPointF wordLightOffset(1, 1);

// A piece of the "3p" ruler, five slots around its long tick of 5 and down to the label,
// shrunk onto the lower half.
constexpr int pieceStart = 3;
constexpr int pieceMiddleSlot = 2;
constexpr int pieceSlots = 5;
constexpr int pieceMargin = 4;
constexpr QRect piece(QPoint(ruler::slotCentre(pieceMiddleSlot) - pieceSlots * ruler::slotPitch / 2,
                             ruler::edgeTop - pieceMargin),
                      QPoint(ruler::slotCentre(pieceMiddleSlot) +
                                 pieceSlots * ruler::slotPitch / 2 - 1,
                             ruler::labelTop + ruler::labelInkHeight + pieceMargin - 1));
constexpr qreal pieceScale = 0.48;
constexpr QRectF pieceBox((size.width() - piece.width() * pieceScale) / 2, 52,
                          piece.width() * pieceScale, piece.height() * pieceScale);
constexpr qreal pointerScale = 0.3;

QImage draw(int scale)
{
    QImage image = canvas(size, scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(skyTop));
    sky.setColorAt(1, QColor(skyBottom));
    painter.fillRect(QRect(QPoint(), size), sky);

    // The piece is cut from the ruler drawn at the same scale, in that ruler's pixels.
    painter.drawImage(pieceBox, ruler::draw(pieceStart, scale),
                      QRect(piece.topLeft() * scale, piece.size() * scale));

    // The pointer's tip rests on the ruler's edge, over the long tick of 5.
    const qreal tickX =
        pieceBox.left() + (ruler::slotCentre(pieceMiddleSlot) - piece.left()) * pieceScale;
    const qreal edgeY = pieceBox.top() + (ruler::edgeTop - piece.top()) * pieceScale;
    painter.save();
    painter.translate(tickX - pointer::middle * pointerScale, edgeY - pointer::tipY * pointerScale);
    painter.scale(pointerScale, pointerScale);
    pointer::paint(painter);
    painter.restore();

    const QPainterPath word = textInBox(u"Tikomar"_qs, sansFont(QFont::Bold), wordBox);
    painter.fillPath(word.translated(wordLightOffset), QColor(wordLight));
    painter.fillPath(word, QColor(wordBlue));
    return image;
}

} // namespace logo

// ---------------------------------------------------------------------------------------------
// The desktop icon at the sizes where the logo's lettering would blur: only a ruler and the
// pointer resting on its long tick, every stroke on whole pixels.

namespace smallIcon {

constexpr std::array sides{16, 24, 32};

// Proportions in sixteenths of the side, so that the three sizes are one drawing.
constexpr int edgeTop = 9;
constexpr int longTickRows = 5;
constexpr int shortTickRows = 3;
constexpr int tickPitch = 4;
constexpr int pointerHalfWidth = 4;
constexpr int tickReach = 2; // ticks on each side of the middle one, the outer ones cut in half

int sixteenths(int side, int count)
{
    return side * count / 16;
}

QImage draw(int side)
{
    // The thinnest stroke: one pixel, two from 32 pixels on.
    const int stroke = std::max(1, sixteenths(side, 1));
    const int middle = side / 2;
    const int edge = sixteenths(side, edgeTop);
    const int body = edge + stroke;

    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, side);
    sky.setColorAt(0, QColor(logo::skyTop));
    sky.setColorAt(1, QColor(logo::skyBottom));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, edge, side, stroke), QColor(ruler::edgeGrey));
    painter.fillRect(QRect(0, body, side, side - body), QColor(rulerGreen));
    // Every tick is centred on its line, so the pointer's tip stands exactly over the middle one.
    for (int step = -tickReach; step <= tickReach; ++step) {
        const bool isLong = step == 0;
        const ruler::TickStyle& style = isLong ? ruler::longTick : ruler::shortTick;
        const int rows = sixteenths(side, isLong ? longTickRows : shortTickRows);
        const int centre = middle + step * sixteenths(side, tickPitch);
        painter.fillRect(QRect(centre - stroke, body, 2 * stroke, rows), QColor(style.face));
    }

    const int halfWidth = sixteenths(side, pointerHalfWidth);
    const int barTop = stroke;
    const int triangleTop = barTop + stroke;
    painter.fillRect(QRect(middle - halfWidth, barTop, 2 * halfWidth, stroke),
                     QColor(pointer::barGrey));
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(middle, edge);
    QPainterPath left;
    left.addPolygon(QPolygonF{{{qreal(middle - halfWidth), qreal(triangleTop)},
                               {qreal(middle), qreal(triangleTop)},
                               tip}});
    painter.fillPath(left, QColor(pointer::leftBlue));
    QPainterPath right;
    right.addPolygon(QPolygonF{{{qreal(middle), qreal(triangleTop)},
                                {qreal(middle + halfWidth), qreal(triangleTop)},
                                tip}});
    painter.fillPath(right, QColor(pointer::rightBlueInner));
    return image;
}

} // namespace smallIcon

// ---------------------------------------------------------------------------------------------
// The window's placeholder picture and its information sign.

QImage drawPlaceholder(int scale)
{
    constexpr QSize size(100, 100);
    constexpr qreal lineWidth = 2;
    constexpr qreal ballRadius = 14;
    QImage image = canvas(size, scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame =
        QRectF(QPointF(), size)
            .adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    painter.setPen(QPen(QColor(teal), lineWidth));
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(magenta));
    painter.drawEllipse(frame.center(), ballRadius, ballRadius);
    return image;
}

QImage drawInfo(int scale)
{
    constexpr QSize size(60, 60);
    constexpr qreal ballRadius = 28;
    constexpr QRectF letterBox(23, 10, 14, 40);
    QImage image = canvas(size, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(magenta));
    painter.drawEllipse(QRectF(QPointF(), size).center(), ballRadius, ballRadius);
    painter.fillPath(textInBox(u"i"_qs, serifFont(QFont::Bold), letterBox), QColor(teal));
    return image;
}

// ---------------------------------------------------------------------------------------------
// File formats, written byte by byte so that every header field is the one Tikomar ships.

// PNG: sRGB-like gamma and 8 significant bits per channel are stated in gAMA and sBIT, which
// Qt's own writer leaves out.
constexpr quint32 pngGamma = 45455; // 0.45455, times 100000
constexpr quint8 pngBitDepth = 8;
constexpr quint8 pngColourRgb = 2;
constexpr quint8 pngColourRgba = 6;
constexpr int qCompressLengthPrefix = 4; // qCompress puts the length before a zlib stream
constexpr int bestCompression = 9;

constexpr std::array<quint32, 256> crcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < table.size(); ++n) {
        quint32 c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = crcTable[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void writePngChunk(QDataStream& out, const char (&type)[5], const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    out << quint32(data.size());
    out.writeRawData(typeAndData.constData(), typeAndData.size());
    out << crc32(typeAndData);
}

QByteArray pngBytes(const QImage& image)
{
    const bool withAlpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = withAlpha ? 4 : 3;

    QByteArray header;
    QDataStream headerOut(&header, QIODevice::WriteOnly);
    headerOut << quint32(pixels.width()) << quint32(pixels.height()) << pngBitDepth
              << (withAlpha ? pngColourRgba : pngColourRgb) << quint8(0) // deflate
              << quint8(0)                                               // adaptive filtering
              << quint8(0);                                              // not interlaced
    QByteArray gamma;
    QDataStream(&gamma, QIODevice::WriteOnly) << pngGamma;

    QByteArray scanlines;
    for (int y = 0; y < pixels.height(); ++y) {
        scanlines += '\0'; // filter type None
        scanlines += QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                                             pixels.width() * channels);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    out.writeRawData(signature.constData(), signature.size());
    writePngChunk(out, "IHDR", header);
    writePngChunk(out, "gAMA", gamma);
    writePngChunk(out, "sBIT", QByteArray(channels, char(pngBitDepth)));
    writePngChunk(out, "IDAT", qCompress(scanlines, bestCompression).mid(qCompressLengthPrefix));
    writePngChunk(out, "IEND", {});
    return bytes;
}

// BMP and ICO share Windows' BITMAPINFOHEADER and its bottom-up, BGR(A) rows.
constexpr quint32 fileHeaderSize = 14;
constexpr quint32 infoHeaderSize = 40;
constexpr qint32 bmpPixelsPerMetre = 2835; // 72 dpi

int rowBytes(int width, int bytesPerPixel)
{
    return (width * bytesPerPixel + 3) / 4 * 4;
}

void writeInfoHeader(QDataStream& out, int width, int height, quint16 bitCount, quint32 imageSize,
                     qint32 pixelsPerMetre)
{
    out << infoHeaderSize << qint32(width) << qint32(height) << quint16(1) // one plane
        << bitCount << quint32(0)                                          // uncompressed
        << imageSize << pixelsPerMetre << pixelsPerMetre << quint32(0)     // no colour table
        << quint32(0);                                                     // all colours matter
}

void writeRowsBottomUp(QDataStream& out, const QImage& image, int bytesPerPixel)
{
    const QByteArray padding(rowBytes(image.width(), bytesPerPixel) - image.width() * bytesPerPixel,
                             '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel));
            if (bytesPerPixel == 4)
                out << quint8(qAlpha(pixel));
        }
        out.writeRawData(padding.constData(), padding.size());
    }
}

QByteArray bmpBytes(const QImage& image)
{
    constexpr int bytesPerPixel = 3;
    const quint32 imageSize = rowBytes(image.width(), bytesPerPixel) * image.height();
    const quint32 pixelOffset = fileHeaderSize + infoHeaderSize;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(pixelOffset + imageSize) << quint16(0) << quint16(0) << pixelOffset;
    // A picture drawn at twice the scale states twice the density: the same size on paper.
    writeInfoHeader(out, image.width(), image.height(), 8 * bytesPerPixel, imageSize,
                    qRound(bmpPixelsPerMetre * image.devicePixelRatio()));
    writeRowsBottomUp(out, image, bytesPerPixel);
    return bytes;
}

// One 32-bit image; its alpha makes the AND mask unused, so the mask is all zero.
QByteArray icoBytes(const QImage& image)
{
    constexpr int bytesPerPixel = 4;
    constexpr quint32 iconDirSize = 6;
    constexpr quint32 dirEntrySize = 16;
    constexpr quint16 iconType = 1;
    const int maskRowBytes = rowBytes((image.width() + 7) / 8, 1);
    const quint32 colourBytes = rowBytes(image.width(), bytesPerPixel) * image.height();
    const quint32 maskBytes = maskRowBytes * image.height();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << iconType << quint16(1);                        // one image
    out << quint8(image.width()) << quint8(image.height()) << quint8(0) // no palette
        << quint8(0) << quint16(1) << quint16(8 * bytesPerPixel)
        << quint32(infoHeaderSize + colourBytes + maskBytes) << quint32(iconDirSize + dirEntrySize);
    // An icon's header counts the colour rows and the mask rows in its height.
    writeInfoHeader(out, image.width(), 2 * image.height(), 8 * bytesPerPixel,
                    colourBytes + maskBytes, 0);
    writeRowsBottomUp(out, image, bytesPerPixel);
    const QByteArray mask(maskBytes, '\0');
    out.writeRawData(mask.constData(), mask.size());
    return bytes;
}

// ---------------------------------------------------------------------------------------------

class Output {
public:
    explicit Output(const QString& directory) : dir(directory) {}

    void write(const QString& name, const QByteArray& bytes)
    {
        QSaveFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            QTextStream(stderr) << file.fileName() << ": " << file.errorString() << '\n';
            failed = true;
        }
    }

    bool ok() const { return !failed; }

private:
    QDir dir;
    bool failed = false;
};

// Each picture as it is, then at twice the scale for screens of pixel ratio 2.
constexpr std::array scales{1, 2};

// "rulers/1p.png" at scale 2 is "rulers/1p@2x.png", where Tikomar looks for it.
QString atScale(const QString& file, int scale)
{
    return scale == 1 ? file : registry::doubledName(file);
}

void warnIfFontMissing(const QFont& font)
{
    const QFontInfo used(font);
    if (used.family() != font.family())
        QTextStream(stderr) << font.family() << " is not installed; drawing with " << used.family()
                            << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: tikomar-artwork OUTDIR\n";
        return 2;
    }
    const QString rulerDir = u"rulers"_qs;
    const QString iconDir = u"icons"_qs;
    for (const QString& dir : {rulerDir, iconDir}) {
        if (!QDir(arguments[1]).mkpath(dir)) {
            QTextStream(stderr) << "cannot create " << arguments[1] << '/' << dir << '\n';
            return 1;
        }
    }
    warnIfFontMissing(serifFont());
    warnIfFontMissing(sansFont());

    Output output(arguments[1]);
    for (int scale : scales) {
        for (int start : levels::rulerStarts)
            output.write(atScale(u"%1/%2.png"_qs.arg(rulerDir, levels::pictureName(start)), scale),
                         pngBytes(ruler::draw(start, scale)));
        output.write(atScale(u"commencer.bmp"_qs, scale),
                     bmpBytes(glyph::draw(glyph::normal, scale)));
        output.write(atScale(u"commencer2.bmp"_qs, scale),
                     bmpBytes(glyph::draw(glyph::hovered, scale)));
        const QImage logoImage = logo::draw(scale);
        if (scale == 1)
            output.write(u"mainicon.ico"_qs, icoBytes(logoImage));
        output.write(atScale(u"logo.bmp"_qs, scale), bmpBytes(logoImage));
        output.write(atScale(u"pointer.png"_qs, scale), pngBytes(pointer::draw(scale)));
        output.write(atScale(u"placeholder.png"_qs, scale), pngBytes(drawPlaceholder(scale)));
        output.write(atScale(u"info.png"_qs, scale), pngBytes(drawInfo(scale)));
    }
    for (int side : smallIcon::sides)
        output.write(u"%1/%2.png"_qs.arg(iconDir).arg(side), pngBytes(smallIcon::draw(side)));
    return output.ok() ? 0 : 1;
}
