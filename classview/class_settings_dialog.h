// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/class_settings.h"

#include <QDialog>
#include <QObject>

class ClassWindow;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The settings of one players' folder, as the teacher changes them: the class's name on the pages
// for the families, Tikomar's voice and the words of its numbers, the level commands locked
// for the children, registration from the class list only, the level a new player starts at, and
// each child's adaptations in a table of the folder's players: the time, the type face, larger
// print. A file that could not be read shows why above them.
class ClassSettingsDialog : public QDialog {
    Q_OBJECT

public:
    ClassSettingsDialog(const QString& folder, const classsettings::Reading& reading,
                        const QStringList& players, QWidget* parent = nullptr);

    // The settings as the dialog shows them now.
    classsettings::Settings settings() const;

private:
    QCheckBox* levelCommands = nullptr;
    QCheckBox* registration = nullptr;
    QSpinBox* startingLevel = nullptr;
    // A row per child: the name, the time, the type face, larger print.
    QTableWidget* adaptations = nullptr;
    QLineEdit* className = nullptr;
    QCheckBox* sound = nullptr;
    QComboBox* numbers = nullptr;
};

// "Élèves" > "Réglages de la classe…": the folder to set (the teacher picks one when several are
// open), the dialog, then the settings saved into that folder, the status bar saying where, and
// the folders read again so that the table shows whose series are adapted.
class ClassSettingsCommand : public QObject {
    Q_OBJECT

public:
    explicit ClassSettingsCommand(ClassWindow* window);

    QAction* action() const { return editAction; }

private:
    void edit();
    // Saves the teacher's changes from `loaded` to `wanted`, or tells why it could not.
    void save(const QString& folder, const classsettings::Settings& loaded,
              const classsettings::Settings& wanted);

    ClassWindow* window;
    QAction* editAction;
};
