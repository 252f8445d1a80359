// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

// The modal boxes of the program. Tests install their own answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button; returns once the user has closed it.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // An error the running command could not get past: true to go on, false to quit Tikomar.
    virtual bool goOnAfterError(QWidget* parent, const QString& text) = 0;
    // A question answered "Oui" (true) or "Non".
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
};

class MessageBoxDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    bool goOnAfterError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
};
