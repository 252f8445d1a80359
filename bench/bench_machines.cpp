// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Many machines of a class recording at once into one players' folder, each a process of its own:
//   bench_machines [--machines 8] [--series 300] [--children 1] [--folder FOLDER]
// With one child, every machine records the same child, the hardest case for the lock; with as
// many children as machines, each machine its own. FOLDER may be a network share's mount point.
// Prints the series recorded per second and the series lost, which must be 0.

#include "core/class/class_records.h"
#include "core/storage/player_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{u"machines"_s, u"Machines recording at once."_s, u"N"_s, u"8"_s},
         {u"series"_s, u"Series each machine records."_s, u"N"_s, u"300"_s},
         {u"children"_s, u"Children they share."_s, u"N"_s, u"1"_s},
         {u"folder"_s, u"The players' folder (a new one by default)."_s, u"FOLDER"_s}});
    parser.process(application);
    const int machines = parser.value(u"machines"_s).toInt();
    const int series = parser.value(u"series"_s).toInt();
    const int children = std::max(1, parser.value(u"children"_s).toInt());
    QTemporaryDir scratch;
    const QString folder = parser.isSet(u"folder"_s) ? parser.value(u"folder"_s) : scratch.path();

    const auto childName = [](int child) { return u"Enfant %1"_s.arg(child + 1); };
    for (int child = 0; child < children; ++child) {
        QFile file(folder + u'/' + childName(child));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("*_*\n1\nTes r\xc3\xa9sultats :\n") < 0) {
            std::fprintf(stderr, "cannot write in %s\n", qPrintable(folder));
            return 1;
        }
    }

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int m = 0; m < machines; ++m) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->start(QStringLiteral(CLASS_MACHINE),
                       {u"record"_s, folder, childName(m % children), QString::number(series),
                        QString::number(m + 1)});
    }
    qsizetype reported = 0;
    for (auto& process : processes) {
        process->waitForFinished(-1);
        for (const QByteArray& line : process->readAllStandardOutput().split('\n'))
            reported += line.startsWith("recorded ") || line.startsWith("kept ") ? 1 : 0;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    qsizetype inFiles = 0;
    for (int child = 0; child < children; ++child) {
        const playerfile::Lines lines =
            playerfile::readLines(folder + u'/' + childName(child)).value_or({});
        for (qsizetype i = 3; i < lines.size(); ++i)
            inFiles += playerfile::parseResultLine(lines.at(i)) ? 1 : 0;
    }
    const qsizetype played = qsizetype(machines) * series;
    std::printf("%d machines x %d series on %d child(ren): %.1f s, %.0f series recorded per "
                "second, %lld played, %lld in the files, %lld lost\n",
                machines, series, children, seconds, double(inFiles) / seconds, qlonglong(reported),
                qlonglong(inFiles), qlonglong(played - inFiles));
    return played == inFiles ? 0 : 1;
}
