// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A spreadsheet file read back by a real spreadsheet program, Gnumeric's ssconvert: each cell's
// type as the program takes it, and what it shows of a date.

#include "core/storage/csv.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

struct ReadWorkbook {
    QString problem; // why it could not be read; empty when read
    QString sheet;   // the name of its (first) sheet
    // The first cell that scrolls when the sheet scrolls, "A2" when the header row is frozen.
    QString firstScrolledCell;
    // Each row's cells: "T:text" for a text cell, "N:7" for a number, "D:2026-03-11 10:00:00"
    // for a date, shown as "11/03/2026 10:00"; "" for an empty cell. Anything else, a formula
    // for one, is "?:" and what the program read.
    QList<QStringList> rows;
};

inline bool workbookReaderIsInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty();
}

namespace workbookreading {

// Runs ssconvert, with a home of its own; false with `problem` said if it failed.
inline bool convert(const QStringList& arguments, const QString& home, QString& problem)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("ssconvert"), arguments);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    problem = QStringLiteral("ssconvert %1 : %2")
                  .arg(arguments.join(u' '), QString::fromUtf8(process.readAllStandardError()));
    return false;
}

} // namespace workbookreading

inline ReadWorkbook readWorkbook(const QString& path)
{
    ReadWorkbook read;
    QTemporaryDir work;
    const QString xml = work.filePath(QStringLiteral("classeur.xml"));
    const QString shown = work.filePath(QStringLiteral("affiche.csv"));
    if (!workbookreading::convert(
            {QStringLiteral("-T"), QStringLiteral("Gnumeric_XmlIO:sax:0"), path, xml}, work.path(),
            read.problem) ||
        !workbookreading::convert(
            {QStringLiteral("-T"), QStringLiteral("Gnumeric_stf:stf_assistant"),
             QStringLiteral("-O"), QStringLiteral("format=preserve"), path, shown},
            work.path(), read.problem))
        return read;

    // What the program shows of each cell, for the dates.
    QList<QList<QByteArray>> shownRows;
    QFile shownFile(shown);
    if (!shownFile.open(QIODevice::ReadOnly)) {
        read.problem = shownFile.errorString();
        return read;
    }
    csv::forEachRecord(shownFile.readAll(), [&shownRows](const QList<QByteArrayView>& fields) {
        QList<QByteArray> row;
        for (const QByteArrayView field : fields)
            row.append(field.toByteArray());
        shownRows.append(row);
    });

    QFile xmlFile(xml);
    if (!xmlFile.open(QIODevice::ReadOnly)) {
        read.problem = xmlFile.errorString();
        return read;
    }
    QXmlStreamReader reader(&xmlFile);
    bool firstSheet = true;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"Sheet")
            firstSheet = false;
        if (!reader.isStartElement() || !firstSheet)
            continue;
        if (reader.name() == u"Name" && read.sheet.isEmpty()) {
            read.sheet = reader.readElementText();
        } else if (reader.name() == u"FreezePanes") {
            read.firstScrolledCell =
                reader.attributes().value(QLatin1StringView("UnfrozenTopLeft")).toString();
        } else if (reader.name() == u"Cell") {
            const int row = reader.attributes().value(QLatin1StringView("Row")).toInt();
            const int column = reader.attributes().value(QLatin1StringView("Col")).toInt();
            const QString type =
                reader.attributes().value(QLatin1StringView("ValueType")).toString();
            const QString value = reader.readElementText();
            while (read.rows.size() <= row)
                read.rows.append(QStringList());
            QStringList& cells = read.rows[row];
            while (cells.size() <= column)
                cells.append(QString());
            // Gnumeric shows a negative number with a minus sign, not a hyphen.
            const QString seen =
                row < shownRows.size() && column < shownRows[row].size()
                    ? QString::fromUtf8(shownRows[row][column]).replace(u'\u2212', u'-')
                    : QString();
            QString cell = QStringLiteral("?:") + value;
            if (type == u"60") {
                cell = QStringLiteral("T:") + value;
            } else if (type == u"40" && seen == value) {
                cell = QStringLiteral("N:") + value;
            } else if (type == u"40") {
                // Spreadsheets count days from 1899-12-30, 1970-01-01 being their day 25569.
                const qint64 seconds = std::llround((value.toDouble() - 25569) * 86400);
                const QDateTime clock =
                    QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, 0);
                if (seen == clock.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
                    cell = QStringLiteral("D:") +
                           clock.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                else
                    cell = QStringLiteral("?:%1 shown as %2").arg(value, seen);
            }
            cells[column] = cell;
        }
    }
    if (reader.hasError())
        read.problem = reader.errorString();
    return read;
}

// The rows a workbook should hold for a CSV of the Standard dialect, typed as readWorkbook()
// gives them: whole numbers as numbers, dates in the child's clock time, the rest as text. A
// CSV whose text cells were made harmless (a leading apostrophe) does not give its names back.
inline QList<QStringList> workbookRowsOf(const QByteArray& standardCsv)
{
    QList<QStringList> rows;
    csv::forEachRecord(standardCsv, [&rows](const QList<QByteArrayView>& fields) {
        QStringList cells;
        for (const QByteArrayView field : fields) {
            const QString text = QString::fromUtf8(field);
            bool whole = false;
            text.toLongLong(&whole);
            const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
            cells.append(text.isEmpty()   ? QString()
                         : whole          ? QStringLiteral("N:") + text
                         : date.isValid() ? QStringLiteral("D:") + text.left(19).replace(u'T', u' ')
                                          : QStringLiteral("T:") + text);
        }
        // An empty cell at the end of a row is no cell at all in a spreadsheet.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows.append(cells);
    });
    return rows;
}
