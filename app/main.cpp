// Tikomar: read the number under the pointer on a graduated ruler.

#include "app/resource_registry.h"
#include "core/session.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(u"Fusion"_qs); // the layout's colours show on every desktop
    QGuiApplication::setDesktopFileName(
        u"org.tikomar.Tikomar"_qs); // ties the window to its menu entry

    const registry::Resource* icon = registry::find(u"MAINICON");
    QPixmap iconPicture;
    if (icon && iconPicture.loadFromData(icon->data, "ICO"))
        QApplication::setWindowIcon(QIcon(iconPicture));

    Session session;
    MainWindow window(session);
    window.show();
    return QApplication::exec();
}
