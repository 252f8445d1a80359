// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pictures.h"

#include "app/resource_registry.h"

#include <QHash>

namespace pictures {
namespace {

template <typename Decode> QPixmap decoded(const QString& name, qreal pixelRatio, Decode decode)
{
    static QHash<QString, QPixmap> cache;
    const bool doubled = pixelRatio > 1;
    const QString key = doubled ? registry::doubledName(name) : name;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    QPixmap picture = decode(key);
    if (doubled && !picture.isNull())
        picture.setDevicePixelRatio(2);
    else if (doubled)
        picture = decode(name);
    cache.insert(key, picture);
    return picture;
}

} // namespace

QPixmap builtIn(const QString& name, qreal pixelRatio)
{
    return decoded(name, pixelRatio, [](const QString& entryName) {
        QPixmap picture;
        if (const registry::Resource* entry = registry::find(entryName))
            picture.loadFromData(entry->data, qPrintable(entry->type));
        return picture;
    });
}

QPixmap file(const QString& path, qreal pixelRatio)
{
    return decoded(path, pixelRatio, [](const QString& filePath) { return QPixmap(filePath); });
}

} // namespace pictures
