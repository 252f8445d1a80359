// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/class_table_model.h"

#include "core/bidi.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;

namespace {

const QLocale french(QLocale::French, QLocale::France);

// Where a value is missing, the sort key puts the row before every row that has one.
constexpr double missing = std::numeric_limits<double>::lowest();

const SeriesResult* lastSeries(const ChildRecord& child)
{
    return child.series.isEmpty() ? nullptr : &child.series.last();
}

QString folderLabel(const QString& folder)
{
    return bidi::isolated(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

// Tooltips are rich text as soon as they look like markup: a name is shown as written.
QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : u"<p>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

} // namespace

QString frenchDateTime(const QDateTime& moment)
{
    return moment.isValid() ? french.toString(moment, u"dd/MM/yyyy HH:mm"_s) : QString();
}

void ClassTableModel::setChildren(QList<ChildRecord> children)
{
    beginResetModel();
    m_children = std::move(children);
    endResetModel();
}

int ClassTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_children.size());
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
        return child.level ? QVariant(*child.level) : QVariant();
    case Column::SeriesPlayed:
        return int(child.series.size());
    case Column::LastPoints:
        return last ? QVariant(last->points) : QVariant();
    case Column::LastDate:
        return last ? frenchDateTime(last->playedAt.toDateTime()) : QString();
    case Column::Best:
        return classrecords::bestPoints(child) ? QVariant(*classrecords::bestPoints(child))
                                               : QVariant();
    case Column::MeanOfLastFive:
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
        for (const QString& problem : child.problems + child.remarks)
            problems.append(bidi::isolated(problem));
        return problems.join(u" ; "_s);
    }
    case Column::Trend:
    case Column::Count:
        break;
    }
    return {};
}

QVariant ClassTableModel::sortKey(int row, Column column) const
{
    const ChildRecord& child = m_children[row];
    const SeriesResult* last = lastSeries(child);
    const auto orMissing = [](const auto& value) { return value ? double(*value) : missing; };
    switch (column) {
    case Column::Name:
        return row; // the rows are in French order already
    case Column::Level:
        return orMissing(child.level);
    case Column::SeriesPlayed:
        return double(child.series.size());
    case Column::LastPoints:
        return last ? double(last->points) : missing;
    case Column::LastDate:
        return last && last->playedAt.isValid() ? double(last->playedAt.toSecsSinceEpoch())
                                                : missing;
    case Column::Best:
        return orMissing(classrecords::bestPoints(child));
    case Column::MeanOfLastFive:
        return orMissing(classrecords::meanOfLast(child, meanLength));
    case Column::Trend: {
        const QList<int> points = classrecords::lastPoints(child, trendLength);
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
    const ChildRecord& child = m_children[index.row()];
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return display(child, column);
    case Qt::ToolTipRole:
        return column == Column::Problem || column == Column::Sources
                   ? plainToolTip(display(child, column).toString())
                   : QVariant();
    case SortRole:
        return sortKey(index.row(), column);
    case TrendRole:
        return QVariant::fromValue(classrecords::lastPoints(child, trendLength));
    case Qt::TextAlignmentRole:
        return column == Column::Name || column == Column::Sources || column == Column::Problem
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A child whose file could not be read wholly stands out, so it is not overlooked.
        return child.problems.isEmpty() ? QVariant() : QBrush(problemGround);
    default:
        return {};
    }
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {
        u"Élève"_s,
        u"Niveau"_s,
        u"Séries"_s,
        u"Dernière série"_s,
        u"Jouée le"_s,
        u"Meilleure"_s,
        u"Moyenne des 5 dernières"_s,
        u"Tendance"_s,
        u"Remarque"_s,
        u"Dossier"_s,
    };
    return titles.value(section);
}
