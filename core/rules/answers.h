// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a right answer is.
namespace answers {

// Only the exact decimal text of the target is right: "07" is not 7.
bool isRight(const QString& answer, int target);

} // namespace answers
