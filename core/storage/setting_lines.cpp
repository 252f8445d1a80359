// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/setting_lines.h"

#include "core/storage/shown.h"

using namespace Qt::StringLiterals;

namespace settinglines {
namespace {

// A garbage file would name thousands of lines: the first few tell the reader enough.
constexpr qsizetype linesNamed = 5;

} // namespace

playerfile::Lines linesOf(const QByteArray& bytes)
{
    // The mark's three bytes go before the split: trimming would not remove them, so they would
    // stay glued to the first key, or hide the '#' of a first comment line.
    return playerfile::Lines(bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes);
}

Line lineOf(QByteArrayView text)
{
    const QByteArrayView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#'))
        return {};
    // Only the first '=' splits, so a value may hold others: "a=b=c" gives the key "a" and the
    // value "b=c". The views returned point into `text`, whose bytes must outlive them.
    const qsizetype equals = text.indexOf('=');
    if (equals < 0 || text.first(equals).trimmed().isEmpty())
        return {Line::Kind::Unreadable, {}, {}};
    return {Line::Kind::Setting, text.first(equals).trimmed(), text.sliced(equals + 1)};
}

QStringList read(const QByteArray& bytes, const Taking& take)
{
    QStringList unreadable;
    qsizetype unreadableCount = 0;
    const playerfile::Lines lines = linesOf(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = lineOf(lines.at(i));
        std::optional<QString> reason;
        if (line.kind == Line::Kind::Unreadable)
            reason = u"« réglage=valeur » attendu"_s;
        else if (line.kind == Line::Kind::Setting)
            reason = take(line.key, line.value);
        // The count goes on past the lines named, for the summary below. Excerpt and reason are
        // filled in by one call, so that a "%3" in the file's own text is not taken for a place
        // marker.
        if (reason && ++unreadableCount <= linesNamed)
            unreadable.append(u"ligne %1 « %2 » : %3"_s.arg(i + 1).arg(
                shown::excerpt(playerfile::decodeLine(lines.at(i))), *reason));
    }
    // Seven unreadable lines give five named and "et 2 autres lignes"; six end with "et 1 autre
    // ligne".
    if (unreadableCount > linesNamed)
        unreadable.append(u"et %1 autre%2 ligne%2"_s.arg(unreadableCount - linesNamed)
                              .arg(unreadableCount - linesNamed > 1 ? u"s"_s : QString()));
    return unreadable;
}

} // namespace settinglines
