// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/exercise_area.h"

#include "core/rules/child_words.h"
#include "core/rules/ruler_slots.h"
#include "ui/answer_box.h"
#include "ui/answer_sign.h"
#include "ui/controls.h"
#include "ui/gauge.h"
#include "ui/pictures.h"
#include "ui/start_button.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QStringView familyOf(classsettings::Adaptations::Face face)
{
    switch (face) {
    case classsettings::Adaptations::Face::Andika:
        return layout::andikaFamily;
    case classsettings::Adaptations::Face::OpenDyslexic:
        return layout::openDyslexicFamily;
    case classsettings::Adaptations::Face::Usual:
        break;
    }
    return layout::timesFamily;
}

} // namespace

int pointerLeft(int slot)
{
    // The pointer's tip is the middle of its picture.
    return layout::ruler.geometry.left() + rulerslots::slotCentre(slot) -
           layout::pointer.geometry.width() / 2;
}

ExerciseArea::ExerciseArea(QWidget* parent) : QWidget(parent)
{
    controls::place(this, layout::exerciseArea);
    // Later controls lie above earlier ones: the pointer over the ruler, the start button over
    // "Vérifier".
    ruler = controls::makePicture(this, layout::ruler);
    ruler->setAttribute(Qt::WA_OpaquePaintEvent);
    gauge = controls::make<Gauge>(this, layout::gauge);
    instructions = controls::makeLabel(this, layout::instructions);
    listenButton = controls::make<QPushButton>(this, layout::listenButton);
    listenButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    listenButton->setIconSize(layout::listenIconSize);
    listenButton->setToolTip(layout::listenButton.spoken.description.toString());
    // A click leaves the keys where the child types the answer; F2 reaches it.
    listenButton->setFocusPolicy(Qt::NoFocus);
    levelShown = controls::makeTextArea(this, layout::levelShown);
    levelUpHint = controls::makeTextArea(this, layout::levelUpHint);
    wrongMark = controls::makeTextArea(this, layout::wrongMark);
    rightMark = controls::makeTextArea(this, layout::rightMark);
    exampleMark = controls::makeTextArea(this, layout::exampleMark);
    pointer = controls::makePicture(this, layout::pointer);
    answerBox = controls::make<AnswerBox>(this, layout::answerBox);
    checkButton = controls::make<QPushButton>(this, layout::checkButton);
    startButton = controls::make<StartButton>(this, layout::startButton);
    finishButton = controls::make<QPushButton>(this, layout::finishButton);
    // Neither Tab nor Enter ends a series by chance: a click or Alt+J does.
    finishButton->setFocusPolicy(Qt::NoFocus);
    rightSign = new AnswerSign(AnswerSign::Kind::Right, this);
    controls::place(rightSign, layout::rightSign);
    wrongSign = new AnswerSign(AnswerSign::Kind::Wrong, this);
    controls::place(wrongSign, layout::wrongSign);
    setTabOrder(answerBox, startButton);
    setTabOrder(startButton, checkButton);

    connect(answerBox, &AnswerBox::submitted, this, &ExerciseArea::answerSubmitted);
    connect(checkButton, &QPushButton::clicked, this, [this] {
        if (!answerBox->text().isEmpty())
            emit answerSubmitted(answerBox->text());
    });
    connect(startButton, &QPushButton::clicked, this, &ExerciseArea::startClicked);
    connect(listenButton, &QPushButton::clicked, this, &ExerciseArea::listenClicked);
    connect(finishButton, &QPushButton::clicked, this, &ExerciseArea::finishClicked);
    connect(answerBox, &QLineEdit::textEdited, this, &ExerciseArea::clearWrongAnswer);
    rightMarkShown.setSingleShot(true);
    rightMarkShown.setInterval(rightAnswerShownFor);
    connect(&rightMarkShown, &QTimer::timeout, this, [this] { setRightShown(false); });
}

void ExerciseArea::showRuler(const questions::Question& question)
{
    ruler->setPicture(pictures::ruler(question.rulerStart));
    pointer->move(pointerLeft(question.slot()), pointer->y());
}

