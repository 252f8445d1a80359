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

// What an imported class list did: a line above that counts the names added, already there and
// refused, then each name of the list with what became of it and why, in the list's order.
class ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    ImportReportDialog(const roster::Import& import, const QString& listFile, const QString& folder,
                       QWidget* parent = nullptr);

    QString summary() const;
    const QTableWidget* table() const { return m_table; }

private:
    QLabel* m_summary = nullptr;
    QTableWidget* m_table = nullptr;
};

// The retired children of a players' folder, to pick the one to restore and the name it comes
// back under: its own, or another when a new child took it since. Why a name cannot be taken
// shows as it is typed.
class RestoreDialog : public QDialog {
    Q_OBJECT

public:
    using Refusal =
        std::function<std::optional<QString>(const roster::RetiredChild&, const QString& asName)>;
    RestoreDialog(QList<roster::RetiredChild> children, Refusal refusal, QWidget* parent = nullptr);

    const roster::RetiredChild* chosen() const;
    QString asName() const;

    QTableWidget* table() const { return m_table; }
    QLineEdit* nameEdit() const { return m_name; }
    QString refusalShown() const;
    bool canRestore() const;

private:
    void takeChosenName();
    void judge();

    QList<roster::RetiredChild> m_children;
    Refusal m_refusal;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_reason = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
