// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/class_settings.h"

#include "core/rules/levels.h"
#include "core/storage/decimal.h"
#include "core/storage/player_file.h"
#include "core/storage/posix_file.h"
#include "core/storage/recording_lock.h"
#include "core/storage/safe_rewrite.h"
#include "core/storage/setting_lines.h"
#include "core/storage/shown.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace classsettings {
namespace {

// Reads, merges and writes the settings of a class, kept as key=value lines in a file of the
// players' folder. read() opens the file and hands its bytes to parse(), which passes each known
// key to take(); a refused value leaves the setting as it was and is reported in the problem text.
// save() works under the recording lock: it reads the file again, lays the teacher's changes over
// it with withChanges(), turns the result into bytes with rewrite() and commits them. The key
// constants and the childKeys table serve both reading and writing, so a key has one spelling for
// the two.
constexpr QByteArrayView levelCommandsKey = "commandes-de-niveau";
constexpr QByteArrayView registrationKey = "inscription";
constexpr QByteArrayView startingLevelKey = "niveau-de-depart";
constexpr QByteArrayView classNameKey = "nom-de-la-classe";
constexpr QByteArrayView soundKey = "son";
constexpr QByteArrayView numbersKey = "nombres";

// The words of "nombres=", each country's.
constexpr std::array<std::pair<QByteArrayView, spoken::Numbers>, 3> numberWords = {{
    {"france", spoken::Numbers::France},
    {"belgique", spoken::Numbers::Belgium},
    {"suisse", spoken::Numbers::Switzerland},
}};

// A child's adaptations in three parts, each set on its own.
enum class Part { Time, Face, Print };
// withChanges() goes through this list to merge a child's adaptations, so a part missing from it
// would never be saved.
constexpr std::array parts = {Part::Time, Part::Face, Part::Print};

bool samePart(Part part, const Adaptations& one, const Adaptations& other)
{
    switch (part) {
    case Part::Time:
        return one.time == other.time;
    case Part::Face:
        return one.face == other.face;
    case Part::Print:
        return one.largePrint == other.largePrint;
    }
    return false;
}

void copyPart(Part part, Adaptations& to, const Adaptations& from)
{
    switch (part) {
    case Part::Time:
        to.time = from.time;
        break;
    case Part::Face:
        to.face = from.face;
        break;
    case Part::Print:
        to.largePrint = from.largePrint;
        break;
    }
}

// The keys that adapt one child's series, the child's name as their value: each sets one part of
// the child's adaptations to the value it has in `given`, which the teacher reads as `words`.
struct ChildKey {
    QByteArrayView key;
    Part part;
    // Only the field that `part` names counts here; isIn() and give() ignore the others, which
    // keep their defaults.
    Adaptations given;
    QStringView words;

