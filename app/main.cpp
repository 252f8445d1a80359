// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tikomar: read the number under the pointer on a graduated ruler.

#include "app/command_line.h"
#include "app/resource_registry.h"
#include "core/session.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TIKOMAR_VERSION));
    const StartUp start = followCommandLine(QCoreApplication::arguments());
    if (start.exitStatus)
        return *start.exitStatus;

    QApplication::setStyle(u"Fusion"_qs); // the layout's colours show on every desktop
    QGuiApplication::setDesktopFileName(
        u"org.tikomar.Tikomar"_qs); // ties the window to its menu entry
    QPixmap icon;
    if (icon.loadFromData(registry::find(u"MAINICON")->data, "ICO"))
        QApplication::setWindowIcon(QIcon(icon));

    Session session;
    MainWindow window(session);
    // A class machine may open Tikomar full screen, as F11 does.
    if (start.fullScreen)
        window.showFullScreen();
    else
        window.show();
    return QApplication::exec();
}
