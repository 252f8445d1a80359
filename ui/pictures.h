// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The pictures compiled into Tikomar (":/pointer.png", ":/rulers/13p.png"), each drawn as it is
// and at twice the scale ("pointer@2x.png"), for screens of pixel ratio 2.
namespace pictures {

// The picture at `path`, decoded once; on a screen of pixel ratio above 1, its drawing at twice
// the scale, marked so that it covers the same area of the window.
QPixmap compiledIn(const QString& path, qreal pixelRatio);

// The ruler that starts at `start`.
QString ruler(int start);

// The name of a picture drawn at twice the scale: ":/pointer@2x.png" for ":/pointer.png".
QString doubledName(const QString& path);

} // namespace pictures

// A compiled-in picture shown from the top-left corner and clipped to the view. It is decoded
// when first painted: a window opens before it reads its pictures.
class PictureView : public QWidget {
    Q_OBJECT

public:
    PictureView(const QString& path, QWidget* parent);

    void setPicture(const QString& path);
    // The picture as the view paints it.
    QPixmap picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path;
};
