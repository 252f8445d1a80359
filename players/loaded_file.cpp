// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/loaded_file.h"

void LoadedFile::load(const QString& player, playerfile::Lines lines)
{
    beginResetModel();
    m_player = player;
    m_lines = std::move(lines);
    endResetModel();
}

void LoadedFile::clear()
{
    load({}, {});
}

int LoadedFile::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LoadedFile::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return playerfile::shownLine(m_lines.at(index.row()));
}
