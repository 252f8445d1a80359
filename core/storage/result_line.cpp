// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/result_line.h"

#include "core/storage/decimal.h"

#include <cstring>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace playerfile {
namespace {

// Reads the bytes of a result line from left to right; every step fails once one has failed.
class LineReader {
public:
    explicit LineReader(QByteArrayView line) : rest(line) {}

    // One of `texts`, the first that matches.
    void literal(std::initializer_list<QByteArrayView> texts)
    {
        if (!ok)
            return;
        for (const QByteArrayView text : texts) {
            // Compared in place: a school's folder holds a million of these lines.
            if (rest.size() >= text.size() &&
                std::memcmp(rest.data(), text.data(), size_t(text.size())) == 0) {
                rest = rest.sliced(text.size());
                return;
            }
        }
        ok = false;
    }

    int number()
    {
        const bool negative = ok && rest.startsWith('-');
        qsizetype length = negative ? 1 : 0;
        while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9')
            ++length;
        const std::optional<int> value = ok ? decimal::parse(rest.first(length)) : std::nullopt;
        ok = value.has_value();
        if (ok)
            rest = rest.sliced(length);
        return value.value_or(0);
    }

    bool finished() const { return ok && rest.isEmpty(); }

private:
    QByteArrayView rest;
    bool ok = true;
};

} // namespace

QString resultLine(int level, int first, int last, int points)
{
    return u"Niveau %1 - nombres %2 à %3 : %4 points."_s.arg(level).arg(first).arg(last).arg(
        points);
}

std::optional<SeriesResult> parseResultLine(QByteArrayView line)
{
    LineReader reader(line);
    SeriesResult series;
    reader.literal({"Niveau "});
    series.level = reader.number();
    reader.literal({" - nombres "});
    series.first = reader.number();
    // "à" in UTF-8, in Latin-1, or as the replacement character a recoding left.
    reader.literal({" \xc3\xa0 ", " \xe0 ", " \xef\xbf\xbd "});
    series.last = reader.number();
    reader.literal({" : "});
    series.points = reader.number();
    reader.literal({" points."});
    return reader.finished() ? std::optional(series) : std::nullopt;
}

} // namespace playerfile
