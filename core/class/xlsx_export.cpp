// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class/xlsx_export.h"

#include "core/class/export_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace classexport {
namespace {

constexpr qsizetype longestSheetName = 31;
// Spreadsheets count days from 1899-12-30: 1970-01-01 is their day 25569.
constexpr double epochDay = 25569;
constexpr double secondsPerDay = 24 * 60 * 60;
const char* const dateFormat = "dd/mm/yyyy hh:mm";
constexpr qsizetype dateWidth = 16;
constexpr qsizetype numberWidth = 6;
// A name longer than this is cut on screen, not in its cell.
constexpr qsizetype widestColumn = 50;

// The rows as the cells of one sheet, below its header row. The first failure is the one told;
// the mistakes' walk stops at the end of its child.
class SheetCells {
public:
    SheetCells(lxw_worksheet* sheet, lxw_format* date,
               const QList<classrecords::ChildRecord>& children, const QStringList& words)
        : sheet(sheet), date(date)
    {
        for (const classrecords::ChildRecord& child : children)
            names.append(child.name.toUtf8());
        for (const QString& word : words)
            this->words.append(word.toUtf8());
    }

    void name(qsizetype child) { text(names[child]); }
    void number(qint64 number)
    {
        keep(worksheet_write_number(sheet, row, column++, double(number), nullptr));
    }
    void moment(const Moment& moment)
    {
        // The time the child's machine showed, as the French CSV gives it.
        if (moment.isValid())
            keep(worksheet_write_number(sheet, row, column,
                                        double(moment.toSecsSinceEpoch() + moment.offsetFromUtc()) /
                                                secondsPerDay +
                                            epochDay,
                                        date));
        ++column;
    }
    void word(qsizetype word) { text(words[word]); }
    void empty() { ++column; }
    void endRow()
    {
        ++row;
        column = 0;
    }
    bool childDone() const { return failure == LXW_NO_ERROR; }

    lxw_error failure = LXW_NO_ERROR;

private:
    void text(const QByteArray& utf8)
    {
        // Always a text cell: "=1+1" stays what it says.
        if (!utf8.isEmpty())
            keep(worksheet_write_string(sheet, row, column, utf8.constData(), nullptr));
        ++column;
    }
    void keep(lxw_error error)
    {
        if (failure == LXW_NO_ERROR)
            failure = error;
    }

    lxw_worksheet* sheet;
    lxw_format* date;
    QList<QByteArray> names;
    QList<QByteArray> words;
    lxw_row_t row = 1;
    lxw_col_t column = 0;
};

QString reason(lxw_error error)
{
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        return u"une feuille de tableur ne prend que 1\u00a0048\u00a0576 lignes et la classe en "
               u"a davantage ; l'export en CSV les prend toutes"_s;
    return u"le classeur n'a pas pu être écrit (libxlsxwriter : %1)"_s.arg(
        QString::fromUtf8(lxw_strerror(error)));
}

// The columns' widths, in characters: each as wide as its title and its widest cell.
void setWidths(lxw_worksheet* sheet, const QList<Column>& columns,
               const QList<classrecords::ChildRecord>& children, const QStringList& words)
{
    qsizetype longestName = 0;
    for (const classrecords::ChildRecord& child : children)
        longestName = std::max(longestName, child.name.size());
    qsizetype longestWord = 0;
    for (const QString& word : words)
        longestWord = std::max(longestWord, word.size());
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const qsizetype content = columns[c].kind == CellKind::Name     ? longestName
                                  : columns[c].kind == CellKind::Word   ? longestWord
                                  : columns[c].kind == CellKind::Moment ? dateWidth
                                                                        : numberWidth;
        const qsizetype width = std::min(std::max(content, columns[c].title.size()), widestColumn);
        // A column's unit is the width of a digit: bold titles and letters take more.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(width) * 1.3 + 2, nullptr);
    }
}

