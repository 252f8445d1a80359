// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/end_panel.h"

#include "ui/controls.h"

#include <QPushButton>

EndPanel::EndPanel(QWidget* parent) : QFrame(parent)
{
    controls::place(this, layout::endPanel);
    continueButton = controls::make<QPushButton>(this, layout::continueButton);
    auto* otherPlayerButton = controls::make<QPushButton>(this, layout::otherPlayerButton);
    auto* quitButton = controls::make<QPushButton>(this, layout::quitButton);
    setTabOrder(continueButton, otherPlayerButton);
    setTabOrder(otherPlayerButton, quitButton);
    connect(continueButton, &QPushButton::clicked, this, &EndPanel::continueClicked);
    connect(otherPlayerButton, &QPushButton::clicked, this, &EndPanel::otherPlayerClicked);
    connect(quitButton, &QPushButton::clicked, this, &EndPanel::quitClicked);
}

void EndPanel::showReady()
{
    show();
    continueButton->setFocus();
}
