// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/player_panel.h"

#include "core/player_file.h"
#include "core/players_folder.h"
#include "ui/controls.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

// The lines of a player's file, each decoded only when its row is drawn: a file of 100,000
// lines costs no more to show than a short one.
class PlayerFileModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const playerfile::Lines& shown)
    {
        beginResetModel();
        lines = shown;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(lines.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return playerfile::shownLine(lines.at(index.row()));
    }

private:
    playerfile::Lines lines;
};

PlayerPanel::PlayerPanel(QWidget* parent) : QFrame(parent)
{
    controls::place(this, layout::playerPanel);
    controls::makePicture(this, layout::logo);
    controls::makeLabel(this, layout::levelsNote);
    chooser = controls::make<QComboBox>(this, layout::playerChooser);
    chooser->setEditText(PlayersFolder::choicePrompt);
    // Anne and anne are two players: completing one must never give the other.
    chooser->completer()->setCaseSensitivity(Qt::CaseSensitive);
    playButton = controls::make<QPushButton>(this, layout::playButton);
    newPlayerBox = controls::make<QLineEdit>(this, layout::newPlayerBox);
    newPlayerBox->setText(PlayersFolder::registrationPrompt);
    auto* registerButton = controls::make<QPushButton>(this, layout::registerButton);
    fileView = controls::make<QListView>(this, layout::playerFileView);
    fileModel = new PlayerFileModel(fileView);
    fileView->setUniformItemSizes(true);
    fileView->setModel(fileModel);
    setTabOrder(chooser, playButton);
    setTabOrder(playButton, newPlayerBox);
    setTabOrder(newPlayerBox, registerButton);
    setTabOrder(registerButton, fileView);
    notice = controls::make<QLabel>(this, layout::playerNotice);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    notice->hide();

    connect(chooser, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!settingChooserText)
            emit playerChosen(text);
    });
    const auto askRegistration = [this] { emit registrationAsked(newPlayerBox->text()); };
    connect(registerButton, &QPushButton::clicked, this, askRegistration);
    connect(newPlayerBox, &QLineEdit::returnPressed, this, askRegistration);
    connect(playButton, &QPushButton::clicked, this, &PlayerPanel::playClicked);
    chooser->installEventFilter(this);
    newPlayerBox->installEventFilter(this);
}

bool PlayerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A box that still shows its prompt is selected whole, so that what the child types
        // replaces it; after the click that gave the focus has placed the cursor.
        QLineEdit* box = watched == chooser ? chooser->lineEdit() : newPlayerBox;
        if (box->text() == PlayersFolder::choicePrompt ||
            box->text() == PlayersFolder::registrationPrompt)
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QFrame::eventFilter(watched, event);
}

void PlayerPanel::setPlayers(const QStringList& names)
{
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    chooser->clear();
    chooser->addItems(names);
    // Adding items may select the first one; the chooser keeps showing its prompt.
    chooser->setEditText(PlayersFolder::choicePrompt);
}

void PlayerPanel::setChooserText(const QString& text)
{
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    chooser->setEditText(text);
}

void PlayerPanel::showPlayerFile(const playerfile::Lines& lines)
{
    fileModel->setLines(lines);
    // The newest result is the last line: the child sees it without scrolling.
    fileView->scrollToBottom();
}

void PlayerPanel::setPlayable(bool playable)
{
    playButton->setEnabled(playable);
}

void PlayerPanel::showNotice(const QString& text)
{
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
}

void PlayerPanel::showReady()
{
    show();
    chooser->setFocus();
}
