// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/answer_sign.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The strokes, in fractions of the sign's side: thick enough to read from a child's chair, with
// rounded ends, and kept inside the sign with their width.
constexpr qreal strokeWidth = 0.14;
constexpr qreal margin = 0.18;
// The tick: down to its elbow, then up to the right.
constexpr QPointF tickStart(0.18, 0.54);
constexpr QPointF tickElbow(0.42, 0.78);
constexpr QPointF tickEnd(0.84, 0.24);

} // namespace

AnswerSign::AnswerSign(Kind kind, QWidget* parent) : QWidget(parent), shownKind(kind)
{
}

void AnswerSign::paintEvent(QPaintEvent*)
{
    const qreal side = std::min(width(), height());
    const auto at = [side](QPointF fraction) { return fraction * side; };
    QPainterPath strokes;
    if (shownKind == Kind::Right) {
        strokes.moveTo(at(tickStart));
        strokes.lineTo(at(tickElbow));
        strokes.lineTo(at(tickEnd));
    } else {
        strokes.moveTo(at({margin, margin}));
        strokes.lineTo(at({1 - margin, 1 - margin}));
        strokes.moveTo(at({1 - margin, margin}));
        strokes.lineTo(at({margin, 1 - margin}));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), strokeWidth * side, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(strokes);
}
