// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A fresh window in a fresh working folder, with boxes answered by the test.

#include "app/resource_registry.h"
#include "ui/unit1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The players' folder, relative to the working folder of the window under test.
inline const QString playersFolder = QStringLiteral("Eleves/TALUG1/");

// The bytes of a player file, or "<missing>".
inline QByteArray playerFileBytes(const QString& name)
{
    QFile file(playersFolder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writePlayerFile(const QString& name, const QByteArray& bytes)
{
    QFile file(playersFolder + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The caption that names the player and the level.
inline QString captionFor(const QString& player, int niveau)
{
    return u" Identifier un nombre sur une graduation. Tu es "_qs + player +
           u" et tu joues au niveau "_qs + QString::number(niveau) + u'.';
}

inline QStringList itemsOf(const QComboBox* chooser)
{
    QStringList items;
    for (int row = 0; row < chooser->count(); ++row)
        items.append(chooser->itemText(row));
    return items;
}

inline QStringList itemsOf(const QListView* list)
{
    QStringList items;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        items.append(model->index(row, 0).data().toString());
    return items;
}

// Types `text` key by key, each key with the text a keyboard gives it. QTest::keyClicks()
// takes ASCII only, and the names have accents.
inline void typeText(QWidget* box, const QString& text)
{
    for (QChar typed : text)
        QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(typed.toUpper().unicode()),
                            QString(typed), Qt::NoModifier);
}

// Selects what the box holds and types `text` over it; Delete then drops what the chooser's
// completion may have added.
inline void typeOver(QLineEdit* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
    if (box->hasSelectedText())
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, u"\x7f"_qs, Qt::NoModifier);
    QCOMPARE(box->text(), text);
}

// Steps of a child, through the keyboard.
// The child types a name into the chooser: the window loads it.
inline void choosePlayer(TForm1& window, const QString& name)
{
    typeOver(window.ComboBox1->lineEdit(), name);
}

// The child types a name into the new player's box and presses Enter.
inline void registerPlayer(TForm1& window, const QString& name)
{
    typeOver(window.Edit2, name);
    QTest::keyClick(window.Edit2, Qt::Key_Return);
}

// "Jouer" then the start button: the first question is open.
inline void startSeries(TForm1& window)
{
    window.jouer();
    window.commenceClick();
}

inline void answerRight(TForm1& window, int times)
{
    for (int i = 0; i < times; ++i) {
        window.Edit1->setText(QString::number(window.jeu.cible));
        window.BitBtn5Click();
    }
}

// A new player, registered then chosen.
inline void registerAndChoose(TForm1& window, const QString& name)
{
    registerPlayer(window, name);
    choosePlayer(window, name);
}

// Records every box the window shows and answers it at once.
class RecordedDialogs : public Dialogs {
public:
    QStringList messages;
    QStringList errors;
    bool goOn = true;

    void message(QWidget*, const QString& text) override { messages.append(text); }
    bool goOnAfterError(QWidget*, const QString& text) override
    {
        errors.append(text);
        return goOn;
    }
};

class WindowFixture {
public:
    // Builds the window in `folder`; the players' folder there is created by the window itself.
    explicit WindowFixture(const QString& folder = QString())
    {
        registry::registerAll();
        QDir::setCurrent(folder.isEmpty() ? workingFolder.path() : folder);
        form = std::make_unique<TForm1>();
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        form->setDialogs(std::move(recorded));
        form->hasard.seed(20261216);
    }

    ~WindowFixture() { QDir::setCurrent(QDir::tempPath()); }

    TForm1& window() { return *form; }
    QString folder() const { return workingFolder.path(); }

    QTemporaryDir workingFolder;
    std::unique_ptr<TForm1> form;
    RecordedDialogs* dialogs = nullptr;
};
