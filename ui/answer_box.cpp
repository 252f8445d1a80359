// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/answer_box.h"

#include "core/answers.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

std::optional<QChar> typedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(answers::backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(answers::carriageReturn);
    // A real keyboard sends Tab as "\t" and Delete as "\x7f": these keys move the focus or
    // edit, as in every other box, and are no typed character.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
        return std::nullopt;
    default:
        if (event.text().isEmpty())
            return std::nullopt;
        return event.text().front();
    }
}

AnswerBox::AnswerBox(QWidget* parent) : QLineEdit(parent)
{
    // Typed keys are filtered one by one; pasted text must hold digits only as well.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_qs), this));
}

void AnswerBox::setColour(const QColor& colour)
{
    QPalette shades = palette();
    shades.setColor(QPalette::Base, colour);
    setPalette(shades);
}

void AnswerBox::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QChar> typed = typedCharacter(*event);
    if (typed && !answers::isAccepted(*typed))
        return;
    if (typed == QChar(answers::carriageReturn) && !text().isEmpty())
        emit submitted(text());
    QLineEdit::keyPressEvent(event);
}
