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

// "MARTIN", "LE", "N'DIAYE": a word with letters, none of them small.
bool isInCapitals(QStringView word)
{
    bool letters = false;
    for (const QChar c : word) {
        if (c.isLower())
            return false;
        letters = letters || c.isLetter();
    }
    return letters;
}

struct FullName {
    QString firstName;
    QString surname;
};

// A cell that holds both names, cut where the capitals say, or else after the first word (before
// the last, for FirstNameFirst). A single word is a first name.
FullName cut(const QString& cell, Columns::Names within)
{
    const QStringList words = cell.split(u' ', Qt::SkipEmptyParts);
    if (within == Columns::Names::AsWritten || words.size() < 2)
        return {cell, {}};
    const bool surnameLast = within == Columns::Names::FirstNameFirst;
    qsizetype surnameWords = 0;
    while (surnameWords < words.size() &&
           isInCapitals(words[surnameLast ? words.size() - 1 - surnameWords : surnameWords]))
        ++surnameWords;
    if (surnameWords == 0 || surnameWords == words.size())
        surnameWords = 1;
    const qsizetype firstNameWords = words.size() - surnameWords;
    if (surnameLast)
        return {words.first(firstNameWords).join(u' '), words.last(surnameWords).join(u' ')};
    return {words.last(firstNameWords).join(u' '), words.first(surnameWords).join(u' ')};
}

// How a column titled `title` holds its names: "Prénom Nom", "Nom et prénom"…; nothing when the
// title does not say.
std::optional<Columns::Names> namesTitled(const QString& title)
{
    if (columnTitled({title}, {u"Prénom Nom", u"Prénom et nom"}) == 0)
        return Columns::Names::FirstNameFirst;
    if (columnTitled({title}, {u"Nom Prénom", u"Nom et prénom"}) == 0)
        return Columns::Names::SurnameFirst;
    return std::nullopt;
}

// How the cells of `column` hold their names, as their capitals show: "Léa MARTIN" in each cell
// of two words or more, or "MARTIN Léa" in each; as written otherwise.
Columns::Names namesByCapitals(QList<Record>::const_iterator from, QList<Record>::const_iterator to,
                               qsizetype column)
{
    std::optional<Columns::Names> seen;
    for (auto record = from; record != to; ++record) {
        const QStringList words = record->fields.value(column).split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        const bool allCapitals = std::ranges::all_of(words, isInCapitals);
        Columns::Names names = Columns::Names::AsWritten;
        if (!allCapitals && isInCapitals(words.last()))
            names = Columns::Names::FirstNameFirst;
        else if (!allCapitals && isInCapitals(words.first()))
            names = Columns::Names::SurnameFirst;
        if (names == Columns::Names::AsWritten || (seen && *seen != names))
            return Columns::Names::AsWritten;
        seen = names;
    }
    return seen.value_or(Columns::Names::AsWritten);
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

Table tableOf(QByteArrayView bytes)
{
    Table table;
    const QString text = decode(bytes, table.readAsLatin1);
    table.records = recordsOf(text, separatorOf(text));
    return table;
}

Columns guessColumns(const Table& table)
{
    Columns columns;
    if (table.records.isEmpty())
        return columns;
    const QStringList& header = table.records.front().fields;
    // The school register's export and "Nom;Prénom" lists: children go by their first name.
    const qsizetype firstNames = columnTitled(header, {u"Prénom élève", u"Prénom", u"Prénoms"});
    if (firstNames >= 0 && header.size() > 1) {
        columns.names = firstNames;
        columns.surnames = columnTitled(header, {u"Nom élève", u"Nom", u"Nom de famille"});
        columns.header = true;
    } else {
        columns.header = isColumnTitle(header.value(0));
        const std::optional<Columns::Names> titled =
            columns.header ? namesTitled(header.value(0)) : std::nullopt;
        columns.within = titled.value_or(namesByCapitals(
            table.records.begin() + (columns.header ? 1 : 0), table.records.end(), 0));
    }
    if (columns.header)
        columns.classes = columnTitled(header, {u"Libellé classe", u"Classe"});
    return columns;
}

NameList namesOf(const Table& table, const Columns& columns, const QString& className)
{
    NameList list;
    list.readAsLatin1 = table.readAsLatin1;
    auto record = table.records.begin();
    if (columns.header && record != table.records.end()) {
        list.header = record->fields.value(columns.names);
        ++record;
    }
    QStringList surnames;
    for (; record != table.records.end(); ++record) {
        if (columns.classes >= 0) {
            const QString recordClass = record->fields.value(columns.classes);
            if (!recordClass.isEmpty() && !list.classes.contains(recordClass))
                list.classes.append(recordClass);
            if (!className.isEmpty() && recordClass != className)
                continue;
        }
        const QString cell = record->fields.value(columns.names);
        if (cell.isEmpty())
            continue;
        const FullName name = columns.surnames >= 0
                                  ? FullName{cell, record->fields.value(columns.surnames)}
                                  : cut(cell, columns.within);
        list.names.append({name.firstName, record->line});
        surnames.append(name.surname);
    }
    tellFirstNamesApart(list.names, surnames);
    return list;
}

NameList read(QByteArrayView bytes, const QString& className)
{
    const Table table = tableOf(bytes);
    return namesOf(table, guessColumns(table), className);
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
    return {tableOf(bytes), {}};
}

} // namespace namelist
