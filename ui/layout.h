// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

class QMainWindow;
class QWidget;

// The window's layout, kept as data in the built-in resources and read once: the geometry,
// colours, fonts, texts and flags of every control, the menu, and the window's own size, colour
// and caption. Controls are found in it by their object names.
class Layout {
public:
    // The built-in layout.
    static const Layout& builtIn();

    // Gives `control` everything the layout stores for it.
    void apply(QWidget* control) const;
    // Chains the keyboard focus through `controls` in the order the layout ranks them.
    void applyTabOrder(const QList<QWidget*>& controls) const;
    // Builds the menu bar of `window` and names its menus and commands.
    void buildMenu(QMainWindow* window) const;

    QString caption() const;
    QColor windowColour() const;
    // The client area, below the menu bar.
    QSize clientSize() const;

private:
    explicit Layout(const QJsonObject& table);

    QJsonObject window;
    QHash<QString, QJsonObject> controls;
    QList<QJsonObject> menu;
};

// The font a control asks for: a family name or an X logical font description, with a height
// that is a character height in pixels when negative, a cell height when positive. Missing
// families fall back to an installed serif face.
QFont describedFont(const QString& name, int height, bool bold);

// Background colour of a control: edit boxes colour their text area, buttons their face, and
// everything else its own surface.
void applyColour(QWidget* control, const QColor& colour);
