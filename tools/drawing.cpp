// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The artwork's type, taken as outlines so that every label and word fills its box exactly, and
// the canvas every picture is drawn on.

#include "drawing.h"

#include <QTransform>

using namespace Qt::StringLiterals;

namespace artwork {

namespace {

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

QPainterPath outlineOf(const QString& text, const QFont& font)
{
    QPainterPath outline;
    outline.addText(QPointF(), font, text);
    return outline;
}

} // namespace

QFont serifFont(QFont::Weight weight)
{
    return outlineFont(u"Liberation Serif"_s, QFont::Serif, weight);
}

QFont sansFont(QFont::Weight weight)
{
    return outlineFont(u"Liberation Sans"_s, QFont::SansSerif, weight);
}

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

QPainterPath textAt(const QString& text, const QFont& font, QPointF topLeft, qreal inkHeight)
{
    const QRectF ink = outlineOf(text, font).boundingRect();
    const QSizeF size(ink.width() * inkHeight / ink.height(), inkHeight);
    return textInBox(text, font, QRectF(topLeft, size));
}

QImage canvas(QSize size, int scale, QImage::Format format)
{
    QImage image(size * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace artwork
