// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/mistakes.h"

#include "core/rules/french_words.h"
#include "core/storage/append_log.h"
#include "core/storage/decimal.h"
#include "core/storage/folders.h"
#include "core/storage/journal.h"
#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace mistakes {
namespace {

// Keeps, for each player, a CSV file of the answers given in each series, and turns those answers
// into counts and sentences for adults. Writing goes through append(), which formats a series with
// lines() and adds it under the recording lock. Reading goes from readBytes() through parse() to
// forEachSeries(), which regroups consecutive lines into series. A Tally then classifies each
// wrong answer with kindOf() and adds up the counts, and its Summary gives the dominant kind and
// the sentence shown. The two line words and the field order are shared by lines() and
// forEachSeries(), so they must change together.
constexpr QByteArrayView wrongWord = "erreur";
constexpr QByteArrayView rightWord = "justes";
// The text before its first comma is neither of the two line words, so forEachSeries() skips this
// line like any other it doesn't know.
const QByteArray header = "# Réponses de chaque série : « erreur,date,niveau,règle,demandé,tapé,"
                          "seconde » pour chaque erreur, « justes,date,niveau,dixièmes de seconde "
                          "de chaque bonne réponse ».\n";
constexpr qsizetype maxLineBytes = 4096;

// The line's first fields, cut at its commas in place; a field past the last kept is left out.
// Returns how many fields were found.
template <size_t count>
qsizetype splitFields(QByteArrayView line, std::array<QByteArrayView, count>& fields)
{
    // Empty fields count: "justes,D,5," gives four, the last one empty. A line without a comma
    // gives one field, and the count stops at the array's size even when more commas follow. The
    // views point into the line's own bytes.
    qsizetype found = 0;
    for (qsizetype start = 0; found < qsizetype(count);) {
        const qsizetype comma = line.indexOf(',', start);
        fields[size_t(found++)] = line.sliced(start, (comma < 0 ? line.size() : comma) - start);
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return found;
}

} // namespace

// Swapping digits changes a number by a multiple of 9, so it can't also be a difference of 1, 5 or
// 10: testing it first takes nothing from the other kinds.
Kind kindOf(int asked, int typed)
{
    const int difference = std::abs(typed - asked);
    // Tens and units swapped within the same hundreds: 43 and 34, 105 and 150.
    const int hundreds = asked / 100 * 100;
    const int tens = asked % 100 / 10, units = asked % 10;
    // Both guards matter: 44 swapped is still 44, which is no mistake, and 7 would swap to 70,
    // though a single digit has no tens to exchange. For 105, hundreds is 100, tens 0 and units 5,
    // which gives 150.
    if (typed != asked && asked >= 10 && typed == hundreds + units * 10 + tens)
        return Kind::SwappedDigits;
    switch (difference) {
    case 1:
        return Kind::OneTickOff;
    case 5:
        return Kind::WrongLabel;
    case 10:
        return Kind::TenOff;
    default:
        return Kind::Other;
    }
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::OneTickOff:
        return u"une graduation d'écart"_s;
    case Kind::WrongLabel:
        return u"compté depuis le mauvais repère"_s;
    case Kind::SwappedDigits:
        return u"dizaines et unités inversées"_s;
    case Kind::TenOff:
        return u"une dizaine d'écart"_s;
    case Kind::Other:
        break;
    }
    return u"autre erreur"_s;
}

std::optional<Kind> Summary::dominant() const
{
    // Without this, all counts would be zero and the search below would name the first kind.
    if (wrong == 0)
        return std::nullopt;
    // Ties go to the kind listed first: the more precise the kind, the more a teacher can do.
    int best = 0;
    for (int k = 1; k < kindCount; ++k) {
        // Strictly greater, so that an equal count further on doesn't replace the one found:
        // counts of 2, 0, 2, 1, 0 give OneTickOff.
        if (byKind[k] > byKind[best])
            best = k;
    }
    return Kind(best);
}

std::optional<Kind> Summary::usualDominant() const
{
    const std::optional<Kind> kind = dominant();
    // An empty kind doesn't equal Kind::Other, so a summary without mistakes passes through as
    // empty too.
    return kind == Kind::Other ? std::nullopt : kind;
}

