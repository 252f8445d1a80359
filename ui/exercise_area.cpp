// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/exercise_area.h"

#include "core/levels.h"
#include "ui/answer_box.h"
#include "ui/gauge.h"
#include "ui/layout.h"
#include "ui/pictures.h"
#include "ui/start_button.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int pointerLeftAtSlot0 = 64;
constexpr int pointerStep = 48;
constexpr int answerPointSize = 36;
const QColor wrongAnswerColour(255, 0, 51);

// Creates a control of the area under the name the layout knows it by.
template <typename Control> Control* made(QWidget* area, const Layout& layout, const char* name)
{
    auto* control = new Control(area);
    control->setObjectName(QString::fromLatin1(name));
    layout.apply(control);
    return control;
}

} // namespace

int pointerLeft(int slot)
{
    return pointerLeftAtSlot0 + pointerStep * slot;
}

ExerciseArea::ExerciseArea(const Layout& layout, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"exerciseArea"_qs);
    // Later controls lie above earlier ones: the pointer over the ruler, the start button over
    // "Vérifier".
    ruler = made<QLabel>(this, layout, "ruler");
    ruler->setAttribute(Qt::WA_OpaquePaintEvent);
    ruler->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gauge = made<Gauge>(this, layout, "gauge");
    made<QLabel>(this, layout, "instructions");
    made<QLabel>(this, layout, "levelUpHint");
    wrongMark = made<QLabel>(this, layout, "wrongMark");
    pointer = made<QLabel>(this, layout, "pointer");
    pointer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    answerBox = made<AnswerBox>(this, layout, "answerBox");
    checkButton = made<QPushButton>(this, layout, "checkButton");
    startButton = made<StartButton>(this, layout, "startButton");
    for (QPushButton* button : {checkButton, static_cast<QPushButton*>(startButton)})
        button->setAutoDefault(true);
    layout.applyTabOrder({answerBox, startButton, checkButton});

    connect(answerBox, &AnswerBox::submitted, this, &ExerciseArea::answerSubmitted);
    connect(checkButton, &QPushButton::clicked, this, [this] {
        if (!answerBox->text().isEmpty())
            emit answerSubmitted(answerBox->text());
    });
    connect(startButton, &QPushButton::clicked, this, &ExerciseArea::startClicked);
}

void ExerciseArea::showRuler(const questions::Question& question)
{
    ruler->setPixmap(
        pictures::builtIn(levels::pictureName(question.rulerStart), devicePixelRatioF()));
    pointer->move(pointerLeft(question.slot()), pointer->y());
}

void ExerciseArea::showDemonstration(const questions::Question& question)
{
    QFont font = answerBox->font();
    font.setPointSize(answerPointSize);
    answerBox->setFont(font);
    answerBox->setEnabled(true);
    checkButton->setEnabled(false);
    gauge->showClock(0, 0);
    startButton->show();
    showRuler(question);
    answerBox->setColour(Qt::white);
    wrongMark->hide();
    answerBox->setText(QString::number(question.number()));
    // Enter or Space then starts the series.
    startButton->setFocus();
}

void ExerciseArea::showSeriesStarted()
{
    startButton->hide();
    checkButton->setEnabled(true);
}

void ExerciseArea::showQuestion(const questions::Question& question)
{
    showRuler(question);
    answerBox->setColour(Qt::white);
    answerBox->clear();
    // Only a box that is shown and enabled, in a shown and enabled window, takes the focus.
    if (answerBox->isVisibleTo(window()) && answerBox->isEnabledTo(window()) &&
        window()->isEnabled())
        answerBox->setFocus();
    wrongMark->hide();
}

void ExerciseArea::showWrongAnswer()
{
    answerBox->setColour(wrongAnswerColour);
    wrongMark->show();
    answerBox->setFocus();
}

void ExerciseArea::showClock(int ticks, int score)
{
    gauge->showClock(ticks, score);
}

void ExerciseArea::lockAnswers()
{
    answerBox->setEnabled(false);
    checkButton->setEnabled(false);
}

void ExerciseArea::showCovered()
{
    answerBox->setEnabled(false);
    startButton->hide();
}
