// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The small grammar that every French sentence of Tikomar about a count or a name needs.
namespace french {

// "0 point", "1 erreur", "5 points": `noun` after the count, its plural (an s) from 2 on, as
// French has it.
QString count(int count, QStringView noun);

// "de Léa", "d'Inès", "d'Hugo": "de" before `name`, elided before a vowel or an h, which in
// first names is mute; "d'Yves" but "de Yanis", where the y sounds as a consonant. The name may
// already be isolated between direction controls.
QString ofName(const QString& name);

// "2026-2027": the school year of `day`, which turns on the first of August, when the summer
// holidays are well under way and the coming year's classes are set up.
QString schoolYear(QDate day);

} // namespace french
