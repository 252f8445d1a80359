// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The program's built-in resources, by name: filled once at start-up, read-only afterwards.
namespace registry {

struct Resource {
    QString name;
    QString type; // "FORMDATA", "PNG", "BMP" or "ICO"
    QByteArray data;
};

// Registers one entry; a name registered twice keeps its first entry.
void add(const QString& name, const QString& type, const QByteArray& data);

// The entry of that name, or nullptr.
const Resource* find(QStringView name);

// The entries that belong to the main window: its layout, the twenty rulers and the two
// start-button glyphs, in catalogue order; then those pictures again at twice the scale.
void registerUnit1();

// The name of a picture drawn at twice the scale, for screens of pixel ratio 2: "1p@2x" for
// the entry "1p", ":/resources/pointer@2x.png" for the file ":/resources/pointer.png".
QString doubledName(const QString& name);

// The application icon, registered by the program's entry routine.
void registerMainIcon();

// Both of the above, as start-up does; used by tests that build a window without main().
void registerAll();

} // namespace registry
