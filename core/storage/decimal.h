// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <limits>
#include <optional>

// Reading the numbers of result lines and journals by hand: a school's folder holds millions of
// them, and Qt's locale-aware conversions cost many times more.
namespace decimal {

inline char16_t codeOf(QChar c)
{
    return c.unicode();
}

inline char16_t codeOf(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

// An optional minus sign and at least one digit, within the range of int; nothing for anything
// else, spaces and plus signs included.
template <typename View> std::optional<int> parse(View text)
{
    const bool negative = !text.isEmpty() && codeOf(text[0]) == u'-';
    const qsizetype first = negative ? 1 : 0;
    if (text.size() == first)
        return std::nullopt;
    long long value = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = codeOf(text[i]);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > -static_cast<long long>(std::numeric_limits<int>::min()))
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace decimal
