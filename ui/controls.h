// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_layout.h"

#include <QFont>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class PictureView;
class QWidget;

// Controls made as the window's layout describes them, each under its object name.
namespace controls {

QFont fontOf(const layout::Font& font);
// The font, and the colour of the text while the control is enabled: a disabled control keeps
// the style's greyed text, so that a child sees it does nothing.
void setFont(QWidget* control, const layout::Font& font);
// The colour behind a control: edit boxes colour their text area, buttons their face, and
// everything else its own surface.
void setBackground(QWidget* control, QRgb colour);

// What a screen reader says of the control, where the layout says it.
void setSpoken(QWidget* control, const layout::Spoken& spoken);

QLabel* makeLabel(QWidget* parent, const layout::Label& label);
QLabel* makeTextArea(QWidget* parent, const layout::TextArea& area);
// The colour of a label's text.
void setTextColour(QLabel* label, QRgb colour);
PictureView* makePicture(QWidget* parent, const layout::Picture& picture);
void place(QWidget* area, const layout::Area& description);
void place(QWidget* surface, const layout::Surface& description);
void place(QWidget* sign, const layout::Sign& description);
void place(QPushButton* button, const layout::Button& description);
void place(QLineEdit* box, const layout::TextBox& description);
void place(QComboBox* chooser, const layout::TextBox& description);

// A control of the class `Control`, made on `parent` and placed as `description` says.
template <typename Control, typename Description>
Control* make(QWidget* parent, const Description& description)
{
    auto* control = new Control(parent);
    place(control, description);
    return control;
}

QMenu* addMenu(QMenuBar* bar, const layout::Menu& menu);
QAction* addCommand(QMenu* menu, const layout::Command& command);

} // namespace controls
