// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rules/answers.h"

namespace answers {

bool isRight(const QString& answer, int target)
{
    return answer == QString::number(target);
}

} // namespace answers
