// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/name_list.h"

#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/posix_file.h"

#include <QStringDecoder>

#include <unistd.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace namelist {
namespace {

constexpr QByteArrayView byteOrderMark = "\xef\xbb\xbf";

// The titles a school's export gives its name column, compared as two spellings of one child.
bool isColumnTitle(const QString& text)
{
    static const std::array titles = {
        u"Nom"_s,        u"Noms"_s,       u"Prénom"_s,         u"Prénoms"_s,
        u"Élève"_s,      u"Élèves"_s,     u"Nom de l'élève"_s, u"Nom de l’élève"_s,
        u"Prénom Nom"_s, u"Nom Prénom"_s, u"Nom et prénom"_s,  u"Prénom et nom"_s,
        u"Enfant"_s,     u"Enfants"_s,
    };
    const QString key = sameChildKey(text);
    return std::ranges::any_of(titles,
                               [&key](const QString& title) { return sameChildKey(title) == key; });
}

QString decode(QByteArrayView bytes, bool& readAsLatin1)
{
    if (bytes.startsWith(byteOrderMark))
        bytes = bytes.sliced(byteOrderMark.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    readAsLatin1 = utf8.hasError();
    if (!readAsLatin1)
        return text;
    // Windows' form of Latin-1 also gives œ, Œ and ’ to bytes that Latin-1 leaves to controls.
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows(bytes)) : QString::fromLatin1(bytes);
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The separator of the columns, as the first line that holds anything shows it; none for a list
// of one name a line.
std::optional<QChar> separatorOf(QStringView text)
{
    bool quoted = false;
    bool lineHoldsSomething = false;
    QString seen;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (isLineEnd(c) && lineHoldsSomething)
            break;
        if (c == u';' || c == u'\t' || c == u',')
            seen += c;
        lineHoldsSomething = lineHoldsSomething || !c.isSpace();
    }
    for (const QChar separator : u";\t,"_s) {
        if (seen.contains(separator))
            return separator;
    }
    return std::nullopt;
}

} // namespace

NameList read(QByteArrayView bytes)
{
    NameList list;
    const QString text = decode(bytes, list.readAsLatin1);
    const std::optional<QChar> separator = separatorOf(text);

    int line = 1;
    int recordLine = 1;
    bool quoted = false;
    bool atFieldStart = true;
    bool inFirstField = true;
    bool firstRecord = true;
    QString field;
    const auto endRecord = [&] {
        const QString name = PlayersFolder::typedName(field);
        if (!name.isEmpty()) {
            if (firstRecord && isColumnTitle(name))
                list.header = name;
            else
                list.names.append({name, recordLine});
            firstRecord = false;
        }
        field.clear();
        atFieldStart = inFirstField = true;
        recordLine = line;
    };
    const auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text[i + 1] : QChar(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR LF counts once, at its LF.
        const bool endsLine = c == u'\n' || (c == u'\r' && next(i) != u'\n');
        if (quoted) {
            if (c == u'"' && next(i) == u'"') {
                if (inFirstField)
                    field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                line += endsLine ? 1 : 0;
                if (inFirstField)
                    field += c;
            }
        } else if (c == u'"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
            if (inFirstField)
                field.clear(); // the spaces before the quote
        } else if (separator && c == *separator) {
            inFirstField = false;
            atFieldStart = true;
        } else if (endsLine) {
            ++line;
            endRecord();
        } else if (!isLineEnd(c)) {
            if (inFirstField)
                field += c;
            atFieldStart = atFieldStart && c.isSpace();
        }
    }
    endRecord();
    return list;
}

FileReading readFile(const QString& path)
{
    const QString cannotRead = u"Impossible de lire la liste « %1 » : %2."_s;
    const playerfile::Descriptor file(playerfile::openRegularFile(
        path, {.links = playerfile::Links::Follow, .retryVanished = false}));
    if (!file.isOpen())
        return {{}, cannotRead.arg(path, playerfile::systemReason(errno))};
    QByteArray bytes(maxFileBytes + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + size, size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, cannotRead.arg(path, playerfile::systemReason(errno))};
        if (got == 0)
            break;
        size += got;
    }
    if (size > maxFileBytes)
        return {{},
                cannotRead.arg(path, u"il dépasse %1 Mio et ne peut pas être une liste "
                                     u"d'élèves"_s.arg(maxFileBytes / (1024 * 1024)))};
    bytes.truncate(size);
    return {read(bytes), {}};
}

} // namespace namelist
