// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's built-in resources, by the names of their catalogue: the window's layout
// ("MainWindow"), the twenty rulers ("1p" to "93p"), the two start-button glyphs ("commencer",
// "commencer2") and the application icon ("MAINICON"). Each picture has a drawing at twice the
// scale as well, named with "@2x" ("1p@2x"), for screens of pixel ratio 2.
namespace registry {

struct Resource {
    QString name;
    QString type; // "FORMDATA", "PNG", "BMP" or "ICO"
    QByteArray data;
};

// The entry of that name, or nullptr. Its bytes are read when it is first found, and stay.
const Resource* find(QStringView name);

// The names of the catalogue, in its order, without the drawings at twice the scale.
QStringList names();

// The name of a picture drawn at twice the scale: "1p@2x" for the entry "1p",
// ":/resources/pointer@2x.png" for the file ":/resources/pointer.png".
QString doubledName(const QString& name);

} // namespace registry
