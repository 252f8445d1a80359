// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/name_list.h"

#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/posix_file.h"

#include <QHash>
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

namespace {

// One record of the file: its fields, and the line where it starts.
struct Record {
    QStringList fields;
    int line = 0;
};

// The records of a list's text, cut at `separator` (none: one field a line); a field in double
// quotes may hold the separator, line ends and doubled quotes. Records with nothing in them are
// left out.
QList<Record> recordsOf(QStringView text, std::optional<QChar> separator)
{
    QList<Record> records;
    Record record{{}, 1};
    int line = 1;
    bool quoted = false;
    bool atFieldStart = true;
    QString field;
    const auto endField = [&] {
        record.fields.append(PlayersFolder::typedName(field));
        field.clear();
        atFieldStart = true;
    };
    const auto endRecord = [&] {
        endField();
        if (std::ranges::any_of(record.fields, [](const QString& f) { return !f.isEmpty(); }))
            records.append(record);
        record = {{}, line};
    };
    const auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text[i + 1] : QChar(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR LF counts once, at its LF.
        const bool endsLine = c == u'\n' || (c == u'\r' && next(i) != u'\n');
        if (quoted) {
            if (c == u'"' && next(i) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                line += endsLine ? 1 : 0;
                field += c;
            }
        } else if (c == u'"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
            field.clear(); // the spaces before the quote
        } else if (separator && c == *separator) {
            endField();
        } else if (endsLine) {
            ++line;
            endRecord();
        } else if (!isLineEnd(c)) {
            field += c;
            atFieldStart = atFieldStart && c.isSpace();
        }
    }
    endRecord();
    return records;
}

// The column whose title is one of `titles`, compared as two spellings of one name.
qsizetype columnTitled(const QStringList& header, std::initializer_list<QStringView> titles)
{
    for (qsizetype c = 0; c < header.size(); ++c) {
        const QString key = sameChildKey(header[c]);
        if (std::ranges::any_of(
                titles, [&key](QStringView t) { return sameChildKey(t.toString()) == key; }))
            return c;
    }
    return -1;
}

// "Ma" of "MARTIN": the first `letters` letters of a surname, the first one a capital.
QString surnameStart(const QString& surname, qsizetype letters)
{
    const QString start = surname.left(letters).toLower();
    return start.left(1).toUpper() + start.mid(1);
}

// Children of one first name in the list are told apart by their surname's initial, or as many
// letters as it takes: "Anaïs M." and "Anaïs D.", "Anaïs Ma." and "Anaïs Mo.".
void tellFirstNamesApart(QList<ListedName>& names, const QStringList& surnames)
{
    QHash<QString, QList<qsizetype>> byFirstName;
    for (qsizetype i = 0; i < names.size(); ++i)
        byFirstName[sameChildKey(names[i].name)].append(i);
    for (const QList<qsizetype>& same : std::as_const(byFirstName)) {
        if (same.size() < 2)
            continue;
        for (const qsizetype i : same) {
            const QString& surname = surnames[i];
            qsizetype letters = 1;
            const auto sharedBy = [&](qsizetype j) {
                return j != i && sameChildKey(surnames[j].left(letters)) ==
                                     sameChildKey(surname.left(letters));
            };
            while (letters < surname.size() && std::ranges::any_of(same, sharedBy))
                ++letters;
            if (!surname.isEmpty())
                names[i].name += u' ' + surnameStart(surname, letters) + u'.';
        }
    }
}

} // namespace

NameList read(QByteArrayView bytes, const QString& className)
{
    NameList list;
    const QString text = decode(bytes, list.readAsLatin1);
    QList<Record> records = recordsOf(text, separatorOf(text));
    if (records.isEmpty())
        return list;
    const QStringList& header = records.front().fields;
    // The school register's export and "Nom;Prénom" lists: children go by their first name.
    const qsizetype firstNameColumn =
        columnTitled(header, {u"Prénom élève", u"Prénom", u"Prénoms"});
    const qsizetype surnameColumn = columnTitled(header, {u"Nom élève", u"Nom", u"Nom de famille"});
    const qsizetype classColumn = columnTitled(header, {u"Libellé classe", u"Classe"});
    const bool byFirstName = firstNameColumn >= 0 && header.size() > 1;
    if (byFirstName || isColumnTitle(header.value(0))) {
        list.header = byFirstName ? header[firstNameColumn] : header.value(0);
        records.removeFirst();
    }
    QStringList surnames;
    for (const Record& record : std::as_const(records)) {
        if (classColumn >= 0) {
            const QString recordClass = record.fields.value(classColumn);
            if (!recordClass.isEmpty() && !list.classes.contains(recordClass))
                list.classes.append(recordClass);
            if (!className.isEmpty() && recordClass != className)
                continue;
        }
        const QString name = record.fields.value(byFirstName ? firstNameColumn : 0);
        if (name.isEmpty())
            continue;
        list.names.append({name, record.line});
        surnames.append(byFirstName ? record.fields.value(surnameColumn) : QString());
    }
    if (byFirstName)
        tellFirstNamesApart(list.names, surnames);
    return list;
}

FileReading readFile(const QString& path, const QString& className)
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
    return {read(bytes, className), {}};
}

} // namespace namelist
