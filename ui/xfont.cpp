// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/xfont.h"

#include <QStringList>

namespace {

constexpr int fieldCount = 14;

QString openField(const QString& field)
{
    return field == u'*' ? QString() : field;
}

// Zero means open, so "*", other non-numeric text, negative numbers and values too large for an
// int all give 0.
int sizeField(const QString& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

bool XFontDescription::isBold() const
{
    return weight == u"bold" || weight == u"demibold" || weight == u"black";
}

bool XFontDescription::isItalic() const
{
    return slant == u"i" || slant == u"o";
}

std::optional<XFontDescription> parseXFontDescription(const QString& name)
{
    if (!name.startsWith(u'-'))
        return std::nullopt;
    // The leading dash makes an empty first piece.
    const QStringList fields = name.mid(1).split(u'-');
    // Empty pieces are kept by split and count as fields, so the fixed indexes below hold.
    if (fields.size() != fieldCount)
        return std::nullopt;
    XFontDescription description;
    description.foundry = openField(fields[0]);
    description.family = openField(fields[1]);
    description.weight = openField(fields[2]);
    description.slant = openField(fields[3]);
    // In "-adobe-times-medium-r-normal-*-*-240-*-*-*-*-iso8859-1", field 6 is "*" and gives 0,
    // while field 7 gives 240, that is 24 points.
    description.pixelSize = sizeField(fields[6]);
    description.pointTenths = sizeField(fields[7]);
    // The charset's own dash was split too, so it is joined again; if either half is open, it
    // stays empty.
    if (fields[12] != u'*' && fields[13] != u'*')
        description.charset = fields[12] + u'-' + fields[13];
    return description;
}