double Summary::share(Kind kind) const
{
    // Zero mistakes would otherwise divide zero by zero.
    return wrong == 0 ? 0.0 : double(byKind[int(kind)]) / double(wrong);
}

bool withinPeriod(const Moment& at, const Moment& from, const Moment& to)
{
    // Both bounds are included: a series played exactly at either one is within the period. An
    // invalid bound drops its half of the test.
    return !(from.isValid() && at.isBefore(from)) && !(to.isValid() && to.isBefore(at));
}

// Dates aren't compared here: each answer replaces the latest example of its kind, so series must
// be added oldest first, the order in which forEachSeries() hands them over.
void Tally::add(const SeriesAnswers& series)
{
    right += int(series.rightTenths.size());
    for (const WrongAnswer& answer : series.wrong) {
        const int kind = int(kindOf(answer.asked, answer.typed));
        ++wrong;
        ++byKind[kind];
        ++misread[answer.asked];
        latest[kind] = Example{series.playedAt, answer};
    }
}

// Unlike the adding of a series, this compares dates, since the tallies of two children can come
// in either order. On equal dates the added tally's example wins.
void Tally::add(const Tally& other)
{
    wrong += other.wrong;
    right += other.right;
    for (int k = 0; k < kindCount; ++k) {
        byKind[k] += other.byKind[k];
        const std::optional<Example>& theirs = other.latest[k];
        if (theirs && (!latest[k] || !theirs->playedAt.isBefore(latest[k]->playedAt)))
            latest[k] = theirs;
    }
    for (auto it = other.misread.cbegin(); it != other.misread.cend(); ++it)
        misread[it.key()] += it.value();
}

Summary Tally::summary() const
{
    Summary summary;
    summary.wrong = wrong;
    summary.right = right;
    summary.byKind = byKind;
    for (int k = 0; k < kindCount; ++k) {
        if (latest[k])
            summary.example[k] = latest[k]->answer;
    }
    for (auto it = misread.cbegin(); it != misread.cend(); ++it)
        summary.mostMisread.append({it.key(), it.value()});
    // The hash gives its entries in no set order. Each number appears once, so breaking ties by
    // the smaller number makes the result the same every time: 43 three times, 34 three times and
    // 50 once give 34, 43, 50.
    std::sort(summary.mostMisread.begin(), summary.mostMisread.end(),
              [](const auto& a, const auto& b) {
                  return a.second != b.second ? a.second > b.second : a.first < b.first;
              });
    // Cut only after sorting, otherwise a number misread often could be lost.
    if (summary.mostMisread.size() > mostMisreadShown)
        summary.mostMisread.resize(mostMisreadShown);
    return summary;
}

Summary summarize(const QList<SeriesAnswers>& series, const Moment& from, const Moment& to)
{
    Tally tally;
    for (const SeriesAnswers& answers : series) {
        if (withinPeriod(answers.playedAt, from, to))
            tally.add(answers);
    }
    return tally.summary();
}

QString dominantSentence(const Summary& summary, const QString& name)
{
    const std::optional<Kind> kind = summary.dominant();
    if (!kind)
        return u"%1 n'a pas fait d'erreur sur cette période."_s.arg(name);
    // Adding one half before the cut to int rounds to the nearest: 2 mistakes of 3 give 66.67,
    // then 67.17, shown as 67.
    const int percent = int(summary.share(*kind) * 100.0 + 0.5);
    switch (*kind) {
    case Kind::OneTickOff:
        // The name goes in last, here and below, so that a name holding something like "%1" isn't
        // itself filled in with the percentage.
        return u"Le plus souvent (%1 % des erreurs), %2 se trompe d'une graduation : il faut "
               u"compter les traits à partir du bon côté du repère."_s.arg(percent)
                   .arg(name);
    case Kind::WrongLabel:
        return u"Le plus souvent (%1 % des erreurs), %2 compte à partir du mauvais nombre écrit "
               u"sous la règle : il faut partir du nombre le plus proche."_s.arg(percent)
                   .arg(name);
    case Kind::SwappedDigits:
        return u"Le plus souvent (%1 % des erreurs), %2 inverse les dizaines et les unités en "
               u"écrivant le nombre (34 pour 43)."_s.arg(percent)
                   .arg(name);
    case Kind::TenOff:
        return u"Le plus souvent (%1 % des erreurs), %2 se trompe d'une dizaine (33 ou 53 "
               u"pour 43)."_s.arg(percent)
                   .arg(name);
    case Kind::Other:
        break;
    }
    return u"Les erreurs %1 ne ressemblent pas aux erreurs habituelles de lecture d'une "
           u"graduation."_s.arg(french::ofName(name));
}

