// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class SoundOutput;

// Says Tikomar's sounds: the clips of one utterance joined and written to the sound output as
// one. Nothing is loaded or opened before prepare(), which the window calls once it is on
// screen; a machine without a sound output, sounds or the sound module not installed, or a
// class that wants silence leave it silent: never a box, never a wait for the child.
class Speaker : public QObject {
    Q_OBJECT

public:
    explicit Speaker(QObject* parent = nullptr);
    ~Speaker() override;

    // Where the sounds are: beside the installed program (share/tikomar/sons), or in the build.
    static QString soundsFolder();
    // The module that plays them: in the modules' folder beside the program's, installed
    // (/usr/lib/<architecture>/tikomar) or in the build.
    static QString soundOutputModule();
    // The samples of a sound file as Tikomar's build makes them (mono 16 kHz WAV in 8-bit
    // µ-law), as 16-bit samples; nothing for any other file.
    static std::optional<QByteArray> samplesOf(const QByteArray& wav);
    static constexpr int sampleRate = 16000;

    // Finds the sounds, loads the sound module and finds a sound output.
    void prepare();
    // The class's choice: a silent speaker says nothing and stops what it was saying.
    void setSilent(bool silent);
    bool isSilent() const { return silent; }
    // Whether say() is heard: prepared, with sounds and an output, and not silent.
    bool isAudible() const;

    // Says `clips` (paths under the sounds' folder) in place of what was being said.
    void say(const QStringList& clips);
    // What say() was last asked, heard or not.
    const QStringList& lastAsked() const { return asked; }

private:
    // The samples of a clip, read once; nothing when it cannot be read.
    const QByteArray* clip(const QString& name);
    // Writes what the output has room for of what is said.
    void feed();
    // Says nothing more: what the output already holds, a tenth of a second, plays out.
    void stop();
    // Lets the output go.
    void close();

    QString folder;
    std::unique_ptr<SoundOutput> output; // none until prepared, or without a sound output
    bool started = false;                // the output is open while something is said
    QTimer feeding;
    QTimer closing;
    QByteArray pending; // what is being said
    qsizetype fed = 0;  // of it, written to the output
    QHash<QString, std::optional<QByteArray>> clips;
    QStringList asked;
    bool silent = false;
};
