// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/roster.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What an import of a class list will do, before anything is written, or what it did: a line
// above that counts the names added, already there and refused, then each name of the list with
// what becomes of it and why, in the list's order.
// The preview first shows the file's first rows in their columns and where the names are taken,
// as the file's titles or capitals suggest; the teacher may take them elsewhere, and what the
// import would do follows. It goes ahead with "Importer".
class ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Stage { Preview, Done };
    // What the import would do with the names taken from these columns, writing nothing.
    using Trial = std::function<roster::Import(const namelist::Columns&)>;

    ImportReportDialog(const namelist::Table& table, const namelist::Columns& guessed, Trial trial,
                       const QString& listFile, const QString& folder, QWidget* parent = nullptr);
    ImportReportDialog(const roster::Import& done, const QString& listFile, const QString& folder,
                       QWidget* parent = nullptr);
    Stage stage() const { return shownStage; }
    // Where the preview takes the names now.
    namelist::Columns columns() const;

    // The first rows of the file the preview shows.
    static constexpr int rowsShown = 6;

private:
    void build(const QString& listFile, const QString& folder, QWidget* choices);
    QWidget* columnChoices(const namelist::Table& table, const namelist::Columns& guessed);
    void judge();
    void showOutcome(const roster::Import& import);

    Stage shownStage;
    QString introduction;
    QLabel* summary = nullptr;
    QTableWidget* outcomes = nullptr;
    QPushButton* importButton = nullptr;
    // The preview's choices.
    Trial trial;
    namelist::Columns guessedColumns;
    QComboBox* namesColumn = nullptr;
    QComboBox* namesWithin = nullptr;
    QComboBox* surnamesColumn = nullptr;
    QCheckBox* titlesRow = nullptr;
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