    bool isIn(const Adaptations& adaptations) const { return samePart(part, adaptations, given); }
};
using Time = Adaptations::Time;
using Face = Adaptations::Face;
// In the order the file and the teacher's words give them.
constexpr std::array childKeys = {
    ChildKey{"tiers-temps", Part::Time, {.time = Time::ThirdMore}, u"tiers-temps"},
    ChildKey{"temps-et-demi", Part::Time, {.time = Time::HalfMore}, u"temps × 1,5"},
    ChildKey{
        "sans-limite-de-temps", Part::Time, {.time = Time::Unlimited}, u"sans limite de temps"},
    ChildKey{"police-andika", Part::Face, {.face = Face::Andika}, u"Andika"},
    ChildKey{"police-opendyslexic", Part::Face, {.face = Face::OpenDyslexic}, u"OpenDyslexic"},
    ChildKey{"gros-caracteres", Part::Print, {.largePrint = true}, u"gros caractères"},
};

// The result points into the constant table, so it stays valid for the whole run. Null means that
// the key does not adapt a child's series.
const ChildKey* childKeyOf(QByteArrayView key)
{
    const auto found = std::ranges::find(childKeys, key, &ChildKey::key);
    return found == childKeys.end() ? nullptr : &*found;
}

// Decides two things that must agree: which lines parse() takes in, and which lines rewrite()
// drops to write them afresh. A key that is written but not listed here would be kept as a foreign
// line and gain a copy at each save.
bool isKnown(QByteArrayView key)
{
    return key == levelCommandsKey || key == registrationKey || key == startingLevelKey ||
           key == classNameKey || key == soundKey || key == numbersKey || childKeyOf(key);
}

// Gives a child the part of the adaptations that `childKey` sets; why not, when another value
// of that part was given them on an earlier line, which stays.
std::optional<QString> give(Adaptations& adaptations, const ChildKey& childKey)
{
    // A part may be set while it still has its default, or set again to the same value. After
    // tiers-temps for a child, temps-et-demi for the same child is refused and the first stays,
    // while police-andika is accepted, being another part. Large print has a single key and cannot
    // conflict, so a refusal that is not about time is about the face.
    if (!samePart(childKey.part, adaptations, Adaptations()) && !childKey.isIn(adaptations))
        return childKey.part == Part::Time ? u"une autre durée est déjà donnée à cet élève"_s
                                           : u"une autre police est déjà donnée à cet élève"_s;
    copyPart(childKey.part, adaptations, childKey.given);
    return std::nullopt;
}

// Empty is no name: the folder's is given.
bool isUsableClassName(const QString& name)
{
    // The length counts UTF-16 units, as QString does, so a character outside the basic plane
    // counts for two. Line breaks are not printable and are refused here, which keeps the name on
    // its one line.
    return name.size() <= maxClassNameLength &&
           std::ranges::none_of(name, [](QChar c) { return !c.isPrint(); });
}

// Takes a known setting's value into `settings`; why it cannot, otherwise.
std::optional<QString> take(Settings& settings, QByteArrayView key, QByteArrayView raw)
{
    // A name is taken as written, spaces included; the other values are words and numbers.
    const ChildKey* childKey = childKeyOf(key);
    const QByteArrayView value = childKey ? raw : raw.trimmed();
    if (key == levelCommandsKey) {
        if (value != "permises" && value != "verrouillees")
            return u"« permises » ou « verrouillees » attendu"_s;
        settings.levelCommandsLocked = value == "verrouillees";
    } else if (key == registrationKey) {
        if (value != "libre" && value != "liste")
            return u"« libre » ou « liste » attendu"_s;
        settings.registrationClosed = value == "liste";
    } else if (key == startingLevelKey) {
        const std::optional<int> level = decimal::parse(value);
        if (!level || *level < levels::firstLevel || *level > levels::lastLevel)
            return u"un niveau de %1 à %2 attendu"_s.arg(levels::firstLevel).arg(levels::lastLevel);
        settings.startingLevel = *level;
    } else if (key == soundKey) {
        if (value != "oui" && value != "non")
            return u"« oui » ou « non » attendu"_s;
        settings.sound = value == "oui";
    } else if (key == numbersKey) {
        const auto words =
            std::ranges::find(numberWords, value, [](const auto& w) { return w.first; });
        if (words == numberWords.end())
            return u"« france », « belgique » ou « suisse » attendu"_s;
        settings.numbers = words->second;
    } else if (key == classNameKey) {
        const QString name = QString::fromUtf8(value);
        // Validity is asked of the raw bytes, because fromUtf8() puts replacement characters where
        // the bytes are wrong and the resulting name would no longer show it.
        if (!value.isValidUtf8() || !isUsableClassName(name))
            return u"un nom de classe d'au plus %1 caractères attendu"_s.arg(maxClassNameLength);
        settings.className = name;
    } else {
        // Only a child's key gets this far: parse() calls take() for known keys alone, and the
        // branches above handle the others. childKey is therefore not null below.
        const QString name = QString::fromUtf8(value);
        if (!value.isValidUtf8() || !playerfile::isUsableName(name))
            return u"un nom d'élève attendu"_s;
        // The subscript creates an entry with the defaults for a child met for the first time.
        // give() cannot refuse such an entry, so no empty one is left behind by a refusal.
        return give(settings.adaptations[name], *childKey);
    }
    return std::nullopt;
}

QString cannotRead(const QString& path, const QString& reason)
{
    return u"Impossible de lire les réglages de la classe « %1 » : %2. Les réglages par défaut "
           u"s'appliquent."_s.arg(shown::path(path), reason);
}

} // namespace

