// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/end_panel.h"

#include "ui/controls.h"

#include <QLabel>
#include <QPushButton>

EndPanel::EndPanel(QWidget* parent) : QFrame(parent)
{
    controls::place(this, layout::endPanel);
    points = controls::makeTextArea(this, layout::endPoints);
    meaning = controls::makeTextArea(this, layout::endMeaning);
    continueButton = controls::make<QPushButton>(this, layout::continueButton);
    auto* otherPlayerButton = controls::make<QPushButton>(this, layout::otherPlayerButton);
    quitButton = controls::make<QPushButton>(this, layout::quitButton);
    setTabOrder(continueButton, otherPlayerButton);
    setTabOrder(otherPlayerButton, quitButton);
    connect(continueButton, &QPushButton::clicked, this, &EndPanel::continueClicked);
    connect(otherPlayerButton, &QPushButton::clicked, this, &EndPanel::otherPlayerClicked);
    connect(quitButton, &QPushButton::clicked, this, &EndPanel::quitClicked);
}

void EndPanel::showOutcome(const childwords::SeriesOutcome& outcome)
{
    points->setText(outcome.points);
    meaning->setText(outcome.meaning);
    show();
    continueButton->setFocus();
}

void EndPanel::hideQuit()
{
    quitButton->hide();
}