void ExerciseArea::showAdaptations(const classsettings::Adaptations& adaptations)
{
    adapted = adaptations;
    const QString family = familyOf(adaptations.face).toString();
    for (QWidget* text : std::initializer_list<QWidget*>{instructions, levelShown, levelUpHint,
                                                         wrongMark, rightMark, exampleMark,
                                                         answerBox, checkButton, finishButton}) {
        QFont font = text->font();
        font.setFamily(family);
        text->setFont(font);
    }
    fitInstruction(adaptations.largePrint ? layout::largeInstructionPixelSize
                                          : layout::instructions.font->pixelSize);
}

void ExerciseArea::fitInstruction(int pixelSize)
{
    QFont font = instructions->font();
    font.setPixelSize(pixelSize);
    // A wide face takes the size down to what fits, never below the smallest text a child reads.
    while (font.pixelSize() > layout::smallestChildText &&
           QFontMetrics(font).horizontalAdvance(instructions->text()) > layout::instructionRoom)
        font.setPixelSize(font.pixelSize() - 1);
    instructions->setFont(font);
    instructions->adjustSize();
}

void ExerciseArea::showDemonstration(const questions::Question& question)
{
    QFont font = answerBox->font();
    font.setPointSize(adapted.largePrint ? layout::largeAnswerPointSize : layout::answerPointSize);
    answerBox->setFont(font);
    answerBox->setEnabled(true);
    finishButton->hide();
    checkButton->setEnabled(false);
    startButton->show();
    showRuler(question);
    clearWrongAnswer();
    setRightShown(false);
    answerBox->setText(QString::number(question.number()));
    answerBox->setReadOnly(true);
    exampleMark->show();
    // Enter or Space then starts the series.
    startButton->setFocus();
}

void ExerciseArea::showLevel(int level)
{
    levelShown->setText(childwords::level(level));
    levelUpHint->setText(childwords::levelUpHint(level));
}

void ExerciseArea::showSeriesStarted()
{
    startButton->hide();
    checkButton->setEnabled(true);
    finishButton->setVisible(adapted.time == classsettings::Adaptations::Time::Unlimited);
}

void ExerciseArea::showQuestion(const questions::Question& question)
{
    showRuler(question);
    exampleMark->hide();
    answerBox->setReadOnly(false);
    clearWrongAnswer();
    answerBox->clear();
    // Only a box that is shown and enabled, in a shown and enabled window, takes the focus.
    if (answerBox->isVisibleTo(window()) && answerBox->isEnabledTo(window()) &&
        window()->isEnabled())
        answerBox->setFocus();
}

void ExerciseArea::showWrongAnswer()
{
    rightMarkShown.stop();
    setRightShown(false);
    answerBox->showWrong(true);
    setWrongShown(true);
    answerBox->setFocus();
    answerBox->selectAll();
}

void ExerciseArea::showRightAnswer()
{
    setRightShown(true);
    rightMarkShown.start();
}

void ExerciseArea::clearWrongAnswer()
{
    answerBox->showWrong(false);
    setWrongShown(false);
}

void ExerciseArea::setRightShown(bool shown)
{
    rightMark->setVisible(shown);
    rightSign->setVisible(shown);
}

void ExerciseArea::setWrongShown(bool shown)
{
    wrongMark->setVisible(shown);
    wrongSign->setVisible(shown);
}

void ExerciseArea::showClock(int ticks, int score, std::optional<int> secondsLeft)
{
    gauge->showClock(ticks, score, secondsLeft);
}

void ExerciseArea::lockAnswers()
{
    answerBox->setEnabled(false);
    checkButton->setEnabled(false);
    finishButton->hide();
    rightMarkShown.stop();
    setRightShown(false);
    // No question is open any more: a "NON" left beside "Bravo" would read as the series'.
    clearWrongAnswer();
}

void ExerciseArea::showCovered()
{
    lockAnswers();
    startButton->hide();
}

void ExerciseArea::showListening(bool audible)
{
    listenButton->setVisible(audible);
}
