// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/roster.h"

#include <QDialog>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// What an import of a class list will do, before anything is written, or what it did: a line
// above that counts the names added, already there and refused, then each name of the list with
// what becomes of it and why, in the list's order. The preview goes ahead with "Importer".
class ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Stage { Preview, Done };
    ImportReportDialog(const roster::Import& import, const QString& listFile, const QString& folder,
                       Stage stage, QWidget* parent = nullptr);
    Stage stage() const { return shownStage; }

private:
    Stage shownStage;
};

// The retired children of a players' folder, to pick the one to restore and the name it comes
// back under: its own, or another when a new child took it since. Why a name cannot be taken
// shows as it is typed.
class RestoreDialog : public QDialog {
    Q_OBJECT

public:
    using Refusal =
        std::function<std::optional<QString>(const roster::RetiredChild&, const QString& asName)>;
    RestoreDialog(QList<roster::RetiredChild> retired, Refusal refusal, QWidget* parent = nullptr);

    const roster::RetiredChild* chosen() const;
    QString asName() const;

private:
    void takeChosenName();
    void judge();

    QList<roster::RetiredChild> children;
    Refusal refusalOf;
    QTableWidget* table = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLabel* reason = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
