// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

// The box the child types answers into: digits only, and Enter submits what it holds.
class AnswerBox : public QLineEdit {
    Q_OBJECT

public:
    explicit AnswerBox(QWidget* parent);

    // After a wrong answer: white digits on red, and white on a deeper red where they are
    // selected; otherwise the box's own colours, blue digits on white.
    void showWrong(bool wrong);

signals:
    // Enter in a box that holds an answer.
    void submitted(const QString& answer);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPalette ownColours;
    bool shownWrong = false;
};
