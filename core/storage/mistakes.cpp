// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/mistakes.h"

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

constexpr QByteArrayView wrongWord = "erreur";
constexpr QByteArrayView rightWord = "justes";
const QByteArray header = "# Réponses de chaque série : « erreur,date,niveau,règle,demandé,tapé,"
                          "seconde » pour chaque erreur, « justes,date,niveau,dixièmes de seconde "
                          "de chaque bonne réponse ».\n";
constexpr qsizetype maxLineBytes = 4096;

QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    for (qsizetype start = 0;;) {
        const qsizetype comma = line.indexOf(',', start);
        fields.append(line.sliced(start, (comma < 0 ? line.size() : comma) - start));
        if (comma < 0)
            return fields;
        start = comma + 1;
    }
}

} // namespace

Kind kindOf(int asked, int typed)
{
    const int difference = std::abs(typed - asked);
    // Tens and units swapped within the same hundreds: 43 and 34, 105 and 150.
    const int hundreds = asked / 100 * 100;
    const int tens = asked % 100 / 10, units = asked % 10;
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
    if (wrong == 0)
        return std::nullopt;
    // Ties go to the kind listed first: the more precise the kind, the more a teacher can do.
    int best = 0;
    for (int k = 1; k < kindCount; ++k) {
        if (byKind[k] > byKind[best])
            best = k;
    }
    return Kind(best);
}

double Summary::share(Kind kind) const
{
    return wrong == 0 ? 0.0 : double(byKind[int(kind)]) / double(wrong);
}

Summary summarize(const QList<SeriesAnswers>& series, const Moment& from, const Moment& to)
{
    Summary summary;
    QHash<int, int> misread;
    for (const SeriesAnswers& answers : series) {
        if ((from.isValid() && answers.playedAt.isBefore(from)) ||
            (to.isValid() && to.isBefore(answers.playedAt)))
            continue;
        summary.right += int(answers.rightTenths.size());
        for (const WrongAnswer& wrong : answers.wrong) {
            const int kind = int(kindOf(wrong.asked, wrong.typed));
            ++summary.wrong;
            ++summary.byKind[kind];
            ++misread[wrong.asked];
            summary.example[kind] = wrong;
        }
    }
    for (auto it = misread.cbegin(); it != misread.cend(); ++it)
        summary.mostMisread.append({it.key(), it.value()});
    std::sort(summary.mostMisread.begin(), summary.mostMisread.end(),
              [](const auto& a, const auto& b) {
                  return a.second != b.second ? a.second > b.second : a.first < b.first;
              });
    if (summary.mostMisread.size() > mostMisreadShown)
        summary.mostMisread.resize(mostMisreadShown);
    return summary;
}

QString dominantSentence(const Summary& summary, const QString& name)
{
    const std::optional<Kind> kind = summary.dominant();
    if (!kind)
        return u"%1 n'a pas fait d'erreur sur cette période."_s.arg(name);
    const int percent = int(summary.share(*kind) * 100.0 + 0.5);
    switch (*kind) {
    case Kind::OneTickOff:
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
    return u"Les erreurs de %1 sont variées : aucune sorte ne domine."_s.arg(name);
}

QString pathFor(const QString& playersFolder, const QString& name)
{
    return QDir(playersFolder).filePath(journal::folderName + u"/erreurs/"_s + name + u".csv"_s);
}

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
    bytes += ',';
    for (qsizetype i = 0; i < answers.rightTenths.size(); ++i)
        bytes += (i == 0 ? "" : " ") + QByteArray::number(answers.rightTenths[i]);
    bytes += '\n';
    return bytes;
}

std::optional<storage::Failure> append(const QString& playersFolder, const QString& name,
                                       const SeriesAnswers& answers)
{
    if (!playerfile::isUsableName(name))
        return storage::Failure{
            u"Pas de fichier de réponses pour le nom « %1 »."_s.arg(name), EINVAL, {}};
    const QString path = pathFor(playersFolder, name);
    const QString folder = QFileInfo(path).path();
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
        if (log->status.st_size + added.size() > maxFileBytes) {
            // The newest half stays: a teacher looks at the last months.
            const std::optional<QByteArray> kept =
                appendlog::readTail(log->file.get(), maxFileBytes / 2);
            if (!kept)
                return appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path);
            QByteArray content = header + *kept;
            if (!content.endsWith('\n'))
                content += '\n';
            const storage::Result<storage::Written> written =
                playerfile::replaceFile(path, content + added);
            return written ? written->folderNotSynced : written.failure();
        }
        if (!appendlog::add(*log, header, added))
            return appendlog::failure(u"Impossible d'écrire les réponses « %1 »"_s, path);
        return std::nullopt;
    } catch (const playerfile::FileError& error) {
        return error.failure;
    }
}

QList<SeriesAnswers> parse(QByteArrayView bytes)
{
    QList<SeriesAnswers> series;
    bool closed = false;
    playerfile::forEachLine(bytes, [&series, &closed](QByteArrayView line) {
        if (line.size() > maxLineBytes)
            return;
        const QList<QByteArrayView> fields = fieldsOf(line);
        const bool wrong = fields.size() >= 7 && fields[0] == wrongWord;
        const bool right = fields.size() >= 4 && fields[0] == rightWord;
        if (!wrong && !right)
            return;
        const int level = decimal::parse(fields[2]).value_or(0);
        const Moment playedAt = Moment::fromIso(fields[1]);
        // A series' "justes" line ends it: the next line starts another, even of the same date.
        if (series.isEmpty() || closed || !(series.last().playedAt == playedAt) ||
            series.last().level != level)
            series.append({playedAt, level, {}, {}});
        closed = right;
        SeriesAnswers& answers = series.last();
        if (wrong) {
            const auto ruler = decimal::parse(fields[3]), asked = decimal::parse(fields[4]),
                       typed = decimal::parse(fields[5]), second = decimal::parse(fields[6]);
            if (ruler && asked && typed && second)
                answers.wrong.append({*ruler, *asked, *typed, *second});
            return;
        }
        const QByteArray times = fields[3].toByteArray().replace(' ', ',');
        for (const QByteArrayView tenths : fieldsOf(times)) {
            if (const std::optional<int> value = decimal::parse(tenths))
                answers.rightTenths.append(*value);
        }
    });
    return series;
}

Reading read(const QString& playersFolder, const QString& name)
{
    const QString path = pathFor(playersFolder, name);
    const playerfile::Descriptor file = appendlog::openToRead(path);
    if (!file.isOpen() && errno == ENOENT)
        return {};
    if (!file.isOpen())
        return {{}, appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path)};
    const std::optional<QByteArray> bytes = appendlog::readTail(file.get(), maxFileBytes);
    if (!bytes)
        return {{}, appendlog::failure(u"Impossible de lire les réponses « %1 »"_s, path)};
    return {parse(*bytes), {}};
}

} // namespace mistakes
