// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/folders.h"

#include "core/storage/player_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace folders {

std::optional<QString> create(const QString& path)
{
    // The missing folders, outermost first: only they are made, so that the message names
    // the one that failed.
    QStringList missing;
    QFileInfo folder(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    while (!folder.isDir()) {
        missing.prepend(folder.absoluteFilePath());
        folder.setFile(folder.absolutePath());
    }
    for (const QString& name : missing) {
        if (::mkdir(QFile::encodeName(name).constData(), 0777) == 0)
            continue;
        const int error = errno;
        if (QFileInfo(name).isDir()) // made in the meantime by another Tikomar
            continue;
        return u"Impossible de créer le dossier « %1 », où Tikomar garde ses joueurs : %2. "
               u"Tikomar continue, mais ne pourra ni inscrire un joueur ni enregistrer un "
               u"résultat."_s.arg(name, playerfile::systemReason(error));
    }
    return std::nullopt;
}

std::optional<QString> enter(const QString& path)
{
    if (QDir::setCurrent(path))
        return std::nullopt;
    // QDir says only that it failed: the folder itself tells why.
    const QFileInfo folder(path);
    return playerfile::systemReason(!folder.exists() ? ENOENT : !folder.isDir() ? ENOTDIR : EACCES);
}

} // namespace folders
