// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as it opens: every control in its place, the stacking the exercise relies
// on, the menu, the timers, and the background that follows the window's size.

#include "tests/window_fixture.h"
#include "ui/xfont.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registry::registerAll(); }

    void controlsStartWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        const QString client;
        QTest::newRow("Image2") << client << QRect(72, 59, 720, 270) << true << true;
        QTest::newRow("gauge") << client << QRect(831, 16, 120, 474) << true << true;
        QTest::newRow("Label3") << client << QRect(372, 449, -1, -1) << false << true;
        QTest::newRow("Image4") << client << QRect(67, 66, 66, 78) << true << true;
        QTest::newRow("Edit1") << client << QRect(335, 368, 141, 76) << true << true;
        QTest::newRow("BitBtn5") << client << QRect(482, 384, 88, 46) << true << false;
        QTest::newRow("commence") << client << QRect(480, 357, 213, 121) << false << true;
        QTest::newRow("Fini") << client << QRect(310, 34, 234, 314) << false << true;
        QTest::newRow("BitBtn2") << "Fini" << QRect(32, 22, 173, 74) << true << true;
        QTest::newRow("BitBtn3") << "Fini" << QRect(32, 166, 173, 57) << true << true;
        QTest::newRow("BitBtn4") << "Fini" << QRect(60, 246, 116, 51) << true << true;
        QTest::newRow("Entree") << client << QRect(10, 6, 952, 505) << true << true;
        QTest::newRow("Image1") << "Entree" << QRect(8, 8, 124, 123) << true << true;
        QTest::newRow("Label4") << "Entree" << QRect(506, 11, -1, -1) << true << true;
        QTest::newRow("ComboBox1") << "Entree" << QRect(105, 245, 252, 50) << true << true;
        QTest::newRow("BitBtn1") << "Entree" << QRect(151, 327, 143, 122) << true << false;
        QTest::newRow("Edit2") << "Entree" << QRect(138, 57, 254, 29) << true << true;
        QTest::newRow("Button5") << "Entree" << QRect(208, 95, 115, 38) << true << true;
        QTest::newRow("ListBox1") << "Entree" << QRect(459, 40, 476, 440) << true << true;
        QTest::newRow("ListBox2") << "Entree" << QRect(443, 402, 100, 80) << false << true;
    }

    void controlsStartWhereTheLayoutPutsThem()
    {
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        WindowFixture fixture;
        TForm1& window = fixture.window();
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        QWidget* expectedParent =
            parentName.isEmpty() ? window.centralWidget() : window.findChild<QWidget*>(parentName);
        QCOMPARE(control->parentWidget(), expectedParent);
        if (geometry.width() < 0) // labels take the size of their text
            QCOMPARE(control->pos(), geometry.topLeft());
        else
            QCOMPARE(control->geometry(), geometry);
        QCOMPARE(!control->isHidden(), shown);
        QCOMPARE(control->isEnabled(), enabled);
    }

    void windowOpensWithItsCaptionSizeTextsAndFocus()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), u"Tikomar."_qs);
        QCOMPARE(window.centralWidget()->size(), QSize(971, 518));
        QCOMPARE(window.width(), 971);
        QCOMPARE(window.Edit1->text(), u"9"_qs);
        QCOMPARE(window.Edit1->maxLength(), 3);
        QCOMPARE(window.ComboBox1->currentText(), u"Qui joue ?"_qs);
        QCOMPARE(window.Edit2->text(), u"Inscrire nouveau joueur ici."_qs);
        QCOMPARE(window.Edit2->font().pointSize(), 16);
        QCOMPARE(window.Label3->text(), u"NON"_qs);
        QCOMPARE(window.Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(window.Edit1->palette().color(QPalette::Text), QColor(Qt::blue));
        QVERIFY(window.Edit1->font().bold());
        QCOMPARE(window.BitBtn5->text(), u"Vérifier"_qs);
        QCOMPARE(window.BitBtn1->text(), u"Jouer"_qs);
        QCOMPARE(window.centralWidget()->focusWidget(), window.ComboBox1);
        QVERIFY(!window.commence->icon().isNull());
    }

    void menuHoldsItsCommandsInOrder()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        const QList<QAction*> bar = window.menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0], window.MenuItem3);
        QCOMPARE(bar[1], window.MenuItem2);
        // Captions as shown, without the marks of their Alt keys.
        const auto caption = [](const QAction* item) { return QString(item->text()).remove(u'&'); };
        QCOMPARE(caption(window.MenuItem3), u"Fichier"_qs);
        QCOMPARE(caption(window.MenuItem2), u"Informations"_qs);
        const QList<QAction*> file = window.MenuItem3->menu()->actions();
        QCOMPARE(file, (QList<QAction*>{window.MenuItem6, window.MenuItem7, window.MenuItem1,
                                        window.MenuItem4}));
        QStringList captions;
        for (QAction* item : file)
            captions.append(caption(item));
        QCOMPARE(captions, (QStringList{u"Niveau précédent"_qs, u"Niveau suivant"_qs,
                                        u"Changer de joueur"_qs, u"Quitter"_qs}));
        QCOMPARE(window.MenuItem2->menu()->actions(), QList<QAction*>{window.MenuItem5});
        QCOMPARE(caption(window.MenuItem5), u"A propos ..."_qs);
        QVERIFY(!window.MenuItem5->icon().isNull());
    }

    void timersStartWithTheirIntervals()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        QCOMPARE(window.Timer1->interval(), 456);
        QCOMPARE(window.Timer2->interval(), 800);
        QCOMPARE(window.Timer3->interval(), 100);
        QVERIFY(window.Timer1->isActive());
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!window.Timer3->isActive());
    }

    // Later siblings lie above earlier ones: the order Qt keeps among a parent's children.
    void controlsStackAsTheExerciseExpects()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.centralWidget();
        const auto topmostAt = [client](QWidget* control, QPoint offset) {
            QWidget* hit = client->childAt(control->mapTo(client, offset));
            while (hit && hit->parentWidget() != client)
                hit = hit->parentWidget();
            return hit;
        };
        // The player-choice panel covers everything, the end panel included.
        window.Fini->show();
        QCOMPARE(topmostAt(window.Fini, QPoint(5, 5)), window.Entree);
        window.Entree->hide();
        // The end panel lies over the ruler; the pointer over the ruler's top band.
        QCOMPARE(topmostAt(window.Fini, QPoint(5, 5)), window.Fini);
        QCOMPARE(topmostAt(window.Image4, QPoint(33, 40)), window.Image4);
        window.Fini->hide();
        // The start button hides "Vérifier" completely while it is shown.
        window.commence->show();
        for (QPoint corner : {QPoint(0, 0), QPoint(87, 0), QPoint(0, 45), QPoint(87, 45)})
            QCOMPARE(topmostAt(window.BitBtn5, corner), window.commence);
        window.commence->hide();
        QCOMPARE(topmostAt(window.BitBtn5, QPoint(40, 20)), window.BitBtn5);
        // "NON" sits just below the answer box.
        QVERIFY(window.Label3->y() >= window.Edit1->geometry().bottom());
    }

    void backgroundFollowsTheWindowSize()
    {
        WindowFixture fixture;
        TForm1& window = fixture.window();
        QCOMPARE(window.Shape1->geometry(), QRect(QPoint(0, 0), window.size()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect answerBox = window.Edit1->geometry();
        window.resize(1300, 800);
        QCOMPARE(window.Shape1->geometry(), QRect(0, 0, 1300, 800));
        QCOMPARE(window.Edit1->geometry(), answerBox);
        QCOMPARE(window.gauge->geometry(), QRect(831, 16, 120, 474));
    }

    void xFontDescriptionsAreRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDescription");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointTenths");
        QTest::addColumn<bool>("bold");
        QTest::newRow("any weight")
            << "-adobe-times-*-*-*-*-*-240-*-*-*-*-iso8859-1" << true << "times" << 240 << false;
        QTest::newRow("medium upright") << "-adobe-times-medium-r-normal-*-*-140-*-*-*-*-iso8859-1"
                                        << true << "times" << 140 << false;
        QTest::newRow("charter") << "-bitstream-charter-medium-r-normal-*-*-180-*-*-*-*-iso8859-1"
                                 << true << "charter" << 180 << false;
        QTest::newRow("bold") << "-adobe-helvetica-bold-r-normal-*-*-120-*-*-*-*-iso8859-1" << true
                              << "helvetica" << 120 << true;
        QTest::newRow("family name") << "Times New Roman" << false << "" << 0 << false;
        QTest::newRow("too few fields") << "-adobe-times-medium" << false << "" << 0 << false;
    }

    void xFontDescriptionsAreRead()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDescription);
        QFETCH(QString, family);
        QFETCH(int, pointTenths);
        QFETCH(bool, bold);
        const auto description = parseXFontDescription(name);
        QCOMPARE(description.has_value(), isDescription);
        if (!description)
            return;
        QCOMPARE(description->family, family);
        QCOMPARE(description->pointTenths, pointTenths);
        QCOMPARE(description->isBold(), bold);
        QVERIFY(!description->isItalic());
        QCOMPARE(description->charset, u"iso8859-1"_qs);
        const QFont font = describedFont(name, 24, false);
        QCOMPARE(font.pointSizeF(), pointTenths / 10.0);
        QCOMPARE(font.bold(), bold);
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
