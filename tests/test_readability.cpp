// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text a child reads, on every screen of a session: at least 18 pixels high at a scale of
// 1, and at least 4.5:1 against what lies behind it, computed from the colours the window uses.
// Qt's own words in French.

#include "startup/french.h"
#include "tests/window_fixture.h"
#include "ui/gauge.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double leastContrast = 4.5;
constexpr int leastPixelSize = 18;

// The relative luminance of a colour, as the Web's accessibility guidelines define it.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// What lies behind a control that paints no ground of its own: the nearest parent that does,
// or the window's painted background under the three layers.
QColor colourBehind(const WindowFixture& fixture, const QWidget* control)
{
    const QWidget* content = fixture.find(layout::content.name);
    for (const QWidget* parent = control->parentWidget(); parent && parent != content;
         parent = parent->parentWidget()) {
        if (parent->autoFillBackground())
            return parent->palette().color(QPalette::Active, QPalette::Window);
    }
    return fixture.find(layout::background.name)->palette().color(QPalette::Window);
}

struct Reading {
    QString text;
    QColor ink;
    QColor ground;
};

// The texts of `control` as a child reads it, with their colours; none for a control that
// shows no text or that is disabled (its greyed look says it does nothing).
QList<Reading> readingsOf(const WindowFixture& fixture, const QWidget* control)
{
    const QPalette& colours = control->palette();
    const auto colour = [&colours](QPalette::ColorRole role) {
        return colours.color(QPalette::Active, role);
    };
    if (!control->isEnabled())
        return {};
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty())
            return {};
        return {{label->text(), colour(QPalette::WindowText),
                 label->autoFillBackground() ? colour(QPalette::Window)
                                             : colourBehind(fixture, label)}};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty())
            return {};
        return {{button->text(), colour(QPalette::ButtonText), colour(QPalette::Button)}};
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        QList<Reading> readings{{box->text(), colour(QPalette::Text), colour(QPalette::Base)}};
        if (box->hasSelectedText())
            readings.append({box->selectedText(), colour(QPalette::HighlightedText),
                             colour(QPalette::Highlight)});
        return readings;
    }
    if (const auto* list = qobject_cast<const QListView*>(control)) {
        if (list->model()->rowCount() == 0)
            return {};
        return {{list->model()->index(0, 0).data().toString(), colour(QPalette::Text),
                 colour(QPalette::Base)}};
    }
    return {};
}

// Every text shown in the window reads large enough and clearly enough; `shown` is what was
// checked, by text.
void checkEveryText(WindowFixture& fixture, QStringList& shown)
{
    QCoreApplication::processEvents();
    for (const QWidget* control : fixture.window().findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        for (const Reading& reading : readingsOf(fixture, control)) {
            const QString where = control->objectName() + u" « "_s + reading.text + u" »"_s;
            QVERIFY2(QFontInfo(control->font()).pixelSize() >= leastPixelSize,
                     qPrintable(where +
                                u" is %1 px high"_s.arg(QFontInfo(control->font()).pixelSize())));
            const double ratio = contrast(reading.ink, reading.ground);
            QVERIFY2(ratio >= leastContrast,
                     qPrintable(where + u": %1 on %2 reads at %3:1"_s
                                            .arg(reading.ink.name(), reading.ground.name())
                                            .arg(ratio, 0, 'f', 2)));
            shown.append(reading.text);
        }
    }
}

} // namespace

class ReadabilityTest : public QObject {
    Q_OBJECT

private slots:
    // The formula, on the colours that made the window hard to read: blue digits on the old
    // red, and red "NON" on the window's pink.
    void contrastIsComputedAsTheGuidelinesDo()
    {
        QCOMPARE(qRound(contrast(Qt::white, Qt::black) * 100), 2100);
        QCOMPARE(qRound(contrast(QColor(0, 0, 255), QColor(255, 0, 51)) * 100), 217);
        QCOMPARE(qRound(contrast(QColor(255, 0, 0), QColor(0xFF, 0xAE, 0xFF)) * 100), 243);
    }

