// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/answer_box.h"

#include "ui/window_layout.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

namespace {

// Fusion draws the box's rounded frame antialiased, and Qt shares the filling of its many
// spans among worker threads: every blink of the cursor beside the frame woke two of them. The
// panel is drawn once for each size, state and palette, and copied from there.
class PanelCachingStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The colours Fusion draws the panel with: its ground, and the frame's from the window
        // and the highlight.
        const QPalette& colours = frame->palette;
        const QString key = u"tikomar-answer-panel %1x%2 %3 %4 %5 %6 %7"_s.arg(frame->rect.width())
                                .arg(frame->rect.height())
                                .arg(uint(frame->state))
                                .arg(colours.color(QPalette::Base).rgba())
                                .arg(colours.color(QPalette::Window).rgba())
                                .arg(colours.color(QPalette::Highlight).rgba())
                                .arg(ratio);
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            panel = QPixmap(frame->rect.size() * ratio);
            panel.setDevicePixelRatio(ratio);
            panel.fill(Qt::transparent);
            QStyleOptionFrame atOrigin(*frame);
            atOrigin.rect.moveTo(0, 0);
            QPainter onPanel(&panel);
            QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
            onPanel.end();
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(frame->rect.topLeft(), panel);
    }
};

} // namespace

AnswerBox::AnswerBox(QWidget* parent) : QLineEdit(parent)
{
    auto* style = new PanelCachingStyle;
    style->setParent(this);
    setStyle(style);
    // Digits only, typed or pasted: every other character leaves the box as it was.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
}

void AnswerBox::showWrong(bool wrong)
{
    if (wrong == shownWrong)
        return;
    shownWrong = wrong;
    if (!wrong) {
        setPalette(ownColours);
        return;
    }
    ownColours = palette();
    QPalette red = ownColours;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        red.setColor(group, QPalette::Base, QColor::fromRgb(layout::wrongColour));
        red.setColor(group, QPalette::Text, Qt::white);
        red.setColor(group, QPalette::Highlight, QColor::fromRgb(layout::wrongSelectionColour));
        red.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(red);
}

void AnswerBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !text().isEmpty())
        emit submitted(text());
    QLineEdit::keyPressEvent(event);
}
