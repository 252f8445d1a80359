// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise/answers.h"

#include "ui/unit1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace answers {

std::optional<QChar> typedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(carriageReturn);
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

bool isAccepted(QChar key)
{
    return key == QChar(backspace) || key == QChar(carriageReturn) || (key >= u'0' && key <= u'9');
}

bool isRight(const QString& answer, int cible)
{
    return answer == QString::number(cible);
}

} // namespace answers

namespace {
const QColor wrongAnswerColour(255, 0, 51);
}

void TForm1::Edit1KeyPress(QChar& key)
{
    if (!answers::isAccepted(key))
        key = QChar();
    if (key == QChar(answers::carriageReturn) && !Edit1->text().isEmpty() && jeu.cible != 0)
        verifier();
}

void TForm1::BitBtn5Click()
{
    if (!Edit1->text().isEmpty())
        verifier();
}

void TForm1::verifier()
{
    if (answers::isRight(Edit1->text(), jeu.cible)) {
        ++jeu.points;
        lescore(jeu.points);
        setAnswerBoxColour(Qt::white);
        proposer();
    } else {
        setAnswerBoxColour(wrongAnswerColour);
        Label3->show();
        Edit1->setFocus();
    }
}
