// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds the window from its stored layout: the controls are created here, in stacking
// order, and every value they start with (geometry, colours, fonts, texts, flags) is read
// from the built-in "TForm1" layout.

#include "app/resource_registry.h"
#include "players/loaded_file.h"
#include "ui/unit1.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

QColor colourOf(const QJsonValue& value)
{
    return QColor::fromString(value.toString());
}

QRect rectOf(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

// Background colour of a control: the edit boxes colour their text area, buttons their
// face, and everything else its own surface.
void applyColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    if (qobject_cast<QLineEdit*>(control))
        palette.setColor(QPalette::Base, colour);
    else if (qobject_cast<QPushButton*>(control))
        palette.setColor(QPalette::Button, colour);
    else
        palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    if (auto* shape = dynamic_cast<RectangleShape*>(control))
        shape->setBrushColour(colour);
    else if (qobject_cast<QFrame*>(control) && !qobject_cast<QLabel*>(control))
        control->setAutoFillBackground(true);
}

void applyFont(QWidget* control, const QJsonObject& font)
{
    control->setFont(describedFont(font[u"name"].toString(), font[u"height"].toInt(),
                                   font[u"style"].toString() == u"bold"));
    if (font.contains(u"colour")) {
        // Disabled controls keep the style's greyed text, so a child sees they do nothing.
        QPalette palette = control->palette();
        const QColor colour = colourOf(font[u"colour"]);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(group, role, colour);
        }
        control->setPalette(palette);
    }
}

void applyText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(text);
}

void applyMaxLength(QWidget* control, int length)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setMaxLength(length);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->lineEdit()->setMaxLength(length);
}

void applyControl(QWidget* control, const QJsonObject& values)
{
    if (values.contains(u"geometry")) {
        control->setGeometry(rectOf(values[u"geometry"]));
    } else {
        // Labels placed by their corner take the size of their text.
        const QJsonArray corner = values[u"position"].toArray();
        control->move(corner[0].toInt(), corner[1].toInt());
    }
    if (values.contains(u"font"))
        applyFont(control, values[u"font"].toObject());
    if (values.contains(u"colour"))
        applyColour(control, colourOf(values[u"colour"]));
    if (values.contains(u"text"))
        applyText(control, values[u"text"].toString());
    if (values.contains(u"maxLength"))
        applyMaxLength(control, values[u"maxLength"].toInt());
    if (values.contains(u"picture"))
        static_cast<QLabel*>(control)->setPixmap(
            forPixelRatio(values[u"picture"].toString(), control->devicePixelRatioF(),
                          [](const QString& file) { return QPixmap(file); }));
    if (values.contains(u"hint"))
        control->setToolTip(values[u"hint"].toString());
    control->setEnabled(values[u"enabled"].toBool(true));
    control->setVisible(values[u"visible"].toBool(true));
    if (!values.contains(u"geometry"))
        control->adjustSize();
}

// Orders keyboard focus within each panel by the tab orders of the layout.
void applyTabOrder(const QList<QPair<int, QWidget*>>& ranked)
{
    QHash<QWidget*, QList<QPair<int, QWidget*>>> byParent;
    for (const auto& entry : ranked)
        byParent[entry.second->parentWidget()].append(entry);
    for (auto& siblings : byParent) {
        std::sort(siblings.begin(), siblings.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype i = 1; i < siblings.size(); ++i)
            QWidget::setTabOrder(siblings[i - 1].second, siblings[i].second);
    }
}

// Creates a control owned by `parent` under the name the layout knows it by.
template <typename Control, typename Parent>
void makeControl(Control*& member, Parent* parent, const char* name)
{
    member = new Control(parent);
    member->setObjectName(QString::fromLatin1(name));
}

} // namespace