// Makes the workbook in a folder of its own beside `out`, with the header row and `walk`'s rows,
// then copies it to `out`. libxlsxwriter writes to a path: a folder that nobody else can enter
// keeps it from being sent elsewhere on a shared folder.
QString writeXlsx(const QList<classrecords::ChildRecord>& children, const QList<Column>& columns,
                  const QStringList& words, const QString& className, QFileDevice& out,
                  const std::function<bool(SheetCells&)>& walk)
{
    const QString folder = QFileInfo(out.fileName()).absolutePath();
    QTemporaryDir work(folder + u"/.tikomar-classeur-XXXXXX"_s);
    if (!work.isValid())
        return u"impossible de préparer le classeur dans « %1 » : %2"_s.arg(folder,
                                                                            work.errorString());
    const QByteArray path = QFile::encodeName(work.filePath(u"classe.xlsx"_s));
    QByteArray temporaryFolder = QFile::encodeName(work.path());
    lxw_workbook_options options = {};
    // A school's rows go to disk as they are written, not into memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporaryFolder.data();
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return reason(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const QByteArray name = sheetName(className).toUtf8();
    lxw_error failure = workbook_validate_sheet_name(book, name.constData());
    lxw_worksheet* sheet =
        failure == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
    if (failure == LXW_NO_ERROR && !sheet)
        failure = LXW_ERROR_MEMORY_MALLOC_FAILED;
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, dateFormat);
    if (sheet) {
        setWidths(sheet, columns, children, words);
        worksheet_freeze_panes(sheet, 1, 0);
        for (qsizetype c = 0; c < columns.size() && failure == LXW_NO_ERROR; ++c)
            failure = worksheet_write_string(sheet, 0, lxw_col_t(c),
                                             columns[c].title.toUtf8().constData(), bold);
        SheetCells cells(sheet, date, children, words);
        if (failure == LXW_NO_ERROR && !walk(cells))
            failure = cells.failure;
    }
    // Closing frees the workbook, whatever happened.
    const lxw_error closing = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closing;
    if (failure != LXW_NO_ERROR)
        return reason(failure);

    QFile made(QFile::decodeName(path));
    if (!made.open(QIODevice::ReadOnly))
        return made.errorString();
    constexpr qint64 chunk = 1 << 20;
    while (!made.atEnd()) {
        const QByteArray bytes = made.read(chunk);
        if (made.error() != QFileDevice::NoError)
            return made.errorString();
        if (out.write(bytes) != bytes.size())
            return out.errorString();
    }
    return {};
}

} // namespace

QString sheetName(const QString& className)
{
    QString name;
    for (const QChar c : className)
        name += u"[]:*?/\\"_s.contains(c) ? u'-' : c;
    name = name.simplified();
    if (name.size() > longestSheetName)
        name.truncate(name.at(longestSheetName - 1).isHighSurrogate() ? longestSheetName - 1
                                                                      : longestSheetName);
    while (!name.isEmpty() && (name.front() == u'\'' || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'\'' || name.back().isSpace()))
        name.chop(1);
    return name.isEmpty() ? u"Classe"_s : name;
}

QString writeClassXlsx(const QList<classrecords::ChildRecord>& children, const QString& className,
                       QFileDevice& out)
{
    return writeXlsx(children, seriesColumns(), seriesWords(), className, out,
                     [&children](SheetCells& cells) {
                         writeSeriesRows(children, cells);
                         return cells.childDone();
                     });
}

QString
writeMistakesXlsx(const QList<classrecords::ChildRecord>& children, const QString& className,
                  QFileDevice& out,
                  const std::function<void(const QString& name, const QString& remark)>& remark)
{
    return writeXlsx(children, mistakeColumns(), mistakeWords(), className, out,
                     [&children, &remark](SheetCells& cells) {
                         return writeMistakeRows(children, cells, remark);
                     });
}

} // namespace classexport
