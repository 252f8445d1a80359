// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_settings.h"

#include "core/decimal.h"
#include "core/levels.h"
#include "core/player_file.h"
#include "core/posix_file.h"
#include "core/recording_lock.h"
#include "core/safe_rewrite.h"

#include <QDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace classsettings {
namespace {

constexpr QByteArrayView levelCommandsKey = "commandes-de-niveau";
constexpr QByteArrayView registrationKey = "inscription";
constexpr QByteArrayView startingLevelKey = "niveau-de-depart";
constexpr QByteArrayView extraTimeKey = "tiers-temps";

bool isKnown(QByteArrayView key)
{
    return key == levelCommandsKey || key == registrationKey || key == startingLevelKey ||
           key == extraTimeKey;
}

// The key of a "key=value" line, or nothing.
std::optional<std::pair<QByteArrayView, QByteArrayView>> keyAndValue(QByteArrayView line)
{
    const qsizetype equals = line.indexOf('=');
    if (line.startsWith('#') || equals <= 0)
        return std::nullopt;
    return std::pair(line.first(equals).trimmed(), line.sliced(equals + 1));
}

} // namespace

Reading parse(const QByteArray& bytes)
{
    Reading reading{{}, {}, bytes};
    QStringList unreadable;
    const playerfile::Lines lines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto pair = keyAndValue(lines.at(i));
        if (!pair || !isKnown(pair->first))
            continue;
        const auto [key, raw] = *pair;
        const QByteArrayView value = key == extraTimeKey ? raw : raw.trimmed();
        Settings& settings = reading.settings;
        bool read = true;
        if (key == levelCommandsKey && (value == "permises" || value == "verrouillees"))
            settings.levelCommandsLocked = value == "verrouillees";
        else if (key == registrationKey && (value == "libre" || value == "liste"))
            settings.registrationClosed = value == "liste";
        else if (const std::optional<int> level = decimal::parse(value);
                 key == startingLevelKey && level && *level >= levels::firstLevel &&
                 *level <= levels::lastLevel)
            settings.startingLevel = *level;
        else if (key == extraTimeKey && playerfile::isUsableName(QString::fromUtf8(value)))
            settings.extraTime.append(QString::fromUtf8(value));
        else
            read = false;
        if (!read)
            unreadable.append(u"ligne %1 : « %2 »"_s.arg(i + 1).arg(playerfile::shownLine(lines.at(i))));
    }
    if (!unreadable.isEmpty())
        reading.problem = u"Réglages de la classe illisibles, ceux par défaut s'appliquent : "_s +
                          unreadable.join(u", "_s) + u'.';
    return reading;
}

Reading read(const QString& playersFolder)
{
    const QString path = QDir(playersFolder).filePath(fileName);
    const playerfile::Descriptor file(
        playerfile::openRegularFile(path, {.followLinks = false, .retryVanished = true}));
    if (!file.isOpen() && errno == ENOENT)
        return {};
    const QString cannotRead = u"Impossible de lire les réglages de la classe « %1 » : %2. Ceux "
                               u"par défaut s'appliquent."_s;
    if (!file.isOpen())
        return {{}, cannotRead.arg(path, playerfile::systemReason(errno)), {}};
    QByteArray bytes(maxFileBytes + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (ssize_t got = 0; done < bytes.size(); done += got) {
        got = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            got = 0;
            continue;
        }
        if (got < 0)
            return {{}, cannotRead.arg(path, playerfile::systemReason(errno)), {}};
        if (got == 0)
            break;
    }
    if (done > maxFileBytes)
        return {{}, cannotRead.arg(path, u"il est bien trop grand"_s), {}};
    bytes.truncate(done);
    return parse(bytes);
}

QByteArray rewrite(const Settings& settings, const QByteArray& previous)
{
    QByteArray bytes;
    const playerfile::Lines lines(previous);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto pair = keyAndValue(lines.at(i));
        if (pair && isKnown(pair->first))
            continue;
        bytes += lines.at(i);
        bytes += '\n';
    }
    if (bytes.isEmpty())
        bytes = "# Réglages de la classe, écrits par tikomar-classe.\n";
    const auto setting = [&bytes](QByteArrayView key, QByteArrayView value) {
        bytes += key;
        bytes += '=';
        bytes += value;
        bytes += '\n';
    };
    setting(levelCommandsKey, settings.levelCommandsLocked ? "verrouillees" : "permises");
    setting(registrationKey, settings.registrationClosed ? "liste" : "libre");
    setting(startingLevelKey, QByteArray::number(settings.startingLevel));
    for (const QString& name : settings.extraTime)
        setting(extraTimeKey, name.toUtf8());
    return bytes;
}

std::optional<QString> save(const QString& playersFolder, const Settings& settings)
{
    const QString path = QDir(playersFolder).filePath(fileName);
    try {
        // Two teachers saving at once each keep what the other's version does not know.
        const playerfile::RecordingLock lock(playersFolder, fileName, path);
        const Reading previous = read(playersFolder);
        playerfile::Rewrite rewriting(path, rewrite(settings, previous.bytes));
        return rewriting.commit();
    } catch (const playerfile::FileError& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace classsettings
