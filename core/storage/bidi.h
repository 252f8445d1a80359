// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Names come from file names that anyone who can write to the players' folder chooses: their
// direction controls must never reorder the text around them.
namespace bidi {

// `text` between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: its own direction, and nothing
// it holds reaches past it. A closing control that closes nothing inside it is dropped and an
// opening one left open is closed, so the final POP DIRECTIONAL ISOLATE closes the isolate itself.
QString isolated(QStringView text);

// Whether `text` holds a control that opens or closes an embedding, an override or an isolate.
bool hasDirectionalControls(QStringView text);

} // namespace bidi