Reading parse(const QByteArray& bytes, const QString& path)
{
    Reading reading{{}, {}, bytes};
    const QStringList unreadable =
        settinglines::read(bytes, [&reading](QByteArrayView key, QByteArrayView value) {
            // An unknown key gives no complaint, so a line this code does not know is passed over
            // in silence and does not count as unreadable.
            return isKnown(key) ? take(reading.settings, key, value) : std::nullopt;
        });
    if (!unreadable.isEmpty())
        reading.problem =
            u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent "
            u"leur valeur par défaut : %2."_s.arg(shown::path(path), unreadable.join(u" ; "_s));
    return reading;
}

std::optional<int> seriesTicks(Adaptations::Time time, int usualTicks)
{
    // Rounded up: the child never has less than the time given.
    switch (time) {
    case Time::Usual:
        return usualTicks;
    case Time::ThirdMore:
        // Adding 2 before dividing by 3 rounds up: 100 ticks give 402 / 3 = 134, where a third
        // more is 133.33.
        return (usualTicks * 4 + 2) / 3;
    case Time::HalfMore:
        // Adding 1 before halving rounds up: 101 ticks give 304 / 2 = 152, where half more is
        // 151.5.
        return (usualTicks * 3 + 1) / 2;
    case Time::Unlimited:
        break;
    }
    // No value means no limit, which callers must tell apart from a limit of zero ticks.
    return std::nullopt;
}

QStringList adaptationWords(const Adaptations& adaptations)
{
    QStringList words;
    for (const ChildKey& childKey : childKeys) {
        if (childKey.isIn(adaptations))
            words.append(childKey.words.toString());
    }
    return words;
}

QString classNameOf(const Settings& settings, const QString& playersFolder)
{
    // cleanPath() resolves dots and a final slash first, so that a folder given as
    // "classes/a/../b/" is named "b".
    return settings.className.isEmpty() ? QDir(QDir::cleanPath(playersFolder)).dirName()
                                        : settings.className;
}

QString pathIn(const QString& playersFolder)
{
    return QDir(playersFolder).filePath(fileName);
}

Reading read(const QString& playersFolder)
{
    const QString path = pathIn(playersFolder);
    // A read cut short by a share's client is tried again from a new open.
    constexpr int attempts = 3;
    // Only the returns inside end this loop. Each round opens the file anew, and the descriptor of
    // the round before is closed when its scope ends.
    for (int attempt = 1;; ++attempt) {
        // Most classes have no settings: a missing file is read at once as the defaults, never
        // waited for as a file being renamed into place (each name typed reads it again).
        const playerfile::Descriptor file(playerfile::openRegularFile(
            path, {.links = playerfile::Links::Refuse, .retryVanished = false}));
        if (!file.isOpen() && (errno == ENOENT || errno == ENOTDIR))
            return {};
        // The last value marks the file as unreadable, which is different from missing: a missing
        // file returns plain defaults without a problem, and save() may then create it.
        if (!file.isOpen())
            return {{}, cannotRead(path, playerfile::systemReason(errno)), {}, true};
        const std::optional<QByteArray> bytes = playerfile::readWhole(file.get(), maxFileBytes);
        if (bytes)
            return parse(*bytes, path);
        // EAGAIN on the first or second attempt starts another round; on the third it falls
        // through and is reported like other errors.
        if (errno == EAGAIN && attempt < attempts)
            continue;
        const QString reason =
            errno == EFBIG ? u"il dépasse %1 Kio, ce n'est pas un fichier de réglages"_s.arg(
                                 maxFileBytes / 1024)
                           : playerfile::systemReason(errno);
        return {{}, cannotRead(path, reason), {}, true};
    }
}