void TForm1::buildLayout()
{
    const registry::Resource* stored = registry::find(u"TForm1");
    Q_ASSERT(stored);
    const QJsonObject layout = QJsonDocument::fromJson(stored->data).object();

    auto* client = new QWidget(this);
    setCentralWidget(client);

    // Drawn controls first, then those with a window of their own: later ones lie above.
    makeControl(Shape1, client, "Shape1");
    makeControl(Image2, client, "Image2");
    makeControl(gauge, client, "gauge");
    makeControl(Label1, client, "Label1");
    makeControl(Label2, client, "Label2");
    makeControl(Label3, client, "Label3");
    makeControl(Image4, client, "Image4");
    makeControl(Edit1, client, "Edit1");
    makeControl(BitBtn5, client, "BitBtn5");
    makeControl(commence, client, "commence");
    makeControl(Fini, client, "Fini");
    makeControl(BitBtn2, Fini, "BitBtn2");
    makeControl(BitBtn3, Fini, "BitBtn3");
    makeControl(BitBtn4, Fini, "BitBtn4");
    makeControl(Entree, client, "Entree");
    makeControl(Image1, Entree, "Image1");
    makeControl(Label4, Entree, "Label4");
    makeControl(ComboBox1, Entree, "ComboBox1");
    makeControl(BitBtn1, Entree, "BitBtn1");
    makeControl(Edit2, Entree, "Edit2");
    makeControl(Button5, Entree, "Button5");
    makeControl(ListBox1, Entree, "ListBox1");
    makeControl(ListBox2, Entree, "ListBox2");
    makeControl(Timer1, this, "Timer1");
    makeControl(Timer2, this, "Timer2");
    makeControl(Timer3, this, "Timer3");

    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Anne and anne are two players: completing one must never give the other.
    ComboBox1->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Enter presses the focused button, as Space does.
    for (QPushButton* button : client->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Typed keys are filtered one by one; pasted text must hold digits only as well.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_qs), Edit1));
    Image2->setAttribute(Qt::WA_OpaquePaintEvent);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    commence->setIconSize(QSize(200, 100));
    // A player file may hold 100,000 lines: rows of one height are laid out without measuring
    // each, and the child reads them without editing.
    loadedFile = new LoadedFile(this);
    ListBox1->setModel(loadedFile);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QList<QPair<int, QWidget*>> tabOrder;
    for (const QJsonValue& entry : layout[u"controls"].toArray()) {
        const QJsonObject values = entry.toObject();
        const QString name = values[u"name"].toString();
        auto* control = client->findChild<QWidget*>(name);
        Q_ASSERT(control);
        applyControl(control, values);
        if (values.contains(u"tabOrder"))
            tabOrder.append({values[u"tabOrder"].toInt(), control});
    }
    applyTabOrder(tabOrder);

    QHash<QString, QMenu*> menus;
    for (const QJsonValue& entry : layout[u"menu"].toArray()) {
        const QJsonObject values = entry.toObject();
        const QString caption = values[u"caption"].toString();
        QAction* item = nullptr;
        if (values.contains(u"parent")) {
            item = menus.value(values[u"parent"].toString())->addAction(caption);
        } else {
            QMenu* menu = menuBar()->addMenu(caption);
            menus.insert(values[u"name"].toString(), menu);
            item = menu->menuAction();
        }
        if (values.contains(u"picture"))
            item->setIcon(QIcon(values[u"picture"].toString()));
        if (values.contains(u"shortcut"))
            item->setShortcut(QKeySequence(values[u"shortcut"].toString()));
        item->setObjectName(values[u"name"].toString());
    }
    for (auto [member, name] : {std::pair{&MenuItem1, "MenuItem1"},
                                {&MenuItem2, "MenuItem2"},
                                {&MenuItem3, "MenuItem3"},
                                {&MenuItem4, "MenuItem4"},
                                {&MenuItem5, "MenuItem5"},
                                {&MenuItem6, "MenuItem6"},
                                {&MenuItem7, "MenuItem7"}})
        *member = findChild<QAction*>(QString::fromLatin1(name));

    for (const QJsonValue& entry : layout[u"timers"].toArray()) {
        const QJsonObject values = entry.toObject();
        auto* timer = findChild<QTimer*>(values[u"name"].toString());
        Q_ASSERT(timer);
        timer->setInterval(values[u"interval"].toInt());
        if (values[u"enabled"].toBool())
            timer->start();
    }

    const QJsonObject window = layout[u"window"].toObject();
    setWindowTitle(window[u"caption"].toString());
    client->findChild<QWidget*>(window[u"focus"].toString())->setFocus();
    applyColour(client, colourOf(window[u"colour"]));
    client->setAutoFillBackground(true);
    // The layout gives the client area; the window adds its menu bar above it.
    contentSize = QSize(window[u"width"].toInt(),
                        window[u"clientHeight"].toInt() + menuBar()->sizeHint().height());
    resize(contentSize);
    // Full screen centres the content with margins, which must not become the window's
    // minimum size: the window manager would keep that size on leaving full screen.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetNoConstraint);
}
