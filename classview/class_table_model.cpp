// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_table_model.h"

#include "core/rules/levels.h"
#include "core/session.h"
#include "core/storage/bidi.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;

namespace {

// Answers a view's questions about the class from a list of child records: setChildren replaces
// the list, and data picks one record by row and turns it into text, a sort key, a tooltip, trend
// points or a background. Text and sort key are worked out apart, so 9 sorts before 12 and a blank
// cell still has its place in the order. The free functions word dates, durations, series ends and
// adaptations. Rows keep the order of the list, and sorting is left to a proxy that reads
// SortRole.
const QLocale french(QLocale::French, QLocale::France);

// Where a value is missing, the sort key puts the row before every row that has one.
constexpr double missing = std::numeric_limits<double>::lowest();

const SeriesResult* lastSeries(const ChildRecord& child)
{
    // The pointer leads into the record's own list, so it holds only while the record stays
    // unchanged; null for a child without any series.
    return child.series.isEmpty() ? nullptr : &child.series.last();
}

QString folderLabel(const QString& folder)
{
    // Cleaning first makes "a//b/" and "a/b" read the same, then the separators become those of
    // the system.
    return bidi::isolated(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

// A series with `time`, as Tikomar's clock counts it: 80 seconds, 107, 120.
int secondsWith(classsettings::Adaptations::Time time)
{
    // The tick count is dereferenced without a test, so time must be one that has a length;
    // adaptationsMeaning asks for ThirdMore, Usual and HalfMore only.
    return Session::secondsOf(*classsettings::seriesTicks(time, Exercise::ticksPerSeries));
}

// Whether the child's series are adapted: in every folder that holds them (1), in some (0.5), in
// none.
double adaptedShare(const ChildRecord& child)
{
    // Tested before the sizes are compared: a child with neither adaptations nor sources would
    // otherwise give 0 == 0 and count as fully adapted.
    if (child.adaptedIn.isEmpty())
        return 0.0;
    // One adapting folder out of two gives 0.5, two out of two give 1.0.
    return child.adaptedIn.size() == child.sources.size() ? 1.0 : 0.5;
}

// Tooltips are rich text as soon as they look like markup: a name is shown as written.
QString plainToolTip(const QString& text)
{
    // The paragraph makes Qt read the whole as rich text, so the escaped characters show as
    // themselves. Empty text stays empty, without an empty paragraph around it.
    return text.isEmpty() ? QString() : u"<p>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

} // namespace

QString frenchDateTime(const QDateTime& moment)
{
    // An invalid moment gives an empty text, which leaves the cell blank.
    return moment.isValid() ? french.toString(moment, u"dd/MM/yyyy HH:mm"_s) : QString();
}

QString seriesEndText(const SeriesResult& series)
{
    // Tested before the interruption, so a series without a time limit is worded this way whatever
    // its ending. Both texts go into a single arg call, so a marker inside one of them is not
    // filled by the other.
    if (series.isUntimed())
        return u"%1, en %2"_s.arg(classrecords::endText(series.ending),
                                  durationText(series.seconds));
    if (!series.isInterrupted())
        return classrecords::endText(series.ending);
    return u"interrompue après %1 s (%2)"_s.arg(series.seconds)
        .arg(classrecords::endText(series.ending));
}

QString durationText(int seconds)
{
    constexpr int secondsPerMinute = 60;
    // 59 gives "59 s", 60 already gives "1 min 0 s", and 125 gives 125 / 60 = 2 and 125 % 60 = 5,
    // so "2 min 5 s".
    if (seconds < secondsPerMinute)
        return u"%1 s"_s.arg(seconds);
    return u"%1 min %2 s"_s.arg(seconds / secondsPerMinute).arg(seconds % secondsPerMinute);
}

QString adaptationsMeaning()
{
    using Time = classsettings::Adaptations::Time;
    // Each arg call fills the lowest marker left, so the calls must keep the order of the numbers:
    // the longer series, the usual one, the one and a half. The last call fills both places of %4.
    return u"Tiers-temps : des séries de %1 s au lieu de %2 s ; temps × 1,5 : des séries de %3 s ; "
           u"sans limite de temps : la série finit à %4 points ou quand l'élève appuie sur "
           u"« J'ai fini ». Il faut toujours %4 points pour passer au niveau suivant. Andika et "
           u"OpenDyslexic : des polices plus faciles à lire ; gros caractères : la réponse et la "
           u"consigne écrites plus grand."_s.arg(secondsWith(Time::ThirdMore))
               .arg(secondsWith(Time::Usual))
               .arg(secondsWith(Time::HalfMore))
               .arg(levels::levelUpScore);
}

QString adaptationsText(const ChildRecord& child)
{
    const auto wordsOf = [](const classsettings::Adaptations& adaptations) {
        return classsettings::adaptationWords(adaptations).join(u", "_s);
    };
    // With an empty list this is true and the lambda never runs, so first() is not reached here.
    const bool alike = std::ranges::all_of(child.adaptedIn, [&child](const auto& source) {
        return source.second == child.adaptedIn.first().second;
    });
    // The share must be 1 as well: it keeps first() from an empty list, and a child adapted in one
    // folder out of two has the folder named, although the single entry is alike with itself.
    if (alike && adaptedShare(child) == 1.0)
        return wordsOf(child.adaptedIn.first().second);
    QStringList sources;
    // An empty list skips the loop and gives an empty text, the answer for a child whose series
    // are not adapted.
    for (const auto& [folder, adaptations] : child.adaptedIn)
        sources.append(u"%1 dans %2"_s.arg(wordsOf(adaptations), folderLabel(folder)));
    return sources.join(u" ; "_s);
}

void ClassTableModel::setChildren(QList<ChildRecord> children)
{
    // The reset tells views and proxies to drop their indexes, and pointers to the former records
    // end here too. The list may change only between the two calls.
    beginResetModel();
    records = std::move(children);
    endResetModel();
}

int ClassTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children: the table is flat.
    return parent.isValid() ? 0 : int(records.size());
}

int ClassTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::Count);
}

