// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tikomar's sound output on Qt Multimedia, built as the module the speaker opens.

#include "ui/sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QObject>

namespace {

class AudioSinkOutput final : public SoundOutput {
public:
    AudioSinkOutput(const QAudioDevice& device, const QAudioFormat& format, int bufferBytes)
        : sink(device, format)
    {
        sink.setBufferSize(bufferBytes);
    }
    ~AudioSinkOutput() override { sink.stop(); }

    bool start() override
    {
        stream = sink.start();
        return stream != nullptr;
    }
    qint64 bytesFree() const override { return stream ? sink.bytesFree() : 0; }
    qint64 write(const char* data, qint64 size) override
    {
        return stream ? stream->write(data, size) : 0;
    }
    void stop() override
    {
        sink.stop();
        stream = nullptr;
    }

private:
    QAudioSink sink;
    QIODevice* stream = nullptr; // open between start() and stop()
};

} // namespace

class AudioSinkOutputs : public QObject, public SoundOutputs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TIKOMAR_SOUND_OUTPUTS_IID)
    Q_INTERFACES(SoundOutputs)

public:
    std::unique_ptr<SoundOutput> defaultOutput(int sampleRate, int bufferBytes) override
    {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(format))
            return nullptr;
        return std::make_unique<AudioSinkOutput>(device, format, bufferBytes);
    }
};

#include "audio_sink_output.moc"
