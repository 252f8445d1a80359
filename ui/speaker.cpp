// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/speaker.h"

#include "ui/sound_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(voiceLog, "tikomar.voice", QtWarningMsg)

// A clip is a second or two; a larger file is none of Tikomar's.
constexpr qint64 largestClip = 1024 * 1024;
constexpr quint16 muLawFormat = 7;
// A tenth of a second of samples: the output answers at once, and holds little.
constexpr int bufferBytes = Speaker::sampleRate * 2 / 10;
// How often the output is fed while something is said: a fifth of its buffer.
constexpr std::chrono::milliseconds feedingInterval{20};
// From the last samples written to the output's closing: what it holds, and a margin.
constexpr std::chrono::milliseconds playingOut{500};

// G.711's µ-law byte as a 16-bit sample.
qint16 fromMuLaw(quint8 byte)
{
    const int inverted = ~byte & 0xFF;
    const int magnitude = (((inverted & 0x0F) << 3) + 0x84) << ((inverted & 0x70) >> 4);
    return qint16((inverted & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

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

QString Speaker::soundOutputModule()
{
    // The loader adds the system's prefix and suffix: lib…so here.
    const QString module = u"../" TIKOMAR_MODULES_FOLDER "/sound-output"_s;
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(module));
}

std::optional<QByteArray> Speaker::samplesOf(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    bool formatRight = false;
    // The chunks after the header, each a four-letter name and a little-endian size.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray name = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(wav.size() - body))
            return std::nullopt;
        if (name == "fmt " && size >= 16) {
            const char* fmt = wav.constData() + body;
            formatRight = qFromLittleEndian<quint16>(fmt) == muLawFormat &&
                          qFromLittleEndian<quint16>(fmt + 2) == 1 &&
                          qFromLittleEndian<quint32>(fmt + 4) == quint32(sampleRate) &&
                          qFromLittleEndian<quint16>(fmt + 14) == 8;
        } else if (name == "data") {
            if (!formatRight)
                return std::nullopt;
            QByteArray samples(qsizetype(size) * 2, Qt::Uninitialized);
            auto* out = reinterpret_cast<qint16*>(samples.data());
            for (quint32 i = 0; i < size; ++i)
                qToLittleEndian(fromMuLaw(quint8(wav[body + i])), out + i);
            return samples;
        }
        at = body + size + (size % 2); // chunks are padded to an even size
    }
    return std::nullopt;
}

void Speaker::prepare()
{
    if (output)
        return;
    folder = soundsFolder();
    if (folder.isEmpty()) {
        qCInfo(voiceLog) << "no sounds installed: Tikomar stays silent";
        return;
    }
    QPluginLoader module(soundOutputModule());
    auto* outputs = qobject_cast<SoundOutputs*>(module.instance());
    if (!outputs) {
        qCInfo(voiceLog) << "no sound module:" << module.errorString() << "- Tikomar stays silent";
        return;
    }
    // Written to while something is said, and closed once it is heard: an open output wakes
    // the program fifty times a second.
    output = outputs->defaultOutput(sampleRate, bufferBytes);
    if (!output) {
        qCInfo(voiceLog) << "no sound output for Tikomar's sounds: Tikomar stays silent";
        return;
    }
    feeding.setInterval(feedingInterval);
    connect(&feeding, &QTimer::timeout, this, &Speaker::feed);
    closing.setSingleShot(true);
    closing.setInterval(playingOut);
    connect(&closing, &QTimer::timeout, this, &Speaker::close);
}

void Speaker::setSilent(bool silence)
{
    silent = silence;
    if (silent) {
        stop();
        close();
    }
}

bool Speaker::isAudible() const
{
    return output && !silent;
}

void Speaker::say(const QStringList& said)
{
    asked = said;
    if (!isAudible())
        return;
    stop();
    for (const QString& name : said) {
        if (const QByteArray* part = clip(name))
            pending += *part;
    }
    if (pending.isEmpty())
        return;
    closing.stop();
    if (!started)
        started = output->start();
    if (!started) {
        qCInfo(voiceLog) << "the sound output would not open";
        pending.clear();
        return;
    }
    // The sound server starts playing once it holds a buffer's worth: a little silence after
    // the words pushes the last of them through, even for a short sound.
    pending.append(qsizetype(bufferBytes) * 2, '\0');
    feed();
    feeding.start();
}

void Speaker::feed()
{
    const qsizetype room = std::min<qsizetype>(output->bytesFree(), pending.size() - fed);
    if (room > 0)
        fed += std::max<qint64>(0, output->write(pending.constData() + fed, room));
    if (fed >= pending.size()) {
        stop();
        closing.start();
    }
}

const QByteArray* Speaker::clip(const QString& name)
{
    auto found = clips.find(name);
    if (found == clips.end()) {
        QFile file(QDir(folder).filePath(name));
        std::optional<QByteArray> samples;
        if (file.open(QIODevice::ReadOnly) && file.size() <= largestClip)
            samples = samplesOf(file.readAll());
        if (!samples)
            qCInfo(voiceLog) << "cannot read the sound" << file.fileName();
        found = clips.insert(name, samples);
    }
    return found->has_value() ? &found->value() : nullptr;
}

void Speaker::stop()
{
    feeding.stop();
    pending.clear();
    fed = 0;
}

void Speaker::close()
{
    closing.stop();
    if (started)
        output->stop();
    started = false;
}
