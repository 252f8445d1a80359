// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/player_chooser.h"

void PlayerChooser::showPopup()
{
    emit listOpening();
    QComboBox::showPopup();
}
