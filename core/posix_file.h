// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What reading and rewriting player files share: a descriptor closed on every way out, and the
// French error that names the player file.

#include "core/player_file.h"

#include <unistd.h>

#include <utility>

namespace playerfile {

// Closes a file descriptor on every way out.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

inline FileError fileError(const QString& message, const QString& path, const QString& reason)
{
    return FileError(message.arg(path, reason).toUtf8().toStdString());
}

} // namespace playerfile
