// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Who may register, and the texts the player-choice panel shows before anyone is named.
namespace playerlist {

inline const QString choicePrompt = QStringLiteral("Qui joue ?");
inline const QString registrationPrompt = QStringLiteral("Inscrire nouveau joueur ici.");

// The panel's own texts name nobody: they never become a player.
bool isPrompt(const QString& text);

// A name typed for registration is taken unless it is empty, a single space, one of the
// panel's texts, already an entry of the players' folder, or not usable as a file name.
bool canRegister(const QString& name, bool taken);

} // namespace playerlist
