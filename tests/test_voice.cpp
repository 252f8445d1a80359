// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window asks its voice to say as a child plays, in the class's words for numbers; and
// a machine without a sound output, or a class that wants silence, stays silent: no "Écouter",
// no box. The sounds themselves are heard by tests/voice_check.sh.

#include "core/rules/spoken.h"
#include "core/storage/class_settings.h"
#include "tests/file_helpers.h"
#include "tests/played_session.h"
#include "ui/exercise_area.h"
#include "ui/sound_output.h"
#include "ui/speaker.h"

#include <QPluginLoader>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

Speaker& speakerOf(const WindowFixture& fixture)
{
    return *fixture.window().findChild<Speaker*>();
}

} // namespace

class TestVoice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No sound server answers here, whatever runs beside the tests.
        qputenv("PULSE_SERVER", "unix:/nonexistent/tikomar-test");
    }

    // The instruction at "Commencer" and with F2, a right answer's number in Belgium's words, a
    // wrong answer's sound, and the end of a series as its panel says it.
    void eachMomentIsSaid()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(u"Eleves/TALUG1"_s));
        QVERIFY(writeFile(folder.filePath(u"Eleves/TALUG1/"_s + classsettings::fileName),
                          "nombres=belgique\n"));
        PlayedSession played(folder.path());
        PLAY(played.openWithMarieAndLeo());
        const Speaker& speaker = speakerOf(played);
        PLAY(click(played, layout::playButton.name));
        PLAY(played.pressStart());
        QCOMPARE(speaker.lastAsked(), spoken::instruction());

        const int number = played.target();
        PLAY(played.readAndAnswer(Confirm::EnterKey));
        QCOMPARE(speaker.lastAsked(), spoken::rightAnswer(number, spoken::Numbers::Belgium));
        PLAY(played.answerWrong(u"0"_s, Confirm::EnterKey));
        QCOMPARE(speaker.lastAsked(), spoken::wrongAnswer());

        QShortcut* listen = nullptr;
        for (QShortcut* shortcut : played.window().findChildren<QShortcut*>()) {
            if (shortcut->key() == QKeySequence(Qt::Key_F2))
                listen = shortcut;
        }
        QVERIFY(listen);
        emit listen->activated();
        QCOMPARE(speaker.lastAsked(), spoken::instruction());
        // "Écouter", clicked in the middle of a question, leaves the keys in the answer box.
        played.find<ExerciseArea>(layout::exerciseArea.name)->showListening(true);
        PLAY(played.eraseAnswer());
        PLAY(click(played, layout::listenButton.name));
        QVERIFY(played.answerBox()->hasFocus());
        QCOMPARE(speaker.lastAsked(), spoken::instruction());

        PLAY(played.tickThroughTheSeries());
        QCOMPARE(speaker.lastAsked(),
                 spoken::seriesEnd(childwords::seriesOutcome(1, 1, 1), spoken::Numbers::Belgium));
    }

    // Without a sound output (no server here), or with "son=non", nothing is heard, "Écouter"
    // stays hidden and no box ever shows; the series goes on as always.
    void silenceAsksNothingOfTheChild_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("no sound output") << QByteArray();
        QTest::newRow("son=non") << QByteArray("son=non\n");
    }

    void silenceAsksNothingOfTheChild()
    {
        QFETCH(QByteArray, settings);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(u"Eleves/TALUG1"_s));
        QVERIFY(
            writeFile(folder.filePath(u"Eleves/TALUG1/"_s + classsettings::fileName), settings));
        PlayedSession played(folder.path());
        PLAY(played.openWithMarieAndLeo());
        Speaker& speaker = speakerOf(played);
        speaker.prepare();
        QCOMPARE(speaker.isSilent(), !settings.isEmpty());
        QVERIFY(!speaker.isAudible());
        PLAY(click(played, layout::playButton.name));
        PLAY(played.pressStart());
        QVERIFY(!isShown(played, layout::listenButton.name));
        PLAY(played.readAndAnswer(Confirm::EnterKey));
        PLAY(played.answerWrong(u"0"_s, Confirm::EnterKey));
        QVERIFY(played.dialogs->messages.isEmpty());
    }

    // The module that plays the sounds is built where the program looks for it and loads; here,
    // without a sound server, it finds no output.
    void theSoundModuleLoads()
    {
        QPluginLoader module(Speaker::soundOutputModule());
        auto* outputs = qobject_cast<SoundOutputs*>(module.instance());
        QVERIFY2(outputs, qPrintable(module.errorString()));
        QVERIFY(!outputs->defaultOutput(Speaker::sampleRate, Speaker::sampleRate / 5));
    }

    // The build's sound files are read as Tikomar's; anything else is no sound.
    void soundFilesAreReadOrRefused()
    {
        QFile built(QDir(Speaker::soundsFolder()).filePath(spoken::sound::wrong));
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
        const QByteArray wav = built.readAll();
        const std::optional<QByteArray> samples = Speaker::samplesOf(wav);
        QVERIFY(samples);
        // A fifth of a second or more of 16-bit samples, not silent.
        QVERIFY(samples->size() > Speaker::sampleRate * 2 / 5);
        QVERIFY(samples->count('\0') < samples->size() / 2);
        QVERIFY(!Speaker::samplesOf(QByteArray()));
        QVERIFY(!Speaker::samplesOf("RIFF\xff\xff\xff\x7fWAVEfmt "));
        QVERIFY(!Speaker::samplesOf(wav.first(wav.size() / 2)));
        QByteArray stereo = wav;
        stereo[22] = 2; // the channels of the "fmt " chunk
        QVERIFY(!Speaker::samplesOf(stereo));
    }
};

QTEST_MAIN(TestVoice)
#include "test_voice.moc"
