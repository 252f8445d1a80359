// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTranslator>

// Qt's own words in French, whatever the system's language: the answer box's context menu, the
// buttons of the boxes, the names of the keys beside the menu's commands. Loads Qt's French
// translation (qtbase_fr) into `translator` and installs it; false, and Qt's English words, when
// it is not installed.
bool installQtFrench(QTranslator& translator);

// The few words Qt's command-line parser prints itself, in French whatever the system's
// language: Tikomar speaks only French.
class FrenchCommandLine : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override;
};
