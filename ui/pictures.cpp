// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pictures.h"

#include "core/rules/levels.h"

#include <QFile>
#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace pictures {

QPixmap compiledIn(const QString& path, qreal pixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const bool doubled = pixelRatio > 1;
    const QString key = doubled ? doubledName(path) : path;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    QPixmap picture(key);
    if (doubled && !picture.isNull())
        picture.setDevicePixelRatio(2);
    else if (doubled)
        picture = QPixmap(path);
    cache.insert(key, picture);
    return picture;
}

QString ruler(int start)
{
    return u":/rulers/%1.png"_s.arg(levels::pictureName(start));
}

QString doubledName(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const bool hasExtension = dot > path.lastIndexOf(u'/');
    return hasExtension ? path.left(dot) + u"@2x"_s + path.mid(dot) : path + u"@2x"_s;
}

} // namespace pictures

PictureView::PictureView(const QString& path, QWidget* parent) : QWidget(parent), path(path)
{
}

void PictureView::setPicture(const QString& shown)
{
    path = shown;
    update();
}

QPixmap PictureView::picture() const
{
    return pictures::compiledIn(path, devicePixelRatioF());
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, picture());
}
