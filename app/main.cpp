// Tikomar: read the number under the pointer on a graduated ruler.

#include "app/resource_registry.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(u"Fusion"_qs); // the layout's colours show on every desktop
    QGuiApplication::setDesktopFileName(
        u"org.tikomar.Tikomar"_qs); // ties the window to its menu entry
    registry::registerUnit1();
    registry::registerMainIcon();

    const registry::Resource* icon = registry::find(u"MAINICON");
    QPixmap iconPicture;
    if (icon && iconPicture.loadFromData(icon->data, "ICO"))
        QApplication::setWindowIcon(QIcon(iconPicture));

    TForm1 form;
    // "--fullscreen": a class machine opens Tikomar full screen, as F11 does.
    if (QApplication::arguments().contains(u"--fullscreen"_qs))
        form.showFullScreen();
    else
        form.show();
    return QApplication::exec();
}