QByteArray rewrite(const Settings& settings, const QByteArray& previous)
{
    QByteArray bytes;
    const playerfile::Lines lines = settinglines::linesOf(previous);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const settinglines::Line line = settinglines::lineOf(lines.at(i));
        // The key alone decides, so a known line goes even if its value was refused on reading;
        // the current settings are written below. Comments and unknown settings are kept, in their
        // order, ahead of the known ones.
        if (line.kind == settinglines::Line::Kind::Setting && isKnown(line.key))
            continue;
        bytes += lines.at(i);
        bytes += '\n';
    }
    // Nothing was kept, either because the file is new or because it held only known settings, so
    // the heading is written. Otherwise the kept lines already stand at the top.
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
    for (const auto& [name, adaptations] : settings.adaptations.asKeyValueRange()) {
        for (const ChildKey& childKey : childKeys) {
            // A child gets one line for each part that differs from the usual. A third more time
            // with Andika gives a tiers-temps line and a police-andika line, both with the child's
            // name as value.
            if (childKey.isIn(adaptations))
                setting(childKey.key, name.toUtf8());
        }
    }
    // An empty name is left out, and classNameOf() then falls back on the folder's name.
    if (!settings.className.isEmpty())
        setting(classNameKey, settings.className.toUtf8());
    // Said only when not the defaults, which files written before them hold.
    if (!settings.sound)
        setting(soundKey, "non");
    if (settings.numbers != spoken::Numbers::France)
        setting(numbersKey, std::ranges::find(numberWords, settings.numbers, [](const auto& w) {
                                return w.second;
                            })->first);
    return bytes;
}

Settings withChanges(const Settings& onDisk, const Settings& loaded, const Settings& wanted)
{
    Settings result = onDisk;
    const auto takeChange = [&](auto Settings::*setting) {
        // A setting that the teacher left alone keeps the value on disk. If loaded and wanted both
        // say level 3 and the disk now says 5, the result is 5; if wanted says 4, it is 4.
        if (wanted.*setting != loaded.*setting)
            result.*setting = wanted.*setting;
    };
    takeChange(&Settings::levelCommandsLocked);
    takeChange(&Settings::registrationClosed);
    takeChange(&Settings::startingLevel);
    takeChange(&Settings::className);
    takeChange(&Settings::sound);
    takeChange(&Settings::numbers);
    // Each part of each child's adaptations, as each setting above.
    QStringList children = loaded.adaptations.keys() + wanted.adaptations.keys();
    // A child present both before and after appears twice in the joined list. A child found only
    // on disk is not in it, and so keeps the adaptations that another machine gave.
    children.removeDuplicates();
    for (const QString& name : std::as_const(children)) {
        const Adaptations before = loaded.adaptationsOf(name);
        const Adaptations after = wanted.adaptationsOf(name);
        // Starts from the disk, so that only the changed parts are replaced: if the disk now has
        // Andika and this teacher only added a third more time, the child ends up with both.
        Adaptations merged = result.adaptationsOf(name);
        for (const Part part : parts) {
            if (!samePart(part, after, before))
                copyPart(part, merged, after);
        }
        // A child back to the usual on every part loses the entry, so the map holds no entry that
        // would write no line.
        if (merged.isUsual())
            result.adaptations.remove(name);
        else
            result.adaptations.insert(name, merged);
    }
    return result;
}

storage::Result<storage::Written> save(const QString& playersFolder, const Settings& loaded,
                                       const Settings& wanted)
{
    const QString path = pathIn(playersFolder);
    // The steps below report trouble by throwing, which also leaves the lock's scope;
    // failureCaught() turns it into the failure that is returned.
    return playerfile::failureCaught([&] {
        // Under the lock, what is on disk now: another teacher's machine may have saved since.
        return playerfile::underLock(
            playersFolder, fileName, path, [&](const playerfile::RecordingLock& lock) {
                const Reading onDisk = read(playersFolder);
                // An unreadable file comes back as defaults with no bytes. Going on would write
                // those defaults over settings that nobody has seen, so the save stops here.
                if (onDisk.unreadable)
                    throw playerfile::FileError{
                        {u"%1 Rien n'a été enregistré : retirez ce fichier, puis enregistrez de "
                         u"nouveau."_s.arg(onDisk.problem),
                         0, path}};
                playerfile::Rewrite rewriting = playerfile::valueOrThrow(playerfile::Rewrite::write(
                    path, rewrite(withChanges(onDisk.settings, loaded, wanted), onDisk.bytes)));
                // The lock is confirmed after the new content is prepared and right before the
                // commit, so that a failed confirmation leaves this save uncommitted.
                lock.confirm();
                return playerfile::valueOrThrow(rewriting.commit());
            });
    });
}

} // namespace classsettings
