// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/player_choice.h"

#include "core/rules/child_words.h"
#include "core/session.h"
#include "core/storage/players_folder.h"
#include "ui/player_panel.h"

#include <QTimer>

#include <chrono>

namespace {

// A player's file read within this time is never said to be loading: typing a name would make
// the words flicker.
constexpr std::chrono::milliseconds loadingSaidAfter{300};

} // namespace

PlayerChoice::PlayerChoice(Session& session, PlayerPanel* panel, QObject* parent)
    : QObject(parent), session(session), panel(panel), loadingNotice(new QTimer(this))
{
    loadingNotice->setSingleShot(true);
    loadingNotice->setInterval(loadingSaidAfter);
    connect(loadingNotice, &QTimer::timeout, this, [this] { this->panel->showNotice(notice()); });
    connect(panel, &PlayerPanel::playerTyped, this, [this](const QString& name) {
        this->session.choosePlayer(name, Session::Naming::Typing);
    });
    connect(panel, &PlayerPanel::registrationAsked, this, &PlayerChoice::registerPlayer);
    connect(panel, &PlayerPanel::listOpening, this, &PlayerChoice::refreshPlayers);
    connect(panel, &PlayerPanel::playClicked, &session, &Session::prepareSeries);
}

void PlayerChoice::refreshPlayers()
{
    // The folder comes back if it went away since the start; a failure shows at the next write.
    session.players().create();
    panel->setPlayers(session.readPlayerNames());
}

void PlayerChoice::showPlayer()
{
    const auto& player = session.player();
    panel->showPlayer(player ? &*player : nullptr);
    if (session.loadingPlayer())
        loadingNotice->start();
    else
        loadingNotice->stop();
    panel->showNotice(notice());
    panel->setPlayable(session.canPlay());
    if (player && player->name == registeredName && session.canPlay())
        panel->focusPlay();
    if (!session.loadingPlayer())
        registeredName.reset();
}

QString PlayerChoice::notice() const
{
    const auto& player = session.player();
    const std::optional<presence::Elsewhere>& elsewhere = session.playedElsewhere();
    if (session.loadFailure())
        return *session.loadFailure();
    if (session.playerGone())
        return childwords::noLongerListed(*session.playerGone());
    if (player && elsewhere)
        return childwords::playedElsewhere(player->name, elsewhere->host, elsewhere->since);
    if (session.loadingPlayer() && !loadingNotice->isActive())
        return childwords::loading(*session.loadingPlayer());
    if (const std::optional<QString> meant = session.meantPlayer())
        return childwords::isItYou(*meant);
    return QString();
}

void PlayerChoice::showChoice()
{
    session.chooseNobody();
    session.readSettings();
    panel->clearChoice();
    refreshPlayers();
    panel->showReady();
}

void PlayerChoice::enterName(const QString& typed, Session::Naming naming)
{
    const auto& player = session.player();
    if (player && player->name == typed && session.canPlay()) {
        session.prepareSeries();
        return;
    }
    // "zoe" typed for Zoé: the name offered under the series is the one loaded.
    const QString name = session.playerSpelledAs(typed).value_or(typed);
    if (name != typed)
        panel->setChooserText(name);
    session.choosePlayer(name, naming);
}

void PlayerChoice::registerPlayer(const QString& typed)
{
    const QString name = PlayersFolder::typedName(typed);
    if (const std::optional<QString> refusal = session.registrationRefusal(name)) {
        panel->showRegistration(*refusal, false);
        return;
    }
    // A file that could not be made is told in the error box.
    if (!session.registerPlayer(name)) {
        panel->showRegistration(QString(), false);
        return;
    }
    refreshPlayers();
    panel->clearNewPlayer();
    panel->showRegistration(childwords::registered(name), true);
    // The new player is chosen, ready to play.
    panel->setChooserText(name);
    registeredName = name;
    session.choosePlayer(name);
}
