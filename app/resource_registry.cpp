// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/resource_registry.h"

#include "core/levels.h"

#include <QResource>

#include <vector>

namespace registry {
namespace {

struct CatalogueEntry {
    QString name;
    QString type;
    QString file;
    bool hasDoubled;
};

std::vector<CatalogueEntry> catalogue()
{
    std::vector<CatalogueEntry> entries = {
        {u"MainWindow"_qs, u"FORMDATA"_qs, u"ui/main_window.layout.json"_qs, false}};
    for (int start : levels::rulerStarts) {
        const QString name = levels::pictureName(start);
        entries.push_back({name, u"PNG"_qs, u"resources/rulers/%1.png"_qs.arg(name), true});
    }
    entries.push_back({u"commencer"_qs, u"BMP"_qs, u"resources/commencer.bmp"_qs, true});
    entries.push_back({u"commencer2"_qs, u"BMP"_qs, u"resources/commencer2.bmp"_qs, true});
    entries.push_back({u"MAINICON"_qs, u"ICO"_qs, u"resources/mainicon.ico"_qs, false});
    return entries;
}

// The bytes of a compiled-in file, without a copy when it is stored uncompressed.
QByteArray compiledIn(const QString& file)
{
    const QResource resource(u":/"_qs + file);
    if (!resource.isValid())
        qFatal("built-in resource %s is missing", qPrintable(file));
    return resource.uncompressedData();
}

// An entry of the table, with the file its bytes come from.
struct Entry {
    Resource resource;
    QString file;
};

// The bytes are read when an entry is first found: some are stored compressed, and the window
// shows most pictures only once a series is played.
std::vector<Entry>& table()
{
    static std::vector<Entry> entries = [] {
        std::vector<Entry> made;
        for (const CatalogueEntry& entry : catalogue()) {
            made.push_back({{entry.name, entry.type, {}}, entry.file});
            if (entry.hasDoubled)
                made.push_back(
                    {{doubledName(entry.name), entry.type, {}}, doubledName(entry.file)});
        }
        return made;
    }();
    return entries;
}

} // namespace

const Resource* find(QStringView name)
{
    for (Entry& entry : table()) {
        if (entry.resource.name != name)
            continue;
        if (entry.resource.data.isNull())
            entry.resource.data = compiledIn(entry.file);
        return &entry.resource;
    }
    return nullptr;
}

QStringList names()
{
    QStringList names;
    for (const CatalogueEntry& entry : catalogue())
        names.append(entry.name);
    return names;
}

QString doubledName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > name.lastIndexOf(u'/');
    return hasExtension ? name.left(dot) + u"@2x"_qs + name.mid(dot) : name + u"@2x"_qs;
}

} // namespace registry
