// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

// The box the child types answers into: digits only, and Enter submits what it holds.
class AnswerBox : public QLineEdit {
    Q_OBJECT

public:
    explicit AnswerBox(QWidget* parent);

    // White while the question waits, red after a wrong answer.
    void setColour(const QColor& colour);

signals:
    // Enter in a box that holds an answer.
    void submitted(const QString& answer);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
