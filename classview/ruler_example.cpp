// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/ruler_example.h"

#include "core/rules/levels.h"
#include "core/rules/questions.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// The rulers of Tikomar, drawn small: a tick in every slot across, a label under every fifth.
constexpr int slotCount = levels::lastOffset + 1;
const QColor sky(0xF0, 0xF0, 0xF0);
const QColor ground(0xCB, 0xD8, 0x9B);
const QColor tick(0xE0, 0x40, 0xA0);
const QColor labelTick(0xF0, 0x30, 0x70);
const QColor label(0x3A, 0x7A, 0x1F);
const QColor pointer(0x70, 0x90, 0xF0);

} // namespace

RulerExample::RulerExample(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// What is kept here is all that paintEvent draws from. The same two numbers go into the accessible
// description, since the painted ruler says nothing to a screen reader.
void RulerExample::setMistake(const std::optional<mistakes::WrongAnswer>& mistake)
{
    shown = mistake;
    setAccessibleDescription(
        mistake ? u"Nombre demandé : %1 ; réponse : %2."_s.arg(mistake->asked).arg(mistake->typed)
                : QString());
    update();
}

QSize RulerExample::sizeHint() const
{
    return {360, 130};
}

void RulerExample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const double captionHeight = fontMetrics().height() * 1.4;
    const QRectF ruler(area.left(), area.top(), area.width(), area.height() - captionHeight);
    // With a ruler 100 high, the ground starts at 40, a labelled tick reaches down to 68, and its
    // number has the 32 below it, for digits 22 high.
    const double line = ruler.top() + ruler.height() * 0.4;
    painter.fillRect(QRectF(ruler.topLeft(), QPointF(ruler.right(), line)), sky);
    painter.fillRect(QRectF(QPointF(ruler.left(), line), ruler.bottomRight()), ground);
    if (!shown)
        return;

    // The draw that belongs to this ruler start gives back the same shift, so nothing but the
    // start has to be known. It says in which slot the start stands.
    const int shift = questions::rulerDraw(shown->rulerStart).slotShift;
    const double step = ruler.width() / slotCount;
    // The middle of a number's slot, the inverse of the slot-to-number sum in the loop below. With
    // a start of 12 and a shift of 2, slot 0 holds 10, and 12 stands 2.5 steps from the left.
    const auto xOf = [&](int number) {
        return ruler.left() + step * (number - shown->rulerStart + shift + 0.5);
    };
    QFont numbers = font();
    numbers.setPixelSize(int(ruler.height() * 0.22));
    painter.setFont(numbers);
    for (int slot = 0; slot < slotCount; ++slot) {
        const int number = shown->rulerStart + slot - shift;
        // Near the beginning of the numbers the left slots stay blank: a start of 1 with a shift
        // of 3 would put -2, -1 and 0 there.
        if (number < 1)
            continue;
        const bool labelled = number % questions::labelStep == 0;
        const double x = xOf(number);
        const double length = ruler.height() * (labelled ? 0.28 : 0.16);
        painter.fillRect(QRectF(x - 1.5, line, 3, length), labelled ? labelTick : tick);
        if (labelled) {
            painter.setPen(label);
            // Two steps wide and centred on the tick, so that a number wider than its slot still
            // fits.
            painter.drawText(
                QRectF(x - step, line + length, 2 * step, ruler.bottom() - line - length),
                Qt::AlignCenter, QString::number(number));
        }
    }
    // The pointer over the number asked, as Tikomar draws it above the ruler.
    const double x = xOf(shown->asked);
    QPainterPath arrow;
    arrow.moveTo(x - step * 0.45, ruler.top() + 4);
    arrow.lineTo(x + step * 0.45, ruler.top() + 4);
    arrow.lineTo(x, line - 2);
    arrow.closeSubpath();
    painter.fillPath(arrow, pointer);

    // The caption lies below the ruler on the widget's own background, so it takes the palette's
    // colour and the widget's font instead of those of the ruler.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(QRectF(area.left(), ruler.bottom(), area.width(), captionHeight),
                     Qt::AlignCenter,
                     u"Nombre demandé : %1 — réponse : %2"_s.arg(shown->asked).arg(shown->typed));
}
