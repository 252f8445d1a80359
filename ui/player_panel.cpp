// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/player_panel.h"

#include "core/rules/child_words.h"
#include "core/storage/player_file.h"
#include "core/storage/players_folder.h"
#include "core/storage/result_line.h"
#include "ui/controls.h"
#include "ui/player_chooser.h"

#include <QAbstractListModel>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

// A player's series, the newest first, each line decoded only when its row is drawn: a file of
// 100,000 lines costs no more to show than a short one. A player without a series reads what to
// do instead. No more rows than a player file may have lines: a file that grew past them (the
// recording rewrites whatever it finds) shows its newest lines, and the list stays with the
// child.
class PlayerFileModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const playerfile::Lines& shown, bool player)
    {
        beginResetModel();
        lines = shown;
        hasPlayer = player;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || !hasPlayer)
            return 0;
        return int(std::clamp<qsizetype>(seriesCount(), 1, playerfile::maxLines));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (seriesCount() == 0)
            return childwords::noSeriesYet();
        const QByteArrayView line = lines.at(lines.size() - 1 - index.row());
        if (const std::optional<SeriesResult> series = playerfile::parseResultLine(line))
            return childwords::seriesLine(*series);
        return playerfile::shownLine(line);
    }

private:
    qsizetype seriesCount() const
    {
        return std::max<qsizetype>(lines.size() - playerfile::firstResultLine, 0);
    }

    playerfile::Lines lines;
    bool hasPlayer = false;
};

PlayerPanel::PlayerPanel(QWidget* parent) : QFrame(parent)
{
    controls::place(this, layout::playerPanel);
    controls::makePicture(this, layout::logo);
    controls::makeLabel(this, layout::levelsNote);
    chooser = controls::make<PlayerChooser>(this, layout::playerChooser);
    chooser->setEditText(PlayersFolder::choicePrompt);
    // Anne and anne are two players: completing one must never give the other.
    chooser->completer()->setCaseSensitivity(Qt::CaseSensitive);
    playButton = controls::make<QPushButton>(this, layout::playButton);
    newPlayerBox = controls::make<QLineEdit>(this, layout::newPlayerBox);
    newPlayerBox->setText(PlayersFolder::registrationPrompt);
    registerButton = controls::make<QPushButton>(this, layout::registerButton);
    registrationNote = controls::makeTextArea(this, layout::registrationNote);
    playerLevel = controls::makeTextArea(this, layout::playerLevel);
    fileView = controls::make<QListView>(this, layout::playerFileView);
    controls::setFont(fileView, layout::playerFileFont);
    fileModel = new PlayerFileModel(fileView);
    fileView->setUniformItemSizes(true);
    fileView->setModel(fileModel);
    notice = controls::makeTextArea(this, layout::playerNotice);
    setTabOrder(chooser, playButton);
    setTabOrder(playButton, newPlayerBox);
    setTabOrder(newPlayerBox, registerButton);
    setTabOrder(registerButton, fileView);

    connect(chooser, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!settingChooserText)
            emit playerTyped(text);
    });
    // A pick from the list; Enter is caught before the chooser sees it (eventFilter).
    connect(chooser, &QComboBox::textActivated, this, &PlayerPanel::playerChosen);
    connect(chooser, &PlayerChooser::listOpening, this, &PlayerPanel::listOpening);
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
    if (watched == chooser && event->type() == QEvent::KeyPress) {
        // Enter acts on the name shown, even the one already loaded: the chooser itself would
        // only act on a name of its list that differs from its current one.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooser->lineEdit()->deselect();
            chooser->lineEdit()->end(false);
            emit nameEntered(chooser->currentText());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PlayerPanel::setPlayers(const QStringList& names)
{
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    const QString shown = chooser->currentText();
    // Clearing the list empties the box, and adding items may pick the first one.
    chooser->clear();
    chooser->addItems(names);
    showChooserText(shown);
}

void PlayerPanel::setChooserText(const QString& text)
{
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    showChooserText(text);
}

void PlayerPanel::showChooserText(const QString& text)
{
    // The item picked is the name shown, or none: on losing the focus, the chooser would
    // otherwise pick the name shown and choose it again, after a level changed meanwhile.
    chooser->setCurrentIndex(chooser->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    chooser->setEditText(text);
}

void PlayerPanel::showPlayer(const Player* player)
{
    playerLevel->setText(player ? childwords::levelReached(player->level) : QString());
    fileModel->setLines(player ? player->lines : playerfile::Lines(), player);
    // The newest series is the first row: the child sees it without scrolling.
    fileView->scrollToTop();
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

void PlayerPanel::showRegistration(const QString& text, bool registered)
{
    controls::setTextColour(registrationNote,
                            registered ? layout::goodNewsColour : layout::badNewsColour);
    registrationNote->setText(text);
    registrationNote->setVisible(!text.isEmpty());
}

void PlayerPanel::clearNewPlayer()
{
    newPlayerBox->setText(PlayersFolder::registrationPrompt);
}

void PlayerPanel::setRegistrationOpen(bool open)
{
    if (open == !newPlayerBox->isReadOnly())
        return;
    newPlayerBox->setReadOnly(!open);
    // Closed, the box says so and Tab passes it by.
    newPlayerBox->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    newPlayerBox->setText(open ? PlayersFolder::registrationPrompt
                               : layout::registrationClosedText.toString());
    registerButton->setEnabled(open);
    showRegistration(open ? QString() : childwords::registrationClosed(), false);
}

void PlayerPanel::clearChoice()
{
    setChooserText(PlayersFolder::choicePrompt);
    showRegistration(QString(), false);
}

void PlayerPanel::showReady()
{
    show();
    chooser->setFocus();
}

void PlayerPanel::focusPlay()
{
    playButton->setFocus();
}
