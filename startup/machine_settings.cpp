// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/machine_settings.h"

#include "core/storage/players_folder.h"
#include "core/storage/posix_file.h"
#include "core/storage/setting_lines.h"
#include "core/storage/shown.h"
#include "startup/terminal.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace machinesettings {
namespace {

constexpr QByteArrayView playersFolderKey = "dossier-des-joueurs";
constexpr QByteArrayView kioskKey = "kiosque";

// What one file sets; nothing where it says nothing.
struct Found {
    std::optional<QString> playersFolder;
    std::optional<bool> kiosk;
};

// The folder an administrator wrote, or why it is refused: a relative path would depend on the
// folder each program starts in, and ".." on folders outside the one named.
std::optional<QString> takeFolder(Found& found, QByteArrayView raw)
{
    const QByteArrayView value = raw.trimmed();
    if (!value.isValidUtf8() || !value.startsWith('/'))
        return u"un chemin absolu attendu, commençant par « / »"_s;
    const QString path = QString::fromUtf8(value);
    if (path.split(u'/').contains(u".."_s))
        return u"un chemin sans « .. » attendu"_s;
    QString folder = QDir::cleanPath(path);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    found.playersFolder = folder;
    return std::nullopt;
}

Found parse(const QByteArray& bytes, const QString& path, bool machineFile, QStringList& remarks)
{
    Found found;
    const QStringList unreadable =
        settinglines::read(bytes, [&](QByteArrayView key, QByteArrayView value) {
            if (key == playersFolderKey)
                return takeFolder(found, value);
            if (key != kioskKey)
                return std::optional(u"réglage inconnu : « dossier-des-joueurs » ou « kiosque » "
                                     u"attendu"_s);
            if (!machineFile)
                return std::optional(u"« kiosque » ne se règle que pour toute la machine "
                                     u"(dans $XDG_CONFIG_DIRS, /etc/xdg par défaut)"_s);
            const QByteArrayView word = value.trimmed();
            if (word != "oui" && word != "non")
                return std::optional(u"« oui » ou « non » attendu"_s);
            found.kiosk = word == "oui";
            return std::optional<QString>();
        });
    if (!unreadable.isEmpty())
        remarks.append(
            u"Réglages de Tikomar « %1 » en partie illisibles, ceux-là gardent leur "
            u"valeur par défaut : %2."_s.arg(shown::path(path), unreadable.join(u" ; "_s)));
    return found;
}

// What the file at `path` sets; nothing when it is not there.
Found readFile(const QString& path, bool machineFile, QStringList& remarks)
{
    const playerfile::Descriptor file(playerfile::openRegularFile(
        path, {.links = playerfile::Links::Follow, .retryVanished = false}));
    if (!file.isOpen() && (errno == ENOENT || errno == ENOTDIR))
        return {};
    std::optional<QByteArray> bytes;
    if (file.isOpen())
        bytes = playerfile::readWhole(file.get(), maxFileBytes);
    if (bytes)
        return parse(*bytes, path, machineFile, remarks);
    const QString reason =
        errno == EFBIG
            ? u"il dépasse %1 Kio, ce n'est pas un fichier de réglages"_s.arg(maxFileBytes / 1024)
            : playerfile::systemReason(errno);
    remarks.append(u"Impossible de lire les réglages de Tikomar « %1 » : %2. Ils gardent leur "
                   u"valeur par défaut."_s.arg(shown::path(path), reason));
    return {};
}

// The absolute folders of an XDG variable, or `fallback` when it names none.
QStringList xdgFolders(const char* variable, const QString& fallback)
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders.isEmpty() ? QStringList{fallback} : folders;
}

} // namespace

Files filesOfEnvironment()
{
    const auto fileIn = [](const QString& folder) { return QDir(folder).filePath(relativePath); };
    Files files;
    for (const QString& folder : xdgFolders("XDG_CONFIG_DIRS", u"/etc/xdg"_s))
        files.machine.append(fileIn(folder));
    files.user =
        fileIn(xdgFolders("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_s).constFirst());
    return files;
}

Settings read(const Files& files)
{
    Settings settings;
    QList<Found> found;
    for (const QString& path : files.machine)
        found.prepend(readFile(path, true, settings.remarks));
    found.append(readFile(files.user, false, settings.remarks));
    for (const Found& file : std::as_const(found)) {
        settings.playersFolder = file.playersFolder.value_or(settings.playersFolder);
        settings.kiosk = file.kiosk.value_or(settings.kiosk);
    }
    return settings;
}

QStringList playersFolders(const QStringList& given, const Settings& settings)
{
    if (!given.isEmpty())
        return given;
    return {settings.playersFolder.isEmpty() ? PlayersFolder::defaultPath : settings.playersFolder};
}

Settings readAndTell(QStringView program)
{
    Settings settings = read(filesOfEnvironment());
    for (const QString& remark : std::as_const(settings.remarks))
        terminal::say(program, remark);
    return settings;
}

} // namespace machinesettings
