// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/speaker.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(voiceLog, "tikomar.voice", QtWarningMsg)

} // namespace

Speaker::Speaker(QObject* parent) : QObject(parent)
{
}

Speaker::~Speaker() = default;

QString Speaker::soundsFolder()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    for (const QString& relative : {u"../share/tikomar/sons"_s, u"../sounds/sons"_s}) {
        const QString candidate = QDir::cleanPath(programs.filePath(relative));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return {};
}

void Speaker::prepare()
{
    if (player)
        return;
    folder = soundsFolder();
    if (folder.isEmpty()) {
        qCInfo(voiceLog) << "no sounds installed: Tikomar stays silent";
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCInfo(voiceLog) << "no sound output: Tikomar stays silent";
        return;
    }
    output = new QAudioOutput(device, this);
    player = new QMediaPlayer(this);
    player->setAudioOutput(output);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    playNext();
            });
    // A clip that cannot play is passed over: the voice never stops the child.
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& why) {
                qCInfo(voiceLog) << "a clip could not play:" << why;
                playNext();
            });
}

void Speaker::setSilent(bool silence)
{
    silent = silence;
    if (silent && player) {
        waiting.clear();
        player->stop();
    }
}

bool Speaker::isAudible() const
{
    return player && !silent;
}

void Speaker::say(const QStringList& clips)
{
    asked = clips;
    if (!isAudible())
        return;
    waiting = clips;
    player->stop();
    playNext();
}

void Speaker::playNext()
{
    if (waiting.isEmpty())
        return;
    const QString clip = waiting.takeFirst();
    player->setSource(QUrl::fromLocalFile(QDir(folder).filePath(clip)));
    player->play();
    emit clipStarted(clip);
}
