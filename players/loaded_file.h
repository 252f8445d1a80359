// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "players/player_file.h"

#include <QAbstractListModel>
#include <QString>

// The player file as last loaded, kept as bytes: a recording carries its lines over unchanged.
// A list shows it through this model, which decodes a line only when its row is drawn, so a file
// of 100,000 lines costs no more to show than a short one.
class LoadedFile : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Holds `lines` as the whole file of `player`.
    void load(const QString& player, playerfile::Lines lines);
    void clear();

    // Empty when no load finished.
    const QString& player() const { return m_player; }
    const playerfile::Lines& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString m_player;
    playerfile::Lines m_lines;
};
