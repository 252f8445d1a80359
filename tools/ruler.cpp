// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the twenty rulers: the bands, a tick on every slot from 1 on, a label centred under every
// long tick.

#include "ruler.h"

#include <QPainter>

namespace artwork::ruler {

namespace {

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

// Centred under its long tick, so that a child reads the label at the tick it names.
void drawLabel(QPainter& painter, int number, int slot)
{
    const QString digits = QString::number(number);
    const qreal inkWidth =
        textAt(digits, serifFont(), QPointF(), labelInkHeight).boundingRect().width();
    const QPointF topLeft(tickMiddle(slot, longTick) - inkWidth / 2, labelTop);
    painter.fillPath(textAt(digits, serifFont(), topLeft, labelInkHeight), QColor(labelColour));
}

} // namespace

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

} // namespace artwork::ruler
