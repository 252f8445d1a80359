// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/shown.h"

#include "core/storage/bidi.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace shown {
namespace {

constexpr char16_t replacement = 0xfffd;
constexpr char16_t controlPictures = 0x2400;
constexpr char16_t deletePicture = 0x2421;
constexpr char16_t deleteCharacter = 0x7f;
constexpr char16_t firstC1Control = 0x80;
constexpr char16_t lastC1Control = 0x9f;

// What stands for the character at `code` in an excerpt, or nothing when it shows as itself.
std::optional<char16_t> stand(char32_t code)
{
    // The pictures follow the order of the controls: a tab, 0x09, becomes 0x2409. Delete lies
    // outside that run and needs its own case.
    if (code < 0x20)
        return char16_t(controlPictures + code);
    if (code == deleteCharacter)
        return deletePicture;
    if ((code >= firstC1Control && code <= lastC1Control) || QChar::isNonCharacter(code))
        return replacement;
    // Direction controls fall to the default and stay in the text, which is why excerpt() isolates
    // its result.
    switch (QChar::category(code)) {
    case QChar::Separator_Line: // would break the message's line
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // a half pair
    case QChar::Other_PrivateUse:
        return replacement;
    default:
        return std::nullopt;
    }
}

} // namespace

QString path(const QString& path)
{
    // A relative path is resolved against the current folder. Cleaning works on the text alone:
    // "." and ".." go, but symbolic links are not followed.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString printable(QStringView text, qsizetype maxLength)
{
    QString shown;
    shown.reserve(std::min(text.size(), maxLength) + 1);
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++characters) {
        // Tested only while text remains, so a text of exactly `maxLength` characters gets no "…".
        // A surrogate pair counts as one character though `i` moves by two.
        if (characters == maxLength) {
            shown += u'…';
            break;
        }
        const QChar c = text[i];
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // Half a pair keeps its surrogate value here, which stand() then replaces.
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        if (const std::optional<char16_t> standIn = stand(code))
            shown += QChar(*standIn);
        else
            shown += text.sliced(i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
    return shown;
}

QString excerpt(QStringView content)
{
    // Isolated last, so that whatever this adds is neither counted in the length nor cut off.
    return bidi::isolated(printable(content, maxExcerptLength));
}

} // namespace shown
