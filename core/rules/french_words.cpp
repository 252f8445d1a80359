// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/french_words.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace french {
namespace {

// The letter without its accents, in lower case: "É" is "e".
QChar baseLetter(QChar c)
{
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? c : decomposed.front().toLower();
}

bool isVowel(QChar letter)
{
    return u"aeiouœæ"_s.contains(letter);
}

} // namespace

QString count(int count, QStringView noun)
{
    return u"%1 %2"_s.arg(count).arg(noun) + (std::abs(count) < 2 ? u""_s : u"s"_s);
}

QString ofName(const QString& name)
{
    // The first two letters, past the direction controls that may isolate the name.
    QChar letters[2];
    int found = 0;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Format)
            continue;
        letters[found++] = baseLetter(c);
        if (found == 2)
            break;
    }
    const bool elided = found > 0 && (isVowel(letters[0]) || letters[0] == u'h' ||
                                      (letters[0] == u'y' && found == 2 && !isVowel(letters[1])));
    return (elided ? u"d'"_s : u"de "_s) + name;
}

QString schoolYear(QDate day)
{
    constexpr int firstMonth = 8;
    const int start = day.month() >= firstMonth ? day.year() : day.year() - 1;
    return u"%1-%2"_s.arg(start).arg(start + 1);
}

} // namespace french
