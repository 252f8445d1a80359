// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/csv.h"

#include "core/storage/bidi.h"

#include <charconv>

using namespace Qt::StringLiterals;

namespace csv {
namespace {

// The field, quoted when it holds the separator, a quote or a line end.
void appendField(QString& line, const QString& field, QChar separator)
{
    // The separator is the caller's, so a comma alone does not quote a field written with
    // semicolons. `a"b` becomes `"a""b"`; `a b` is written as it stands.
    if (field.contains(separator) || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r'))
        line += u'"' + QString(field).replace(u'"', u"\"\""_s) + u'"';
    else
        line += field;
}

// Spreadsheets compute a cell that starts with a sign; some after blanks or invisible
// characters, some from the full-width signs of East Asian input, and a leading tab or line
// end can hide the sign from the eye.
bool spreadsheetWouldCompute(const QString& text)
{
    // Tested before the loop, which passes over blanks: a tab in front of plain text would
    // otherwise be missed.
    if (text.startsWith(u'\t') || text.startsWith(u'\r') || text.startsWith(u'\n'))
        return true;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Format)
            continue;
        // The first visible character decides: " =1+1" and a typed "-5" are caught, "3-2" is not.
        return u"=+-@\uff1d\uff0b\uff0d\uff20"_s.contains(c);
    }
    // Empty, or nothing but blanks and invisible characters: there is no sign to compute.
    return false;
}

QString harmlessText(const QString& text)
{
    // Isolated first and tested afterwards, so that the apostrophe stays the very first character
    // of the cell.
    const QString contained = bidi::hasDirectionalControls(text) ? bidi::isolated(text) : text;
    return spreadsheetWouldCompute(contained) ? u'\'' + contained : contained;
}

} // namespace

// The fields are written as given, without the apostrophe or the isolation of exportText(), so
// that they read back unchanged. A record of one empty field is an empty line, which
// forEachRecord() skips.
QByteArray record(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        appendField(line, fields[i], u',');
    }
    line += u'\n';
    return line.toUtf8();
}

QByteArray exportStart(Dialect dialect)
{
    return dialect == Dialect::FrenchSpreadsheet ? QByteArrayLiteral("\xef\xbb\xbf") : QByteArray();
}

char separator(Dialect dialect)
{
    return dialect == Dialect::FrenchSpreadsheet ? ';' : ',';
}

QByteArray exportText(const QString& text, Dialect dialect)
{
    QString field;
    // Made harmless before it is quoted, so that the apostrophe falls inside the quotes: with
    // semicolons, `=A1;B1` becomes `"'=A1;B1"`.
    appendField(field, harmlessText(text), QChar::fromLatin1(separator(dialect)));
    return field.toUtf8();
}

char* writeExportNumber(char* at, qint64 number)
{
    // No terminating null is written: the caller measures the text by the returned end. The
    // longest qint64 takes 20 characters, sign included.
    return std::to_chars(at, at + Moment::maxTextLength, number).ptr;
}

char* writeExportMoment(char* at, const Moment& moment, Dialect dialect)
{
    return dialect == Dialect::Standard ? moment.writeIso(at) : moment.writeClockTime(at);
}

QByteArray exportRecord(const QList<Cell>& cells, Dialect dialect)
{
    QByteArray row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += separator(dialect);
        if (const auto* typed = std::get_if<QString>(&cells[i])) {
            row += exportText(*typed, dialect);
        } else {
            char text[Moment::maxTextLength];
            const auto* number = std::get_if<qint64>(&cells[i]);
            char* end = number ? writeExportNumber(text, *number)
                               : writeExportMoment(text, std::get<Moment>(cells[i]), dialect);
            row.append(text, end - text);
        }
    }
    row += "\r\n";
    return row;
}

void forEachRecord(QByteArrayView bytes,
                   const std::function<void(const QList<QByteArrayView>&)>& onRecord)
{
    const auto endsField = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    QList<QByteArrayView> fields;
    // Growing the list may move the arrays but not the bytes they own, so the views of earlier
    // fields stay valid until the next record clears it.
    QList<QByteArray> unquoted; // the text of this record's quoted fields, which views point into
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        fields.clear();
        unquoted.clear();
        bool blank = true;
        for (;;) {
            // A quote opens a quoted field only as its first byte; further on, in `a"b`, it is an
            // ordinary character.
            if (i < n && bytes[i] == '"') {
                QByteArray text;
                for (++i; i < n; ++i) {
                    if (bytes[i] != '"')
                        text += bytes[i];
                    else if (i + 1 < n && bytes[i + 1] == '"')
                        text += bytes[++i];
                    else
                        break;
                }
                // Steps over the closing quote and keeps what follows it: `"ab"c` gives `abc`.
                // When the quote was never closed, i ends one past n, so the tests below compare
                // with < and >= rather than for equality.
                for (++i; i < n && !endsField(bytes[i]); ++i)
                    text += bytes[i];
                unquoted.append(text);
                fields.append(unquoted.last());
                blank = false;
            } else {
                const qsizetype start = i;
                while (i < n && !endsField(bytes[i]))
                    ++i;
                fields.append(bytes.sliced(start, i - start));
                // Only a lone empty field without quotes leaves the record blank; `""` is a record
                // of one empty field.
                blank = blank && i == start;
            }
            if (i >= n || bytes[i] != ',')
                break;
            // A comma makes a record even of empty fields. As the last byte of the input it still
            // goes round once more: `a,` has two fields.
            blank = false;
            ++i;
        }
        if (i < n && bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            i += 2;
        else if (i < n)
            ++i;
        if (!blank)
            onRecord(fields);
    }
}

} // namespace csv
