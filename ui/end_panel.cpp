// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/end_panel.h"

#include "ui/layout.h"

#include <QPushButton>

EndPanel::EndPanel(const Layout& layout, QWidget* parent) : QFrame(parent)
{
    setObjectName(u"endPanel"_qs);
    layout.apply(this);
    const auto button = [this, &layout](const char* name) {
        auto* made = new QPushButton(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(true);
        layout.apply(made);
        return made;
    };
    continueButton = button("continueButton");
    QPushButton* otherPlayerButton = button("otherPlayerButton");
    QPushButton* quitButton = button("quitButton");
    layout.applyTabOrder({continueButton, otherPlayerButton, quitButton});
    connect(continueButton, &QPushButton::clicked, this, &EndPanel::continueClicked);
    connect(otherPlayerButton, &QPushButton::clicked, this, &EndPanel::otherPlayerClicked);
    connect(quitButton, &QPushButton::clicked, this, &EndPanel::quitClicked);
}

void EndPanel::showReady()
{
    show();
    continueButton->setFocus();
}
