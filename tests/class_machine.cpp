// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One machine of a class, as a process of its own over a players' folder that others share:
//   class_machine record FOLDER NAME COUNT TAG [--reload] [--unique]
//     plays COUNT series for NAME, each ended by its clock, and prints "recorded POINTS" once a
//     series is in the file ("kept POINTS" when it is not yet); --reload chooses the player
//     again before each series, as a child coming back would; --unique gives series i the
//     score TAG * 1000 + i + 1, so that every series of every machine can be found again.
//   class_machine clean FOLDER
//     removes what crashes left, as Tikomar does when it starts.
//   class_machine rename FOLDER NAME NEW_NAME | retire FOLDER NAME | restore FOLDER NAME
//     changes the class list as the class view does (restore brings back the latest retired
//     child of that name), prints what it did and exits 1 if it did nothing.
// Exits 1 if any series could not be recorded by the end.

#include "core/roster.h"
#include "core/session.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int record(const QStringList& arguments)
{
    const QString folder = arguments.value(2) + u'/';
    const QString name = arguments.value(3);
    const int count = arguments.value(4).toInt();
    const int tag = arguments.value(5).toInt();
    const bool reload = arguments.contains(u"--reload"_s);
    const bool unique = arguments.contains(u"--unique"_s);

    Session session{PlayersFolder(folder)};
    session.exercise().setTimeCount([] { return 0; });
    QObject::connect(&session, &Session::problem, [](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    session.choosePlayer(name);
    if (!session.player())
        return 2;
    for (int i = 0; i < count; ++i) {
        if (reload)
            session.choosePlayer(name);
        const int points = unique ? tag * 1000 + i + 1 : 1 + (tag * 7 + i) % 20;
        session.prepareSeries();
        session.startSeries();
        for (int point = 0; point < points; ++point)
            session.check(QString::number(session.exercise().question().number()));
        const qsizetype unsavedBefore = session.unsavedSeries();
        while (session.isClockRunning())
            session.tick();
        std::printf("%s %d\n", session.unsavedSeries() > unsavedBefore ? "kept" : "recorded",
                    points);
        std::fflush(stdout);
    }
    return session.recordBeforeLeaving() ? 1 : 0;
}

int changeClassList(const QStringList& arguments)
{
    const QString& command = arguments[1];
    const QString& folder = arguments[2];
    const QString& name = arguments[3];
    roster::Change change;
    if (command == u"rename") {
        change = roster::rename(folder, name, arguments.value(4));
    } else if (command == u"retire") {
        change = roster::retire(folder, name);
    } else {
        const QList<roster::RetiredChild> retired = roster::retiredChildren(folder);
        const auto latest = std::ranges::find(retired, name, &roster::RetiredChild::name);
        if (latest == retired.end())
            return 2;
        change = roster::restore(folder, *latest, name);
    }
    std::printf("%s\n", change.message.toUtf8().constData());
    return change.made ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"record" && arguments.size() >= 6)
        return record(arguments);
    if (arguments.value(1) == u"clean" && arguments.size() == 3) {
        PlayersFolder(arguments[2] + u'/').removeStaleTemporaryFiles();
        return 0;
    }
    const QStringList changes{u"rename"_s, u"retire"_s, u"restore"_s};
    if (changes.contains(arguments.value(1)) &&
        arguments.size() == (arguments[1] == u"rename" ? 5 : 4))
        return changeClassList(arguments);
    std::fputs("usage: class_machine record FOLDER NAME COUNT TAG [--reload] [--unique]\n"
               "       class_machine clean FOLDER\n"
               "       class_machine rename FOLDER NAME NEW_NAME | retire FOLDER NAME | "
               "restore FOLDER NAME\n",
               stderr);
    return 2;
}
