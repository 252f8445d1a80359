// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// Beside the answer box, what the answer was without its colour: a tick for a right answer, a
// cross for a wrong one, drawn in the palette's window text colour.
class AnswerSign : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Right, Wrong };

    AnswerSign(Kind kind, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Kind shownKind;
};
