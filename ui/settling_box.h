// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QMessageBox>

#include <chrono>

// A message box that takes no key during its first moment on screen. A box that opens as the
// child presses Enter on an answer would otherwise close on that key, unseen, or on the next one
// typed in a hurry, and the key after it would reach the window behind.
class SettlingBox : public QMessageBox {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settling{500};

    using QMessageBox::QMessageBox;
    ~SettlingBox() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer shownFor;
};