QVariant ClassTableModel::display(const ChildRecord& child, Column column) const
{
    const SeriesResult* last = lastSeries(child);
    switch (column) {
    case Column::Name:
        return bidi::isolated(child.name);
    case Column::Level:
        return child.level ? QVariant(levels::shownLevel(*child.level)) : QVariant();
    case Column::Adaptations:
        return adaptationsText(child);
    case Column::SeriesPlayed:
        return int(child.series.size());
    case Column::Interrupted: {
        // Blank rather than 0: the few children concerned stand out.
        const qsizetype interrupted = classrecords::interruptedCount(child);
        return interrupted > 0 ? QVariant(int(interrupted)) : QVariant();
    }
    case Column::LastPoints:
        // The interruption is tested first, so it wins over the missing time limit when both
        // apply, the other way round from seriesEndText.
        if (last && last->isInterrupted())
            return u"%1 (interrompue)"_s.arg(last->points);
        if (last && last->isUntimed())
            return u"%1 (sans limite, %2)"_s.arg(last->points).arg(durationText(last->seconds));
        return last ? QVariant(last->points) : QVariant();
    case Column::LastDate:
        return last ? frenchDateTime(last->playedAt.toDateTime()) : QString();
    case Column::Best:
        return classrecords::bestPoints(child) ? QVariant(*classrecords::bestPoints(child))
                                               : QVariant();
    case Column::MeanOfLastFive:
        // One decimal with the French comma: 12.5 shows as "12,5".
        if (const auto mean = classrecords::meanOfLast(child, meanLength))
            return french.toString(*mean, 'f', 1);
        return {};
    case Column::Sources: {
        QStringList labels;
        for (const QString& source : child.sources)
            labels.append(folderLabel(source));
        return labels.join(u", "_s);
    }
    case Column::Problem: {
        QStringList problems;
        // Problems come before remarks, but only problems colour the row in data.
        for (const QString& problem : child.problems + child.remarks)
            problems.append(bidi::isolated(problem));
        return problems.join(u" ; "_s);
    }
    // The trend has no text: its points go out through TrendRole.
    case Column::Trend:
    case Column::Count:
        break;
    }
    return {};
}

