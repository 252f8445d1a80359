// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/mistakes.h"

#include <QWidget>

#include <optional>

// A mistake shown on the ruler as the child saw it: the ticks and labels of the ruler shown,
// the pointer over the number asked, and what the child typed under it.
class RulerExample : public QWidget {
    Q_OBJECT

public:
    explicit RulerExample(QWidget* parent = nullptr);

    // Nothing shows an empty ruler.
    void setMistake(const std::optional<mistakes::WrongAnswer>& mistake);
    const std::optional<mistakes::WrongAnswer>& mistake() const { return shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<mistakes::WrongAnswer> shown;
};