QString pathFor(const QString& playersFolder, const QString& name)
{
    return QDir(playersFolder).filePath(journal::folderName + u"/erreurs/"_s + name + u".csv"_s);
}

// A wrong answer 34 for 43, on a ruler starting at 30, at second 12 of a level 5 series, gives
// "erreur,DATE,5,30,43,34,12". Right answers of 1.8 s and 2.5 s then give "justes,DATE,5,18 25".
QByteArray lines(const SeriesAnswers& answers)
{
    const QByteArray date = answers.playedAt.iso();
    const QByteArray level = QByteArray::number(answers.level);
    QByteArray bytes;
    const auto start = [&](QByteArrayView word) {
        bytes += word;
        bytes += ',' + date + ',' + level;
    };
    for (const WrongAnswer& wrong : answers.wrong) {
        start(wrongWord);
        for (const int number : {wrong.rulerStart, wrong.asked, wrong.typed, wrong.second})
            bytes += ',' + QByteArray::number(number);
        bytes += '\n';
    }
    // Always written, last: it ends the series, even one without a right answer.
    start(rightWord);
    // Written even when no time follows: forEachSeries() wants four fields on this line, and the
    // last may be empty.
    bytes += ',';
    for (qsizetype i = 0; i < answers.rightTenths.size(); ++i)
        bytes += (i == 0 ? "" : " ") + QByteArray::number(answers.rightTenths[i]);
    bytes += '\n';
    return bytes;
}

std::optional<storage::Failure> append(const QString& playersFolder, const QString& name,
                                       const SeriesAnswers& answers)
{
    // Checked before the path is built, as the name becomes part of it: a slash would lead to
    // another folder.
    if (!playerfile::isUsableName(name))
        return storage::Failure{
            u"Pas de fichier de réponses pour le nom « %1 »."_s.arg(name), EINVAL, {}};
    const QString path = pathFor(playersFolder, name);
    const QString folder = QFileInfo(path).path();
    // The journal folder first, then the answers folder inside it.
    for (const QString& made : {QFileInfo(folder).path(), folder}) {
        if (const int error = folders::makeOne(made))
            return appendlog::failure(u"Impossible de créer le dossier « %1 »"_s, made, error);
    }
    try {
        // Written off the window's thread: it may wait for the lock as long as a recording.
        const playerfile::RecordingLock lock(playersFolder, name,
                                             QDir(playersFolder).filePath(name));
        std::optional<appendlog::Opened> log = appendlog::openToAdd(path);
        if (!log)
            return appendlog::failure(u"Impossible d'ouvrir les réponses « %1 »"_s, path);
        const QByteArray added = lines(answers);
        // The size is read and acted on under the lock. With 524,000 bytes in the file, adding 300
        // would pass the limit of 524,288, so a tail of at most 262,144 bytes is kept.
        if (log->status.st_size + added.size() > maxFileBytes) {
            // The newest half stays: a teacher looks at the last months.
            const std::optional<QByteArray> kept =
                appendlog::readTail(log->file.get(), maxFileBytes / 2);
            if (!kept)
                return appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path);
            // The header stood at the start of the file, which the tail leaves out, so it is put
            // back. A last line without its line feed is then ended, or the first new line would
            // be glued to it.
            QByteArray content = header + *kept;
            if (!content.endsWith('\n'))
                content += '\n';
            const storage::Result<storage::Written> written =
                playerfile::replaceFile(path, content + added);
            // A failure can be returned here although the new content is in place: folderNotSynced
            // reports on the folder, not on the file's replacement.
            return written ? written->folderNotSynced : written.failure();
        }
        if (!appendlog::add(*log, header, added))
            return appendlog::failure(u"Impossible d'écrire les réponses « %1 »"_s, path);
        return std::nullopt;
    } catch (const playerfile::FileError& error) {
        return error.failure;
    }
}

