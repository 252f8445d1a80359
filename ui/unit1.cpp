// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/unit1.h"

#include "app/resource_registry.h"
#include "exercise/answers.h"
#include "exercise/levels.h"
#include "players/player_list.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), boxes(std::make_unique<MessageBoxDialogs>())
{
    buildLayout();
    // The window opens centred on its screen.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(std::unique_ptr<Dialogs> replacement)
{
    boxes = std::move(replacement);
}

template <typename Work> void TForm1::guarded(Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        if (!goOnAfter(error))
            QCoreApplication::exit(EXIT_FAILURE);
    }
}

bool TForm1::goOnAfter(const std::exception& error)
{
    // Events still arrive while the box waits for the child (a chooser that loads again as
    // it loses the focus): one error shows one box.
    if (errorBoxOpen)
        return true;
    const QScopedValueRollback<bool> open(errorBoxOpen, true);
    return boxes->goOnAfterError(this, QString::fromUtf8(error.what()));
}

void TForm1::setChooserText(const QString& text)
{
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    ComboBox1->setEditText(text);
}

void TForm1::connectHandlers()
{
    const auto run = [this](Handler handler) {
        return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(BitBtn1, &QPushButton::clicked, this, run(&TForm1::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, run(&TForm1::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, run(&TForm1::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, run(&TForm1::BitBtn4Click));
    connect(BitBtn5, &QPushButton::clicked, this, run(&TForm1::BitBtn5Click));
    connect(Button5, &QPushButton::clicked, this, run(&TForm1::Button5Click));
    connect(commence, &QPushButton::clicked, this, run(&TForm1::commenceClick));
    // Every change of the chooser's text by the child loads the text then shown: typed or
    // erased characters, the completer's inline completion, Enter, a pick from the list. Text
    // the program sets loads nothing.
    connect(ComboBox1, &QComboBox::editTextChanged, this,
            [this, load = run(&TForm1::ComboBox1Change)] {
                if (!settingChooserText)
                    load();
            });
    connect(Edit2, &QLineEdit::returnPressed, this, run(&TForm1::Button5Click));
    connect(MenuItem1, &QAction::triggered, this, run(&TForm1::MenuItem1Click));
    connect(MenuItem4, &QAction::triggered, this, run(&TForm1::MenuItem4Click));
    connect(MenuItem5, &QAction::triggered, this, run(&TForm1::MenuItem5Click));
    connect(MenuItem6, &QAction::triggered, this, run(&TForm1::MenuItem6Click));
    connect(MenuItem7, &QAction::triggered, this, run(&TForm1::MenuItem7Click));
    connect(Timer1, &QTimer::timeout, this, run(&TForm1::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, run(&TForm1::Timer2Timer));
    connect(Timer3, &QTimer::timeout, this, run(&TForm1::Timer3Timer));
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this,
            &TForm1::toggleFullScreen);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    commence->installEventFilter(this);
    Shape1->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        std::optional<QChar> typed = answers::typedCharacter(*static_cast<QKeyEvent*>(event));
        if (!typed)
            return false;
        guarded([this, &typed] { Edit1KeyPress(*typed); });
        return typed->isNull();
    }
    if (event->type() == QEvent::FocusIn && (watched == Edit2 || watched == ComboBox1)) {
        // A box that still shows its prompt is selected whole, so what the child types
        // replaces the prompt; after the click that gave the focus has placed the cursor.
        QLineEdit* box = watched == Edit2 ? Edit2 : ComboBox1->lineEdit();
        if (playerlist::isPrompt(box->text()))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    if (watched == commence && event->type() == QEvent::MouseButtonPress)
        guarded([this] { commenceMouseDown(); });
    else if (watched == commence && event->type() == QEvent::MouseButtonRelease)
        guarded([this] { commenceMouseUp(); });
    else if (watched == Shape1 && event->type() == QEvent::Paint)
        FormPaint();
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::isTabStop(const QWidget* control) const
{
    return (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() &&
           control->isEnabled() && control->isVisibleTo(this) &&
           (Entree->isHidden() || Entree->isAncestorOf(control));
}

bool TForm1::focusNextPrevChild(bool next)
{
    // Tab walks the controls the child sees: those beneath the player-choice panel are skipped.
    QWidget* const start = focusWidget();
    if (!start)
        return QMainWindow::focusNextPrevChild(next);
    for (QWidget* control = start;;) {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        if (control == start)
            return false;
        if (isTabStop(control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    centreContent();
    FormResize();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    try {
        FormClose();
        event->accept();
    } catch (const std::exception& error) {
        // The series could not be recorded: the user decides whether to stay or leave anyway.
        event->setAccepted(!goOnAfter(error));
    }
}

QPixmap TForm1::picture(const QString& name)
{
    const qreal pixelRatio = devicePixelRatioF();
    const QString key = pixelRatio > 1 ? registry::doubledName(name) : name;
    if (const auto cached = pictures.constFind(key); cached != pictures.cend())
        return *cached;
    const QPixmap decoded = forPixelRatio(name, pixelRatio, [](const QString& entryName) {
        QPixmap pixmap;
        if (const registry::Resource* entry = registry::find(entryName))
            pixmap.loadFromData(entry->data, qPrintable(entry->type));
        return pixmap;
    });
    pictures.insert(key, decoded);
    return decoded;
}

void TForm1::showRuler()
{
    Image2->setPixmap(picture(levels::pictureName(jeu.debut)));
    Image2->update();
}

void TForm1::showGlyph(const QString& name)
{
    commence->setIcon(QIcon(picture(name)));
}

void TForm1::writeCaption()
{
    // One pass over both pieces, so a name holding "%2" stays as typed. Without a player the
    // caption names nobody.
    if (jeu.joueur == GameState::aucunJoueur) {
        setWindowTitle(
            u" Identifier un nombre sur une graduation. Tu joues au niveau %1."_qs.arg(jeu.niveau));
        return;
    }
    setWindowTitle(
        u" Identifier un nombre sur une graduation. Tu es %1 et tu joues au niveau %2."_qs.arg(
            jeu.joueur, QString::number(jeu.niveau)));
}
