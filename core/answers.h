// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>

// The rules of the answer box: which characters it takes and what a right answer is.
namespace answers {

constexpr char16_t backspace = 8;
constexpr char16_t carriageReturn = 13;

// Digits, Backspace and Enter reach the box; every other character is refused.
bool isAccepted(QChar typed);

// Only the exact decimal text of the target is right: "07" is not 7.
bool isRight(const QString& answer, int target);

} // namespace answers
