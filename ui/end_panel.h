// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/child_words.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The panel shown when a series ends: what the series brought, in words a child reads (the
// points as its heading, then the level rise or the points that were missing), then go on with
// the next series, let another player play, or leave Tikomar.
class EndPanel : public QFrame {
    Q_OBJECT

public:
    explicit EndPanel(QWidget* parent);

    // Shown with the outcome of the series, "Continuer" ready for Enter or Space.
    void showOutcome(const childwords::SeriesOutcome& outcome);
    // Without "Quitter" where the child may not leave Tikomar.
    void hideQuit();

signals:
    void continueClicked();
    void otherPlayerClicked();
    void quitClicked();

private:
    QLabel* points = nullptr;
    QLabel* meaning = nullptr;
    QPushButton* continueButton = nullptr;
    QPushButton* quitButton = nullptr;
};
