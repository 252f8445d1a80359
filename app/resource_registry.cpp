// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/resource_registry.h"

#include "exercise/levels.h"

#include <QFile>
#include <QList>

#include <vector>

namespace registry {
namespace {

std::vector<Resource>& table()
{
    static std::vector<Resource> entries;
    return entries;
}

QByteArray compiledIn(const QString& path)
{
    QFile file(u":/"_qs + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("built-in resource %s is missing", qPrintable(path));
    return file.readAll();
}

} // namespace

void add(const QString& name, const QString& type, const QByteArray& data)
{
    if (!find(name))
        table().push_back({name, type, data});
}

const Resource* find(QStringView name)
{
    for (const Resource& entry : table()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QString doubledName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > name.lastIndexOf(u'/');
    return hasExtension ? name.left(dot) + u"@2x"_qs + name.mid(dot) : name + u"@2x"_qs;
}

void registerUnit1()
{
    add(u"TForm1"_qs, u"FORMDATA"_qs, compiledIn(u"ui/unit1.layout.json"_qs));
    struct Picture {
        QString name;
        QString type;
        QString file;
    };
    QList<Picture> pictures;
    for (int start : levels::debuts) {
        const QString name = levels::pictureName(start);
        pictures.append({name, u"PNG"_qs, u"resources/rulers/%1.png"_qs.arg(name)});
    }
    pictures.append({u"commencer"_qs, u"BMP"_qs, u"resources/commencer.bmp"_qs});
    pictures.append({u"commencer2"_qs, u"BMP"_qs, u"resources/commencer2.bmp"_qs});
    for (const Picture& picture : pictures)
        add(picture.name, picture.type, compiledIn(picture.file));
    for (const Picture& picture : pictures)
        add(doubledName(picture.name), picture.type, compiledIn(doubledName(picture.file)));
}

void registerMainIcon()
{
    add(u"MAINICON"_qs, u"ICO"_qs, compiledIn(u"resources/mainicon.ico"_qs));
}

void registerAll()
{
    registerUnit1();
    registerMainIcon();
}

} // namespace registry
