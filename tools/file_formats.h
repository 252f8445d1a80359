// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PNG, BMP and ICO files Tikomar ships. PNG is written chunk by chunk, to state its gamma
// and significant bits, which Qt's writer leaves out; BMP and ICO are Qt's.

#pragma once

#include <QByteArray>
#include <QImage>

namespace artwork {

QByteArray pngBytes(const QImage& image);
QByteArray bmpBytes(const QImage& image);
// One 32-bit image; its alpha makes the AND mask unused.
QByteArray icoBytes(const QImage& image);

} // namespace artwork
