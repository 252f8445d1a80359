// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>

#include <optional>

class QKeyEvent;

// The rules of the answer box: which keys it takes and what a right answer is.
namespace answers {

constexpr char16_t backspace = 8;
constexpr char16_t carriageReturn = 13;

// The character a key press types, with Backspace as 8 and Enter as 13; nothing for keys
// that move the focus or the cursor or that edit (Tab, arrows, Home, End, Delete, Escape)
// and for keys that type no character (Shift, ...).
std::optional<QChar> typedCharacter(const QKeyEvent& event);

// Digits, Backspace and Enter reach the box; every other character is refused.
bool isAccepted(QChar key);

// Only the exact decimal text of the target is right: "07" is not 7.
bool isRight(const QString& answer, int cible);

} // namespace answers