void forEachSeries(QByteArrayView bytes, const std::function<void(SeriesAnswers&&)>& take,
                   Keep keep)
{
    std::optional<SeriesAnswers> current;
    QByteArrayView currentDate;
    bool closed = false;
    // Moves the series out, so `current` must be replaced right after, or not used again.
    const auto hand = [&] {
        if (current && (keep == Keep::Everything || !current->wrong.isEmpty()))
            take(*std::move(current));
    };
    playerfile::forEachLine(bytes, [&](QByteArrayView line) {
        if (line.size() > maxLineBytes)
            return;
        std::array<QByteArrayView, 7> fields;
        const qsizetype count = splitFields(line, fields);
        const bool wrong = count >= 7 && fields[0] == wrongWord;
        const bool right = count >= 4 && fields[0] == rightWord;
        if (!wrong && !right)
            return;
        // A level that can't be read counts as 0, which keeps the line's answers instead of losing
        // them.
        const int level = decimal::parse(fields[2]).value_or(0);
        // A series' "justes" line ends it: the next line starts another, even of the same date.
        if (!current || closed || fields[1] != currentDate || current->level != level) {
            hand();
            current = SeriesAnswers{Moment::fromIso(fields[1]), level, {}, {}};
            // A view into `bytes`, compared as raw text: the date is parsed only when a series
            // starts, and the bytes must stay alive during the whole call.
            currentDate = fields[1];
        }
        // Set before the early returns below, so that a "justes" line ends its series even when
        // its times aren't wanted.
        closed = right;
        if (wrong) {
            const auto ruler = decimal::parse(fields[3]), asked = decimal::parse(fields[4]),
                       typed = decimal::parse(fields[5]), second = decimal::parse(fields[6]);
            // One unreadable number drops this answer alone; the series stays open for its next
            // lines.
            if (ruler && asked && typed && second)
                current->wrong.append({*ruler, *asked, *typed, *second});
            return;
        }
        if (keep == Keep::WrongAnswers)
            return;
        QByteArrayView times = fields[3];
        while (!times.isEmpty()) {
            const qsizetype space = times.indexOf(' ');
            // A time that can't be read is skipped and the rest of the list is still taken.
            if (const std::optional<int> value =
                    decimal::parse(times.first(space < 0 ? times.size() : space)))
                current->rightTenths.append(*value);
            times = space < 0 ? QByteArrayView() : times.sliced(space + 1);
        }
    });
    hand();
}

QList<SeriesAnswers> parse(QByteArrayView bytes, Keep keep)
{
    QList<SeriesAnswers> series;
    forEachSeries(
        bytes, [&series](SeriesAnswers&& answers) { series.append(std::move(answers)); }, keep);
    return series;
}

storage::Result<QByteArray> readBytes(const QString& playersFolder, const QString& name)
{
    const QString path = pathFor(playersFolder, name);
    const playerfile::Descriptor file = appendlog::openToRead(path);
    // A child without an answers file has made none yet: that is an empty success, not a failure.
    if (!file.isOpen() && errno == ENOENT)
        return QByteArray();
    if (!file.isOpen())
        return appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path);
    // Past the limit the end of the file is read, where the newest series are.
    std::optional<QByteArray> bytes = appendlog::readTail(file.get(), maxFileBytes);
    if (!bytes)
        return appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path);
    return *std::move(bytes);
}

Reading read(const QString& playersFolder, const QString& name, Keep keep)
{
    const storage::Result<QByteArray> bytes = readBytes(playersFolder, name);
    if (!bytes)
        return {{}, bytes.failure()};
    return {parse(*bytes, keep), {}};
}

} // namespace mistakes