    // A whole session, screen by screen: each text checked where it shows.
    void everyTextReadsAtEveryStep()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        writePlayerFile(u"Bad"_s, QByteArray());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList shown;
        checkEveryText(fixture, shown);
        registerPlayer(fixture, u"Bad"_s); // refused: taken
        checkEveryText(fixture, shown);
        choosePlayer(fixture, u"Bad"_s); // cannot be read: the notice
        checkEveryText(fixture, shown);
        registerPlayer(fixture, u"Zoé"_s);
        checkEveryText(fixture, shown);
        click(fixture, layout::playButton.name);
        checkEveryText(fixture, shown);
        click(fixture, layout::startButton.name);
        typeText(fixture.answerBox(), u"0"_s);
        QTest::keyClick(fixture.answerBox(), Qt::Key_Return);
        checkEveryText(fixture, shown);
        answerRight(fixture, 1);
        checkEveryText(fixture, shown);
        tickToTheEnd(fixture);
        checkEveryText(fixture, shown);
        // What each step showed, among the rest.
        for (const QString& text :
             {u"16 niveaux disponibles - Nombres 1 à 107"_s,
              u"Ce nom ne peut pas être inscrit : un joueur porte déjà ce nom."_s,
              u"Impossible de lire le fichier « %1 » : sa deuxième ligne devrait donner le "
              u"niveau, en chiffres."_s.arg(shownPlayerFile(u"Bad"_s)),
              u"Bienvenue, Zoé ! Ton nom est inscrit. Appuie sur « Jouer »."_s, u"Jouer"_s,
              u"Tu es au niveau 1."_s, u"Pas encore de série : appuie sur « Jouer » !"_s,
              u"Niveau 1"_s, u"Niveau suivant : 21 points minimum."_s, u"Exemple :"_s, u"NON"_s,
              u"0"_s, u"Oui !"_s, u"Vérifier"_s, u"Tu as marqué 1 point."_s,
              u"Il t'a manqué 20 points pour passer au niveau 2."_s, u"Continuer"_s,
              u"Autre joueur"_s, u"Quitter"_s})
            QVERIFY2(shown.contains(text), qPrintable(text));
    }

    // The tick after a right answer and the cross after a wrong one, each where it shows.
    void answerSignsReadOnTheirGround()
    {
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        typeText(fixture.answerBox(), u"0"_s);
        QTest::keyClick(fixture.answerBox(), Qt::Key_Return);
        QStringList checked;
        const auto check = [&](QAnyStringView name) {
            const QWidget* sign = fixture.find(name);
            QVERIFY(sign->isVisibleTo(&fixture.window()));
            const QColor ink = sign->palette().color(QPalette::Active, QPalette::WindowText);
            const QColor ground = colourBehind(fixture, sign);
            const double ratio = contrast(ink, ground);
            QVERIFY2(ratio >= leastContrast,
                     qPrintable(sign->objectName() +
                                u": %1 on %2 reads at %3:1"_s.arg(ink.name(), ground.name())
                                    .arg(ratio, 0, 'f', 2)));
            checked.append(sign->objectName());
        };
        check(layout::wrongSign.name);
        answerRight(fixture, 1);
        check(layout::rightSign.name);
        QCOMPARE(checked, QStringList({layout::wrongSign.name, layout::rightSign.name}));
    }

    // The card of the gauge, drawn rather than made of controls, and the menu.
    void theGaugeAndTheMenuRead()
    {
        const QColor card = QColor::fromRgb(gauge::cardColour);
        QVERIFY(contrast(QColor::fromRgb(gauge::scoreColour), card) >= leastContrast);
        QVERIFY(contrast(QColor::fromRgb(gauge::markColour), card) >= leastContrast);
        WindowFixture fixture;
        QMenuBar* bar = fixture.window().menuBar();
        QVERIFY(QFontInfo(bar->font()).pixelSize() >= leastPixelSize);
        for (QAction* menu : bar->actions())
            QVERIFY(QFontInfo(menu->menu()->font()).pixelSize() >= leastPixelSize);
    }

    // The boxes are windows of their own: their words are as large as the window's.
    void boxesReadLargeEnough()
    {
        MessageBoxDialogs boxes;
        QWidget parent;
        int pixelSize = 0;
        QTimer::singleShot(0, [&pixelSize] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            const auto* text = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
            QVERIFY(text);
            pixelSize = QFontInfo(text->font()).pixelSize();
            box->accept();
        });
        boxes.message(&parent, u"Bravo ! C'est fini pour cette fois."_s);
        QVERIFY(pixelSize >= leastPixelSize);
    }

    // With Qt's French translation, the answer box's context menu and the names of the menu's
    // keys are French.
    void qtsOwnWordsAreFrench()
    {
        QTranslator french;
        QVERIFY(installQtFrench(french));
        WindowFixture fixture;
        fixture.trigger(layout::nextLevelAction.name);
        click(fixture, layout::startButton.name);
        std::unique_ptr<QMenu> menu(fixture.answerBox()->createStandardContextMenu());
        QStringList entries;
        for (const QAction* entry : menu->actions())
            entries.append(entry->text().section(u'\t', 0, 0).remove(u'&'));
        QVERIFY2(entries.contains(u"Coller"_s), qPrintable(entries.join(u", "_s)));
        QVERIFY2(entries.contains(u"Tout sélectionner"_s), qPrintable(entries.join(u", "_s)));
        QCOMPARE(fixture.command(layout::nextLevelAction.name)
                     ->shortcut()
                     .toString(QKeySequence::NativeText),
                 u"Ctrl+Page préc"_s);
        QCoreApplication::removeTranslator(&french);
    }
};

QTEST_MAIN(ReadabilityTest)
#include "test_readability.moc"
