// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// The text cursor blinks while the child types or clicks, and holds still once nobody has for
// a while, as desktops do to save power: a window that nobody uses then never wakes, but for
// what it shows (the series clock). The next key or click makes it blink again.
class CursorBlinkLimit : public QObject {
    Q_OBJECT

public:
    CursorBlinkLimit(std::chrono::milliseconds blinkingFor, QObject* parent = nullptr);
    ~CursorBlinkLimit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void blink(bool blinking);

    const int flashTime;
    QTimer stillAfter;
};
