// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs.h"

#include "ui/controls.h"
#include "ui/settling_box.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A box opens as a window of its own, which takes no font from the window: its words are set as
// large as the window's.
void setChildFont(SettlingBox& box)
{
    box.setFont(controls::fontOf(layout::childFont));
}

} // namespace

void MessageBoxDialogs::message(QWidget* parent, const QString& text)
{
    SettlingBox box(QMessageBox::Information, u"Tikomar"_s, text, QMessageBox::Ok, parent);
    setChildFont(box);
    box.exec();
}

bool MessageBoxDialogs::goOnAfterError(QWidget* parent, const QString& text)
{
    SettlingBox box(QMessageBox::Critical, u"Tikomar"_s, text, QMessageBox::NoButton, parent);
    setChildFont(box);
    QPushButton* goOn = box.addButton(u"Continuer"_s, QMessageBox::AcceptRole);
    box.addButton(u"Quitter Tikomar"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Escape is the safe choice: go on.
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}

bool MessageBoxDialogs::confirm(QWidget* parent, const QString& question)
{
    SettlingBox box(QMessageBox::Question, u"Tikomar"_s, question, QMessageBox::NoButton, parent);
    setChildFont(box);
    QPushButton* yes = box.addButton(u"Oui"_s, QMessageBox::YesRole);
    QPushButton* no = box.addButton(u"Non"_s, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
