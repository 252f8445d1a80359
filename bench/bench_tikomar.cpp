// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long Tikomar takes for what a child waits on: opening the window, a new question, and
// recording a series in a player file that has grown long.

#include "app/resource_registry.h"
#include "core/player_file.h"
#include "core/session.h"
#include "ui/main_window.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

class BenchTikomar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QDir::setCurrent(folder.path());
    }

    void openingTheWindow()
    {
        QBENCHMARK
        {
            Session session;
            MainWindow window(session);
        }
    }

    // The first question on a ruler decodes its picture; later ones find it decoded.
    void decodingARuler()
    {
        const registry::Resource* ruler = registry::find(u"53p");
        QBENCHMARK
        {
            QPixmap picture;
            picture.loadFromData(ruler->data, "PNG");
        }
    }

    void askingAQuestionOnADecodedRuler()
    {
        Session session;
        MainWindow window(session);
        int timeCount = 0;
        session.exercise().setTimeCount([&timeCount] { return timeCount; });
        session.exercise().setLevel(16);
        session.prepareSeries();
        session.startSeries();
        const auto answerRight = [&session] {
            session.check(QString::number(session.exercise().question().number()));
        };
        // Every ruler of level 16 shown once.
        for (; timeCount < 20; ++timeCount)
            answerRight();
        QBENCHMARK
        {
            ++timeCount; // a new ruler most of the time
            answerRight();
        }
    }

    void recordingASeriesAfterAYearOfPlay()
    {
        const PlayersFolder players;
        players.create();
        QByteArrayList results;
        for (int series = 0; series < 2000; ++series)
            results.append(playerfile::resultLine(3, 3, 27, series % 40).toUtf8());
        playerfile::replaceFile(players.path() + u"Marie"_qs,
                                playerfile::rewrittenContent(3, results, results.last()));
        const Player marie = *players.load(u"Marie"_qs);
        QBENCHMARK
        {
            players.record(marie, 3, SeriesResult{3, 3, 27, 12});
        }
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(BenchTikomar)
#include "bench_tikomar.moc"
