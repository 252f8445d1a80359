// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>

#include <memory>

// A sound output that plays 16-bit mono samples written to it. The one Tikomar plays through
// lives in a module of its own (ui/audio_sink_output.cpp), opened once the window shows: the
// sound libraries it brings in would otherwise be loaded, and slow, at every start.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Opens the output for writing; false when it would not open.
    virtual bool start() = 0;
    // How many bytes write() takes now.
    virtual qint64 bytesFree() const = 0;
    virtual qint64 write(const char* data, qint64 size) = 0;
    // Closes it, dropping what it has not played.
    virtual void stop() = 0;
};

// What the module gives.
class SoundOutputs {
public:
    virtual ~SoundOutputs() = default;
    // The machine's default output for `sampleRate` samples a second, holding `bufferBytes`;
    // nothing when there is none that plays them.
    virtual std::unique_ptr<SoundOutput> defaultOutput(int sampleRate, int bufferBytes) = 0;
};

#define TIKOMAR_SOUND_OUTPUTS_IID "org.tikomar.Tikomar.SoundOutputs/1"
Q_DECLARE_INTERFACE(SoundOutputs, TIKOMAR_SOUND_OUTPUTS_IID)
