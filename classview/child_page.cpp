// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/child_page.h"

#include "classview/class_table_model.h"
#include "classview/report_painter.h"
#include "core/rules/french_words.h"
#include "core/rules/levels.h"
#include "core/storage/bidi.h"
#include "core/storage/mistakes.h"

#include <QPagedPaintDevice>

#include <algorithm>

using namespace Qt::StringLiterals;

using classrecords::ChildRecord;

namespace {

constexpr qsizetype lastSeriesShown = 10;
constexpr qreal largestChartShare = 0.5; // of the page's height

// The level reached and what it asks of the child, for the family.
QString levelReached(const ChildRecord& child)
{
    if (!child.level)
        return u"Niveau : illisible dans le fichier de l'élève."_s;
    if (levels::allLevelsDone(*child.level))
        return u"Niveau %1 sur %1 : %2."_s.arg(levels::lastLevel).arg(levels::allLevelsDoneWords());
    if (const auto range = levels::pictureRange(*child.level))
        return u"Niveau %1 sur %2 : lire les nombres de %3 à %4 sur une règle graduée."_s
            .arg(*child.level)
            .arg(levels::lastLevel)
            .arg(levels::firstNumber(*range))
            .arg(levels::lastNumber(*range));
    return u"Niveau %1."_s.arg(*child.level);
}

QString lastSeriesLine(const SeriesResult& last)
{
    QString line = u"Dernière série : %1 au niveau %2"_s.arg(french::count(last.points, u"point"))
                       .arg(last.level);
    if (last.playedAt.isValid())
        line += u", le "_s + frenchDateAndTime(last.playedAt.toDateTime());
    if (last.isInterrupted() || last.isUntimed())
        line += u", "_s + seriesEndText(last);
    return line;
}

QString seriesPlayedLine(const ChildRecord& child)
{
    const qsizetype interrupted = classrecords::interruptedCount(child);
    const QString line = u"Séries jouées : %1"_s.arg(child.series.size());
    if (interrupted == 0)
        return line;
    return line + (interrupted == 1 ? u", dont 1 interrompue avant la fin"_s
                                    : u", dont %1 interrompues avant la fin"_s.arg(interrupted));
}

ReportPainter::Table lastSeriesTable(const ChildRecord& child)
{
    const auto centre = Qt::AlignHCenter;
    ReportPainter::Table table{{{u"Série"_s, 0.8, centre},
                                {u"Jouée le"_s, 2.0, Qt::AlignLeft},
                                {u"Niveau"_s, 0.8, centre},
                                {u"Nombres"_s, 1.4, Qt::AlignLeft},
                                {u"Points"_s, 0.8, centre}},
                               {}};
    const qsizetype first = std::max<qsizetype>(0, child.series.size() - lastSeriesShown);
    // How each series ended, where a journal tells it: older journals leave the column out.
    const bool endsKnown =
        std::any_of(child.series.begin() + first, child.series.end(),
                    [](const SeriesResult& series) { return series.ending != SeriesEnd::Unknown; });
    if (endsKnown)
        table.columns.append({u"Fin"_s, 2.4, Qt::AlignLeft});
    for (qsizetype i = first; i < child.series.size(); ++i) {
        const SeriesResult& series = child.series[i];
        ReportPainter::Row row{
            {{QString::number(i + 1), std::nullopt},
             {series.playedAt.isValid() ? frenchDateAndTime(series.playedAt.toDateTime())
                                        : QString(),
              std::nullopt},
             {QString::number(series.level), std::nullopt},
             {u"de %1 à %2"_s.arg(series.first).arg(series.last), std::nullopt},
             {QString::number(series.points), std::nullopt}},
            {}};
        if (endsKnown)
            row.cells.append({seriesEndText(series), std::nullopt});
        table.rows.append(row);
    }
    return table;
}

} // namespace

void paintChildPage(QPagedPaintDevice& device, const ChildRecord& child)
{
    Period period;
    period.include(child.series);
    ReportPainter page(device, u"Tikomar – fiche de l'élève – imprimée le %1"_s.arg(
                                   frenchDateAndTime(QDateTime::currentDateTime())));
    page.heading(bidi::isolated(child.name), u"Lire un nombre sur une graduation"_s);
    page.text(u"Classe : "_s + classNamesShown(child.classNames));
    page.text(u"Année scolaire : "_s + french::schoolYear(QDate::currentDate()));
    page.text(u"Période : "_s + period.text());
    page.text(levelReached(child));
    if (!child.adaptedIn.isEmpty())
        page.text(u"Adaptations : "_s + adaptationsText(child) + u"."_s);
    if (child.series.isEmpty()) {
        page.text(u"Aucune série enregistrée."_s);
        page.finish();
        return;
    }
    page.text(seriesPlayedLine(child));
    page.text(lastSeriesLine(child.series.last()));
    // Only answers kept say anything of mistakes: older series kept none.
    const mistakes::Summary answers = mistakes::summarize(classrecords::readAnswers(child).series);
    if (answers.wrong + answers.right > 0)
        page.text(mistakes::dominantSentence(answers, bidi::isolated(child.name)));
    page.skip(page.page().height() * 0.02);

    const ReportPainter::Table table = lastSeriesTable(child);
    const QString tableTitle = table.rows.size() < child.series.size()
                                   ? u"Les %1 dernières séries"_s.arg(table.rows.size())
                                   : u"Toutes les séries"_s;
    // The chart takes what the table leaves, within reason.
    const qreal tableRoom = page.tableHeight(table) + page.page().height() * 0.06;
    page.chart(child,
               std::min(page.roomLeft() - tableRoom, page.page().height() * largestChartShare));
    page.skip(page.page().height() * 0.02);
    page.text(tableTitle, true);
    page.table(table);
    page.finish();
}
