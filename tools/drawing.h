// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours, type and canvas that every picture of the artwork shares.

#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>

namespace artwork {

constexpr QRgb mix(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

// The rulers' top band and the pointer's ground.
inline constexpr QRgb paleGrey = qRgb(0xF1, 0xF1, 0xF1);
inline constexpr QRgb rulerGreen = qRgb(0xCA, 0xD7, 0x9B);
inline constexpr QRgb teal = qRgb(0x00, 0x80, 0x80);
inline constexpr QRgb magenta = qRgb(0xFF, 0x00, 0xFF);

QFont serifFont(QFont::Weight weight = QFont::Normal);
QFont sansFont(QFont::Weight weight = QFont::Normal);

// The outline of `text`, scaled and moved so that its ink fills `box` exactly.
QPainterPath textInBox(const QString& text, const QFont& font, const QRectF& box);

// The outline of `text` at its natural proportions, its ink `inkHeight` tall from `topLeft`.
QPainterPath textAt(const QString& text, const QFont& font, QPointF topLeft, qreal inkHeight);

// Every picture is drawn in the coordinates of its normal size; at a scale of 2 the same
// drawing lands on twice as many pixels, so the sharper picture matches figure for figure.
QImage canvas(QSize size, int scale, QImage::Format format);

} // namespace artwork
