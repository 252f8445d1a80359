// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PNG, BMP and ICO files, written byte by byte so that every header field is the one
// Tikomar ships.

#pragma once

#include <QByteArray>
#include <QImage>

namespace artwork {

QByteArray pngBytes(const QImage& image);
QByteArray bmpBytes(const QImage& image);
// One 32-bit image; its alpha makes the AND mask unused, so the mask is all zero.
QByteArray icoBytes(const QImage& image);

} // namespace artwork
