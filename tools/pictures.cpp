// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the window's pictures besides the rulers, each in the coordinates of its normal size.

#include "pictures.h"

#include "drawing.h"
#include "ruler.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace artwork {

// ---------------------------------------------------------------------------------------------
// Start-button glyphs: the word "Commencer" on a horizontal gradient. Both glyphs put the word
// at the same place, so that swapping them on hover never moves it.

namespace glyph {

constexpr QSize size(200, 100);
constexpr QPoint shadowOffset(2, 2);
constexpr QRectF wordAndShadow(QPointF(15, 34), QPointF(181, 56)); // x 15 to 180, y 34 to 55
constexpr QRectF wordBox = wordAndShadow.adjusted(0, 0, -shadowOffset.x(), -shadowOffset.y());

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
    const QPainterPath word = textInBox(u"Commencer"_s, serifFont(QFont::Bold), wordBox);
    painter.fillPath(word.translated(shadowOffset), QColor(style.shadow));
    painter.fillPath(word, QColor(style.text));
    return image;
}

} // namespace glyph

// ---------------------------------------------------------------------------------------------
// The pointer shown above the ruler: a bar, then a triangle whose tip marks the number to read.
// Its ground is clear and its ink narrower than the picture, so that nothing of it leaves the
// ruler when it stands over the first or the last tick (the tip 25 and 23 pixels from the
// ruler's edges).

namespace pointer {

constexpr QSize size(66, 78);
constexpr QRgb barGrey = qRgb(0x59, 0x59, 0x59);
constexpr int barTop = 3;
constexpr int triangleTop = 6;
constexpr qreal middle = size.width() / 2.0;
constexpr qreal halfWidth = 22;
constexpr qreal left = middle - halfWidth;
constexpr qreal right = middle + halfWidth;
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

namespace {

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
    painter.fillRect(QRectF(left, barTop, right - left, triangleTop - barTop), QColor(barGrey));

    const QPointF tip(middle, tipY);
    QPainterPath leftHalf;
    leftHalf.addPolygon(QPolygonF{{{left, triangleTop}, {middle, triangleTop}, tip}});
    painter.fillPath(leftHalf, QColor(leftBlue));
    QLinearGradient rightShade(middle, 0, right, 0);
    rightShade.setColorAt(0, QColor(rightBlueInner));
    rightShade.setColorAt(1, QColor(rightBlueOuter));
    QPainterPath rightHalf;
    rightHalf.addPolygon(QPolygonF{{{middle, triangleTop}, {right, triangleTop}, tip}});
    painter.fillPath(rightHalf, rightShade);

    const QPainterPath body = capsule();
    painter.fillPath(body.translated(shadowOffset), QColor(capsuleShadow));
    painter.fillPath(body, QColor(capsulePink));
    painter.restore();
}

} // namespace

QImage draw(int scale)
{
    QImage image = canvas(size, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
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

    const QPainterPath word = textInBox(u"Tikomar"_s, sansFont(QFont::Bold), wordBox);
    painter.fillPath(word.translated(wordLightOffset), QColor(wordLight));
    painter.fillPath(word, QColor(wordBlue));
    return image;
}

} // namespace logo

// ---------------------------------------------------------------------------------------------
// The desktop icon at the sizes where the logo's lettering would blur: only a ruler and the
// pointer resting on its long tick, every stroke on whole pixels.

namespace smallIcon {

// Proportions in sixteenths of the side, so that the three sizes are one drawing.
constexpr int edgeTop = 9;
constexpr int longTickRows = 5;
constexpr int shortTickRows = 3;
constexpr int tickPitch = 4;
constexpr int pointerHalfWidth = 4;
constexpr int tickReach = 2; // ticks on each side of the middle one, the outer ones cut in half

namespace {

int sixteenths(int side, int count)
{
    return side * count / 16;
}

} // namespace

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
    painter.fillPath(textInBox(u"i"_s, serifFont(QFont::Bold), letterBox), QColor(teal));
    return image;
}

} // namespace artwork
