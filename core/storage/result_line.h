// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/series_result.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// The line of a player file that records one series, written and read in one place.
namespace playerfile {

// The line that records one series: "Niveau 1 - nombres 1 à 17 : 25 points."
QString resultLine(int level, int first, int last, int points);
// The series of the bytes of a result line "Niveau 1 - nombres 1 à 17 : 25 points.", undated,
// or nothing for any other line. The "à" may be written in UTF-8 or in Latin-1, or be the
// replacement character that a recoding left.
std::optional<SeriesResult> parseResultLine(QByteArrayView line);

} // namespace playerfile
