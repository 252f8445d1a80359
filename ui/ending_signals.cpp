// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ending_signals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEndingSignals, "tikomar.signals")

namespace {

constexpr std::array caught{SIGTERM, SIGHUP, SIGINT};
// The handler writes into the second, the event loop reads the first.
int sockets[2] = {-1, -1};

void writeSignal(int number)
{
    const int interrupted = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full socket already holds a signal to act on: this one may go.
    [[maybe_unused]] const ssize_t written = ::write(sockets[1], &byte, 1);
    errno = interrupted;
}

} // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0) {
        // Tikomar still runs; only a signal would end it without recording.
        qCWarning(lcEndingSignals) << "socketpair:" << std::strerror(errno);
        return;
    }
    notifier = new QSocketNotifier(sockets[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndingSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : caught)
        ::sigaction(number, &action, nullptr);
}

EndingSignals::~EndingSignals()
{
    if (!notifier)
        return;
    for (int number : caught)
        std::signal(number, SIG_DFL);
    delete notifier;
    for (int& socket : sockets)
        ::close(std::exchange(socket, -1));
}

void EndingSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(sockets[0], &number, 1) == 1)
        emit received(number);
}
