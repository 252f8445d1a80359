// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>

// The box where a child types or picks who plays. It says when its list is about to open, by
// the mouse or the keyboard, so that the list can be read again first: the teacher may have
// changed the class since.
class PlayerChooser : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void listOpening();
};
