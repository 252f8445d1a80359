// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

void MessageBoxDialogs::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, u"Tikomar"_s, text);
}

bool MessageBoxDialogs::goOnAfterError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, u"Tikomar"_s, text, QMessageBox::NoButton, parent);
    QPushButton* goOn = box.addButton(u"Continuer"_s, QMessageBox::AcceptRole);
    box.addButton(u"Quitter Tikomar"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Escape is the safe choice: go on.
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}
