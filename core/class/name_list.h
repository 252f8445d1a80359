// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

// A class list as a teacher has it: a text file with one name per line, a CSV whose first column
// holds the names, or the school register's export.
namespace namelist {

// A name of the list and the line of the file where it stands, counted from 1.
struct ListedName {
    QString name;
    int line = 0;
};

// The file as rows of fields, before any name is taken from it.
struct Record {
    QStringList fields; // trimmed
    int line = 0;       // where the record starts, counted from 1
};
struct Table {
    QList<Record> records; // those with nothing in them left out
    bool readAsLatin1 = false;
};

// Where a table holds its names. A column of names gives each as written, or holds first name
// and surname ("Léa MARTIN", "MARTIN Léa"): the surname's words are those in capitals, or the
// last word (the first for SurnameFirst). With a surname column, the names' column holds first
// names.
struct Columns {
    enum class Names { AsWritten, FirstNameFirst, SurnameFirst };
    qsizetype names = 0;
    Names within = Names::AsWritten;
    qsizetype surnames = -1; // none
    qsizetype classes = -1;  // none
    bool header = false;     // the first record titles the columns
    bool operator==(const Columns&) const = default;
};

struct NameList {
    QList<ListedName> names; // in file order, trimmed; blank ones left out
    QString header;          // the first line's name when it was a column title ("Nom"), skipped
    bool readAsLatin1 = false;
    QStringList classes; // the classes a school register's export names, in file order
};

// The names of a list file's bytes. UTF-8, with or without a byte order mark; bytes that are not
// valid UTF-8 are read as Latin-1 in its Windows form, as older school software writes it. Lines
// end with LF, CRLF or CR. When the first line holds a semicolon, a tab or a comma outside
// quotes (looked for in that order), that is the columns' separator and only the first column
// counts; a field in double quotes may hold the separator, line ends and doubled quotes. Names
// are trimmed of the spaces around them; a first line that names the column ("Nom", "Élève",
// "Prénom"…) is skipped and told.
// A list whose first line titles a first-name column among others (the school register's export,
// whose header begins "Nom élève;Nom d'usage élève;Prénom élève;…", or "Nom;Prénom",
// "Prénom;Nom") gives the children by first name, and children of one first name by their
// surname's initial, or as many letters as it takes: "Anaïs M.", "Anaïs D.". When it has a class
// column ("Libellé classe"), the classes are told, and `className`, when given, keeps that
// class's children alone.
NameList read(QByteArrayView bytes, const QString& className = {});

// The table of a list file's bytes, decoded and cut into fields as read() does.
Table tableOf(QByteArrayView bytes);
// Where the names are, as read() takes them: the columns titled so by the first record, or the
// first column, its names as written unless each one ends (or begins) in capitals.
Columns guessColumns(const Table& table);
// The names of `table` from `columns`; `className`, when given, keeps that class's children.
NameList namesOf(const Table& table, const Columns& columns, const QString& className = {});

// Far beyond a school's list (ten thousand names take 200 kB): a larger file is not a list.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

// The names of the list file at `path`, or why it could not be read, in French and naming the
// file. A FIFO or a device is refused without waiting on it.
struct FileReading {
    Table table;
    QString problem;
};
FileReading readFile(const QString& path);

} // namespace namelist
