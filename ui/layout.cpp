// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/layout.h"

#include "app/resource_registry.h"
#include "ui/pictures.h"
#include "ui/rectangle_shape.h"
#include "ui/xfont.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

QColor colourOf(const QJsonValue& value)
{
    // A string Qt cannot read as a colour, or a value that is no string, gives an invalid QColor
    // rather than an error.
    return QColor::fromString(value.toString());
}

QRect rectOf(const QJsonValue& value)
{
    // The four numbers are left, top, width and height: [10, 20, 100, 30] covers x from 10 to 109.
    // A missing entry counts as 0.
    const QJsonArray r = value.toArray();
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

void applyFont(QWidget* control, const QJsonObject& font)
{
    // Style "bold" can only add weight: describedFont() also turns bold on when the name itself
    // describes a bold face.
    QFont described = describedFont(font[u"name"].toString(), font[u"height"].toInt(),
                                    font[u"style"].toString() == u"bold");
    // A size in points, where the window sets one over the described height.
    if (font.contains(u"points"))
        described.setPointSize(font[u"points"].toInt());
    control->setFont(described);
    if (font.contains(u"colour")) {
        // Disabled controls keep the style's greyed text, so a child sees they do nothing.
        QPalette palette = control->palette();
        const QColor colour = colourOf(font[u"colour"]);
        // Only these two groups are changed, on a copy of the control's palette, so its other
        // roles, such as a background set earlier, survive.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(group, role, colour);
        }
        control->setPalette(palette);
    }
}

// The text goes to the setter of the control's own type; a control of another type is left as it
// is.
void applyText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(text);
}

void applyMaxLength(QWidget* control, int length)
{
    // A combo box must be editable by now, since lineEdit() is null otherwise.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setMaxLength(length);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->lineEdit()->setMaxLength(length);
}

} // namespace

const Layout& Layout::builtIn()
{
    // Parsed during the first call; later calls return the same object, so references to it stay
    // valid until the program exits.
    static const Layout layout(
        QJsonDocument::fromJson(registry::find(u"MainWindow")->data).object());
    return layout;
}

Layout::Layout(const QJsonObject& table) : window(table[u"window"].toObject())
{
    // Controls are hashed by name, so of two entries with the same name the later one wins. The
    // menu stays a list because buildMenu() depends on its order.
    for (const QJsonValue& entry : table[u"controls"].toArray())
        controls.insert(entry[u"name"].toString(), entry.toObject());
    for (const QJsonValue& entry : table[u"menu"].toArray())
        menu.append(entry.toObject());
}

void Layout::apply(QWidget* control) const
{
    // The control's object name must be set before this call; an unknown name yields an empty
    // object, which stops a debug build here.
    const QJsonObject values = controls.value(control->objectName());
    Q_ASSERT(!values.isEmpty());
    if (values.contains(u"geometry")) {
        control->setGeometry(rectOf(values[u"geometry"]));
    } else {
        // Labels placed by their corner take the size of their text.
        const QJsonArray corner = values[u"position"].toArray();
        control->move(corner[0].toInt(), corner[1].toInt());
    }
    if (values.contains(u"font"))
        applyFont(control, values[u"font"].toObject());
    if (values.contains(u"colour"))
        applyColour(control, colourOf(values[u"colour"]));
    if (values.contains(u"text"))
        applyText(control, values[u"text"].toString());
    if (values.contains(u"maxLength"))
        applyMaxLength(control, values[u"maxLength"].toInt());
    // Only a label may have this key, as the cast is unchecked. Setting a pixmap replaces a
    // label's text, so the picture wins when an entry has both.
    if (values.contains(u"picture")) {
        static_cast<QLabel*>(control)->setPixmap(
            pictures::file(values[u"picture"].toString(), control->devicePixelRatioF()));
    }
    if (values.contains(u"hint"))
        control->setToolTip(values[u"hint"].toString());
    // Entries store these flags only to turn them off: a missing one counts as true.
    control->setEnabled(values[u"enabled"].toBool(true));
    control->setVisible(values[u"visible"].toBool(true));
    // Comes last because the size depends on the font, text and picture set above.
    if (!values.contains(u"geometry"))
        control->adjustSize();
}

void Layout::applyTabOrder(const QList<QWidget*>& ranked) const
{
    // Controls without a rank count as 0, and equal ranks keep the caller's order. With ranks A 2,
    // B 0, C 1, the chain becomes B, C, A.
    QList<QWidget*> order = ranked;
    const auto rank = [this](const QWidget* control) {
        return controls.value(control->objectName())[u"tabOrder"].toInt();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&rank](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    // Pairs are linked from first to last, as each call places the second control right after the
    // first; another order could break links already made.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Layout::buildMenu(QMainWindow* mainWindow) const
{
    // Holds the menus by name while the list is read, so a menu's entry must precede those of its
    // commands. Only entries without a parent are added.
    QHash<QString, QMenu*> menus;
    for (const QJsonObject& values : menu) {
        const QString caption = values[u"caption"].toString();
        QAction* item = nullptr;
        if (values.contains(u"parent")) {
            item = menus.value(values[u"parent"].toString())->addAction(caption);
        } else {
            QMenu* added = mainWindow->menuBar()->addMenu(caption);
            menus.insert(values[u"name"].toString(), added);
            // A menu is represented by its action, so the icon, shortcut and object name below go
            // to that action, not to the QMenu.
            item = added->menuAction();
        }
        if (values.contains(u"picture"))
            item->setIcon(
                pictures::file(values[u"picture"].toString(), mainWindow->devicePixelRatioF()));
        if (values.contains(u"shortcut"))
            item->setShortcut(QKeySequence(values[u"shortcut"].toString()));
        item->setObjectName(values[u"name"].toString());
    }
}

QString Layout::caption() const
{
    return window[u"caption"].toString();
}

QColor Layout::windowColour() const
{
    return colourOf(window[u"colour"]);
}

QSize Layout::clientSize() const
{
    return {window[u"width"].toInt(), window[u"clientHeight"].toInt()};
}

// Changes one palette role chosen by the control's type. Labels are frames too in Qt, hence their
// exclusion below: they get the colour but are not made to fill their background.
void applyColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    if (qobject_cast<QLineEdit*>(control))
        palette.setColor(QPalette::Base, colour);
    else if (qobject_cast<QPushButton*>(control))
        palette.setColor(QPalette::Button, colour);
    else
        palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    if (auto* shape = qobject_cast<RectangleShape*>(control))
        shape->setBrushColour(colour);
    else if (qobject_cast<QFrame*>(control) && !qobject_cast<QLabel*>(control))
        control->setAutoFillBackground(true);
}

QFont describedFont(const QString& name, int height, bool bold)
{
    QFont font;
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    // A name that parses as an X description sets family, weight and slant. Its size comes from
    // the first positive value, points before pixels: 120 tenths give 12 points. With neither, the
    // height is used, so -16 gives 16 pixels.
    if (const auto description = parseXFontDescription(name)) {
        font.setFamilies({description->family, u"Times"_qs});
        if (description->isBold())
            font.setBold(true);
        font.setItalic(description->isItalic());
        if (description->pointTenths > 0)
            font.setPointSizeF(description->pointTenths / 10.0);
        else if (description->pixelSize > 0)
            font.setPixelSize(description->pixelSize);
        else
            font.setPixelSize(std::abs(height));
        return font;
    }
    // Any other name is taken as a plain family, with Times next in line.
    font.setFamilies({name, u"Times"_qs});
    font.setPixelSize(std::abs(height));
    return font;
}
