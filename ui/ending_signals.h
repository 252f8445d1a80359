// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT, as a desktop that logs out, a machine shut down at the end of the
// day or Ctrl+C in a terminal send them, told by the event loop: the handler only writes the
// signal's number into a socket, since no Qt call is safe within a signal handler.
class EndingSignals : public QObject {
    Q_OBJECT

public:
    // Catches the signals while it lives; one at a time in a process.
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier = nullptr;
};
