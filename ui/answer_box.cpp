// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/answer_box.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

AnswerBox::AnswerBox(QWidget* parent) : QLineEdit(parent)
{
    // Digits only, typed or pasted: every other character leaves the box as it was.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
}

void AnswerBox::setColour(const QColor& colour)
{
    QPalette shades = palette();
    shades.setColor(QPalette::Base, colour);
    setPalette(shades);
}

void AnswerBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !text().isEmpty())
        emit submitted(text());
    QLineEdit::keyPressEvent(event);
}
