// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>

// The built-in pictures, decoded once each when first shown. On a screen of pixel ratio above 1
// a picture comes from its drawing at twice the scale, marked so that it covers the same area of
// the window.
namespace pictures {

// An entry of the registry: "13p", "commencer".
QPixmap builtIn(const QString& name, qreal pixelRatio);

// A picture file of the compiled-in resources: ":/resources/pointer.png".
QPixmap file(const QString& path, qreal pixelRatio);

} // namespace pictures
