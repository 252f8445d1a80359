// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/resource_registry.h"

#include "exercise/levels.h"

#include <QFile>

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

void registerUnit1()
{
    add(u"TForm1"_qs, u"FORMDATA"_qs, compiledIn(u"ui/unit1.layout.json"_qs));
    for (int start : levels::debuts) {
        const QString name = levels::pictureName(start);
        add(name, u"PNG"_qs, compiledIn(u"resources/rulers/%1.png"_qs.arg(name)));
    }
    add(u"commencer"_qs, u"BMP"_qs, compiledIn(u"resources/commencer.bmp"_qs));
    add(u"commencer2"_qs, u"BMP"_qs, compiledIn(u"resources/commencer2.bmp"_qs));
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
