// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// X logical font descriptions ("-adobe-times-medium-r-normal-*-*-240-*-*-*-*-iso8859-1"),
// read into the few fields a Qt font needs. "*" leaves a field open.
struct XFontDescription {
    QString foundry;
    QString family;
    QString weight;      // "medium", "bold", ...
    QString slant;       // "r" upright, "i" italic, "o" oblique
    int pixelSize = 0;   // 0 when open
    int pointTenths = 0; // tenths of a point, 0 when open
    QString charset;     // "iso8859-1"

    bool isBold() const;
    bool isItalic() const;
};

// The description read from `name`, or nothing when `name` is an ordinary family name
// or does not have the fourteen fields of a description.
std::optional<XFontDescription> parseXFontDescription(const QString& name);
