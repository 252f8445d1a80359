// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls.h"

#include "ui/pictures.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace controls {

QFont fontOf(const layout::Font& font)
{
    QFont made(font.family.toString());
    made.setStyleHint(QFont::Serif);
    if (font.pixelSize > 0)
        made.setPixelSize(font.pixelSize);
    else
        made.setPointSize(font.pointSize);
    made.setBold(font.bold);
    return made;
}

void setFont(QWidget* control, const layout::Font& font)
{
    control->setFont(fontOf(font));
    if (!font.colour)
        return;
    QPalette palette = control->palette();
    const QColor colour = QColor::fromRgb(*font.colour);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
    }
    control->setPalette(palette);
}

void setBackground(QWidget* control, QRgb colour)
{
    QPalette palette = control->palette();
    if (qobject_cast<QLineEdit*>(control))
        palette.setColor(QPalette::Base, QColor::fromRgb(colour));
    else if (qobject_cast<QPushButton*>(control))
        palette.setColor(QPalette::Button, QColor::fromRgb(colour));
    else
        palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    control->setPalette(palette);
    if (qobject_cast<QFrame*>(control) && !qobject_cast<QLabel*>(control))
        control->setAutoFillBackground(true);
}

void setSpoken(QWidget* control, const layout::Spoken& spoken)
{
    if (!spoken.name.isEmpty())
        control->setAccessibleName(spoken.name.toString());
    if (!spoken.description.isEmpty())
        control->setAccessibleDescription(spoken.description.toString());
}

QLabel* makeLabel(QWidget* parent, const layout::Label& label)
{
    auto* made = new QLabel(label.text.toString(), parent);
    made->setObjectName(label.name);
    if (label.font)
        setFont(made, *label.font);
    made->move(label.corner);
    made->adjustSize();
    made->setVisible(label.shown);
    return made;
}

QLabel* makeTextArea(QWidget* parent, const layout::TextArea& area)
{
    auto* made = new QLabel(area.text.toString(), parent);
    made->setObjectName(area.name);
    made->setGeometry(area.geometry);
    setFont(made, area.font);
    made->setAlignment(area.alignment);
    made->setWordWrap(area.wrapped);
    if (area.ground) {
        setBackground(made, *area.ground);
        made->setAutoFillBackground(true);
    }
    made->setVisible(area.shown);
    return made;
}

void setTextColour(QLabel* label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
}

PictureView* makePicture(QWidget* parent, const layout::Picture& picture)
{
    auto* made = new PictureView(picture.file.toString(), parent);
    made->setObjectName(picture.name);
    made->setGeometry(picture.geometry);
    made->setToolTip(picture.hint.toString());
    setSpoken(made, picture.spoken);
    return made;
}

void place(QWidget* area, const layout::Area& description)
{
    area->setObjectName(description.name);
    area->setGeometry(description.geometry);
    setSpoken(area, description.spoken);
}

void place(QWidget* surface, const layout::Surface& description)
{
    surface->setObjectName(description.name);
    surface->setGeometry(description.geometry);
    setBackground(surface, description.colour);
    surface->setVisible(description.shown);
    setSpoken(surface, description.spoken);
}

void place(QWidget* sign, const layout::Sign& description)
{
    sign->setObjectName(description.name);
    sign->setGeometry(description.geometry);
    QPalette palette = sign->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(description.ink));
    sign->setPalette(palette);
    sign->hide();
    setSpoken(sign, description.spoken);
}

void place(QPushButton* button, const layout::Button& description)
{
    button->setObjectName(description.name);
    button->setGeometry(description.geometry);
    button->setText(description.text.toString());
    if (description.face)
        setBackground(button, *description.face);
    if (description.font)
        setFont(button, *description.font);
    // Enter on a button that has the focus presses it, as Space does.
    button->setAutoDefault(true);
    button->setEnabled(description.enabled);
    button->setVisible(description.shown);
    setSpoken(button, description.spoken);
}

void place(QLineEdit* box, const layout::TextBox& description)
{
    box->setObjectName(description.name);
    box->setGeometry(description.geometry);
    if (description.base)
        setBackground(box, *description.base);
    setFont(box, description.font);
    box->setMaxLength(description.maxLength);
    box->setText(description.text.toString());
    setSpoken(box, description.spoken);
}

void place(QComboBox* chooser, const layout::TextBox& description)
{
    chooser->setObjectName(description.name);
    chooser->setEditable(true);
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->setGeometry(description.geometry);
    setFont(chooser, description.font);
    chooser->lineEdit()->setMaxLength(description.maxLength);
    // The text the child types into is an element of its own for a screen reader.
    setSpoken(chooser, description.spoken);
    setSpoken(chooser->lineEdit(), description.spoken);
}

QMenu* addMenu(QMenuBar* bar, const layout::Menu& menu)
{
    QMenu* added = bar->addMenu(menu.caption.toString());
    added->menuAction()->setObjectName(menu.name);
    // A menu opens as a window of its own, which takes no font from the bar.
    added->setFont(fontOf(layout::childFont));
    return added;
}

QAction* addCommand(QMenu* menu, const layout::Command& command)
{
    QAction* added = menu->addAction(command.caption.toString());
    added->setObjectName(command.name);
    added->setShortcut(command.shortcut);
    return added;
}

} // namespace controls
