// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tikomar: read the number under the pointer on a graduated ruler.

#include "app/command_line.h"
#include "core/session.h"
#include "startup/french.h"
#include "ui/cursor_blink.h"
#include "ui/ending_signals.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(TIKOMAR_VERSION));
    const StartUp start = followCommandLine(argc, argv);
    if (start.exitStatus)
        return *start.exitStatus;

    QApplication application(argc, argv);
    // Before any window: the menu names its keys as it is built.
    QTranslator qtFrench;
    installQtFrench(qtFrench);
    QApplication::setStyle(u"Fusion"_s); // the layout's colours show on every desktop
    QGuiApplication::setDesktopFileName(
        u"org.tikomar.Tikomar"_s); // ties the window to its menu entry

    // The cursor holds still ten seconds after the last key or click, as on a desktop.
    const CursorBlinkLimit cursorBlink(std::chrono::seconds(10));
    Session session{PlayersFolder(start.playersFolder)};
    MainWindow window(session);
    // A desktop that logs out, a machine shut down, Ctrl+C: the series are recorded first.
    const EndingSignals endingSignals;
    QObject::connect(&endingSignals, &EndingSignals::received, &window,
                     &MainWindow::leaveUnattended);
    // A class machine may open Tikomar full screen, as F11 does, or locked there.
    if (start.kiosk)
        window.enterKiosk();
    else if (start.fullScreen)
        window.showFullScreen();
    else
        window.show();
    return QApplication::exec();
}
