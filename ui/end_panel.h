// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

class QPushButton;

// The panel shown when a series ends: go on with the next series, let another player play, or
// leave Tikomar.
class EndPanel : public QFrame {
    Q_OBJECT

public:
    explicit EndPanel(QWidget* parent);

    // Shown with "Continuer" ready for Enter or Space.
    void showReady();

signals:
    void continueClicked();
    void otherPlayerClicked();
    void quitClicked();

private:
    QPushButton* continueButton = nullptr;
};