QVariant ClassTableModel::sortKey(int row, Column column) const
{
    const ChildRecord& child = records[row];
    const SeriesResult* last = lastSeries(child);
    // Turns an optional figure into a double, with the lowest double for none, so that blank cells
    // come first in ascending order and last in descending order.
    const auto orMissing = [](const auto& value) { return value ? double(*value) : missing; };
    switch (column) {
    case Column::Name:
        return row; // the rows are in French order already
    case Column::Level:
        return orMissing(child.level);
    case Column::Adaptations:
        return adaptedShare(child);
    case Column::SeriesPlayed:
        return double(child.series.size());
    case Column::Interrupted:
        return double(classrecords::interruptedCount(child));
    case Column::LastPoints:
        return last ? double(last->points) : missing;
    case Column::LastDate:
        // A series may exist without a readable date, hence the second test; seconds since the
        // epoch keep the time order that the text "31/01/2026" would lose.
        return last && last->playedAt.isValid() ? double(last->playedAt.toSecsSinceEpoch())
                                                : missing;
    case Column::Best:
        return orMissing(classrecords::bestPoints(child));
    case Column::MeanOfLastFive:
        return orMissing(classrecords::meanOfLast(child, meanLength));
    case Column::Trend: {
        const QList<int> points = classrecords::lastPoints(child, trendLength);
        // A single point has no slope, so the trend counts as missing below two complete points.
        return points.size() < 2 ? missing : classrecords::slope(points);
    }
    case Column::Sources:
    case Column::Problem:
        return display(child, column);
    case Column::Count:
        break;
    }
    return {};
}

QVariant ClassTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ChildRecord& child = records[index.row()];
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return display(child, column);
    case Qt::ToolTipRole:
        return toolTip(child, column);
    case SortRole:
        return sortKey(index.row(), column);
    case TrendRole:
        // Given for any column of the row, the same points that sortKey takes the slope of.
        return QVariant::fromValue(classrecords::lastPoints(child, trendLength));
    case Qt::TextAlignmentRole:
        return column == Column::Name || column == Column::Sources || column == Column::Problem ||
                       column == Column::Adaptations
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A child whose file could not be read wholly stands out, so it is not overlooked.
        return child.problems.isEmpty() ? QVariant() : QBrush(problemGround);
    default:
        return {};
    }
}

QVariant ClassTableModel::toolTip(const ChildRecord& child, Column column) const
{
    switch (column) {
    case Column::Problem:
    case Column::Sources:
        return plainToolTip(display(child, column).toString());
    case Column::Adaptations:
        return child.adaptedIn.isEmpty() ? QVariant() : plainToolTip(adaptationsMeaning());
    case Column::LastPoints:
        // Only an interrupted last series needs explaining; a complete one gets no tooltip.
        if (!child.series.isEmpty() && child.series.last().isInterrupted())
            return plainToolTip(u"Dernière série "_s + seriesEndText(child.series.last()) +
                                u" : elle ne compte ni dans la meilleure, ni dans la moyenne, ni "
                                u"dans la tendance."_s);
        return {};
    default:
        return {};
    }
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Header tooltips are taken here, before the next test hands every role but the horizontal
    // titles to the base class.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return headerToolTip(Column(section));
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of Column, where Problem comes before Sources; a column added or
    // moved there must be added or moved here.
    static const QStringList titles = {
        u"Élève"_s,    u"Niveau"_s,       u"Adaptations"_s,
        u"Séries"_s,   u"Interrompues"_s, u"Dernière série"_s,
        u"Jouée le"_s, u"Meilleure"_s,    u"Moyenne des 5 dernières"_s,
        u"Tendance"_s, u"Remarque"_s,     u"Dossier"_s,
    };
    // value gives an empty title for a section outside the list, where an index would not be
    // allowed.
    return titles.value(section);
}

QString ClassTableModel::fullSeriesNote()
{
    return u"Meilleure, moyenne et tendance : séries complètes seulement. Une série interrompue "
           u"(« Niveau précédent », « Niveau suivant », « Changer de joueur » ou Tikomar fermé "
           u"avant la fin) est comptée à part."_s;
}

QVariant ClassTableModel::headerToolTip(Column column)
{
    switch (column) {
    case Column::Adaptations:
        // plainToolTip escapes the ">" of the menu path, so it is shown as a character.
        return plainToolTip(adaptationsMeaning() +
                            u" « Élèves » > « Réglages de la classe… » les donne à un élève."_s);
    case Column::Interrupted:
        return plainToolTip(u"Séries arrêtées avant la fin : par « Niveau précédent », « Niveau "
                            u"suivant », « Changer de joueur », ou en fermant Tikomar."_s);
    case Column::Best:
        return plainToolTip(u"La meilleure des séries complètes."_s);
    case Column::MeanOfLastFive:
        return plainToolTip(u"La moyenne des %1 dernières séries complètes."_s.arg(meanLength));
    case Column::Trend:
        // The two numbers are the constants the code itself uses, so the text follows when
        // trendLength or the score changes.
        return plainToolTip(u"Les %1 dernières séries complètes ; la ligne tiretée marque les %2 "
                            u"points du niveau suivant."_s.arg(trendLength)
                                .arg(levels::levelUpScore));
    default:
        return {};
    }
}
