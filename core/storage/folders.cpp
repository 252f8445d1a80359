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

int makeOne(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return 0;
    const int error = errno;
    struct stat status = {};
    // Made in the meantime by another machine, or there already.
    if (error == EEXIST && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
        S_ISDIR(status.st_mode))
        return 0;
    return error;
}

std::optional<storage::Failure> create(const QString& path)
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
        if (const int error = makeOne(name))
            return storage::Failure{
                u"Impossible de créer le dossier « %1 », où Tikomar garde ses joueurs : %2. "
                u"Tikomar continue, mais ne pourra ni inscrire un joueur ni enregistrer un "
                u"résultat."_s.arg(name, playerfile::systemReason(error)),
                error, name};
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
