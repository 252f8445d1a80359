// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Another machine holds the child's recording lock for 8 seconds, as a child playing the same
// name on two machines makes it: the window goes on taking the child's keys, the series is
// written once the lock is free, and quitting waits its bound at most before asking.

#include "core/storage/mistakes.h"
#include "core/storage/recording_lock.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QLabel>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

constexpr int holdSeconds = 8;
const QString lockFolder = u"Eleves/TALUG1/.tikomar-lock-Tom"_s;

// A process of this machine that holds Tom's lock for 8 seconds, then gives it back.
class LockHolder {
public:
    LockHolder()
    {
        process.start(u"sh"_s, {u"-c"_s, u"sleep %1; rm -r \"$0\""_s.arg(holdSeconds), lockFolder});
        QVERIFY(process.waitForStarted());
        QVERIFY(QDir().mkdir(lockFolder));
        const playerfile::Holder holder{playerfile::Holder::thisProcess().host,
                                        process.processId()};
        QVERIFY(writeFile(lockFolder + u'/' + QLatin1StringView(playerfile::lockMarkName),
                          holder.mark() + "autre-machine\n"));
    }
    ~LockHolder()
    {
        process.kill();
        process.waitForFinished();
    }

    bool holds() const { return process.state() == QProcess::Running && QDir(lockFolder).exists(); }

private:
    QProcess process;
};

const QByteArray tomCreated = golden::registeredAt(3);

// The points of each series in Tom's file, oldest first.
QList<int> seriesPointsOfTom()
{
    QList<int> points;
    const QByteArrayList lines = playerFileBytes(u"Tom"_s).split('\n');
    for (const QByteArray& line : lines.mid(3)) {
        const qsizetype colon = line.lastIndexOf(" : ");
        points.append(colon < 0 ? -1 : line.mid(colon + 3).split(' ').value(0).toInt());
    }
    return points;
}

// The series clock to its end, without waiting for what the end asks of the folder.
void tickWithoutWaiting(WindowFixture& fixture)
{
    while (fixture.core().isClockRunning())
        fixture.core().tick();
}

} // namespace

class SlowFolderTest : public QObject {
    Q_OBJECT

private slots:
    void theChildPlaysOnWhileTheLockIsHeldElsewhere()
    {
        WindowFixture fixture;
        fixture.window().show();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        writePlayerFile(u"Tom"_s, tomCreated);
        writePlayerFile(u"Léo"_s, tomCreated);
        choosePlayer(fixture, u"Tom"_s);
        const LockHolder otherMachine;
        QVERIFY(otherMachine.holds());

        startSeries(fixture);
        answerRight(fixture, 3);
        tickWithoutWaiting(fixture);
        QVERIFY(isShown(fixture, layout::endPanel.name));
        QVERIFY(!fixture.core().waitForFolder(QDeadlineTimer(0)));

        // The next series shows at once and takes the child's keys while the lock is held.
        QTest::mouseClick(fixture.find<QPushButton>(layout::continueButton.name), Qt::LeftButton);
        QTest::mouseClick(fixture.find<QPushButton>(layout::startButton.name), Qt::LeftButton);
        QVERIFY(fixture.core().isClockRunning());
        for (int point = 0; point < 2; ++point) {
            const QString number = QString::number(fixture.exercise().question().number());
            QTest::keyClicks(fixture.answerBox(), number);
            QCOMPARE(fixture.answerBox()->text(), number);
            QTest::keyClick(fixture.answerBox(), Qt::Key_Return);
        }
        QCOMPARE(fixture.exercise().score(), 2);
        QVERIFY(otherMachine.holds());
        QCOMPARE(playerFileBytes(u"Tom"_s), tomCreated);

        // "Changer de joueur": the choice shows at once; Léo is read once Tom's series are
        // written, and the panel says so meanwhile.
        QTest::keyClick(&fixture.window(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        typeOver(fixture.chooser()->lineEdit(), u"Léo"_s);
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        QTRY_COMPARE(notice->text(), u"Chargement de Léo…"_s);
        QVERIFY(!fixture.find<QPushButton>(layout::playButton.name)->isEnabled());
        QVERIFY(otherMachine.holds());

        QVERIFY(fixture.core().waitForFolder(QDeadlineTimer(std::chrono::seconds(30))));
        QCOMPARE(fixture.dialogs->errors, QStringList());
        QCOMPARE(seriesPointsOfTom(), QList<int>({3, 2}));
        // The answers wait for the lock as long as the series do.
        QCOMPARE(mistakes::read(playersFolder, u"Tom"_s).series.size(), 2);
        QCOMPARE(fixture.core().player()->name, u"Léo"_s);
        QVERIFY(notice->isHidden());
        QVERIFY(fixture.find<QPushButton>(layout::playButton.name)->isEnabled());
    }

    void quittingWaitsItsBoundThenAsks()
    {
        WindowFixture fixture;
        writePlayerFile(u"Tom"_s, tomCreated);
        choosePlayer(fixture, u"Tom"_s);
        const LockHolder otherMachine;
        startSeries(fixture);
        answerRight(fixture, 4);
        tickWithoutWaiting(fixture);

        // The lock is held past the bound: the person is asked, and "Continuer" keeps Tikomar.
        fixture.dialogs->goOn = true;
        QVERIFY(!fixture.window().close());
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        QVERIFY2(fixture.dialogs->errors[0].contains(u"n'est pas fini"_s),
                 qPrintable(fixture.dialogs->errors[0]));
        QVERIFY(fixture.dialogs->errors[0].contains(u"1 série(s) non enregistrée(s)"_s));
        QVERIFY(otherMachine.holds());

        // Once the lock is free the series is written, and Tikomar ends without a word.
        QVERIFY(fixture.core().waitForFolder(QDeadlineTimer(std::chrono::seconds(30))));
        QCOMPARE(seriesPointsOfTom(), QList<int>{4});
        QVERIFY(fixture.window().close());
        QCOMPARE(fixture.dialogs->errors.size(), 1);
        QCOMPARE(seriesPointsOfTom(), QList<int>{4});
    }
};

QTEST_MAIN(SlowFolderTest)
#include "test_slow_folder.moc"
