// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAudioOutput;
class QMediaPlayer;

// Says Tikomar's sounds, one clip after the other. Nothing is loaded before prepare(), which the
// window calls once it is on screen; a machine without a sound output, sounds not installed or
// a class that wants silence leave it silent: never a box, never a wait for the child.
class Speaker : public QObject {
    Q_OBJECT

public:
    explicit Speaker(QObject* parent = nullptr);
    ~Speaker() override;

    // Where the sounds are: beside the installed program (share/tikomar/sons), or in the build.
    static QString soundsFolder();

    // Finds the sounds and a sound output, and makes the player when both are there.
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

signals:
    // A clip began to play.
    void clipStarted(const QString& clip);

private:
    void playNext();

    QString folder;
    QMediaPlayer* player = nullptr;
    QAudioOutput* output = nullptr;
    QStringList asked;
    QStringList waiting;
    bool silent = false;
};
