// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "players/player_list.h"

#include "exercise/levels.h"
#include "players/player_file.h"
#include "ui/unit1.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace playerlist {

bool isPrompt(const QString& text)
{
    return text == choicePrompt || text == registrationPrompt;
}

bool canRegister(const QString& name, bool taken)
{
    return !name.isEmpty() && name != u" " && !isPrompt(name) && !taken &&
           playerfile::isUsableName(name);
}

} // namespace playerlist

void TForm1::Toutdebut()
{
    QDir().mkpath(playerfile::dossier);
    const QScopedValueRollback<bool> byProgram(settingChooserText, true);
    ComboBox1->clear();
    ComboBox1->setEditText(playerlist::choicePrompt);
    playerfile::removeStaleTemporaryFiles(playerfile::dossier);
    // Every entry counts but the safe rewrite's temporary files, hidden ones and the folder's
    // own "." and ".." included: folders go to the hidden list, anything else is a player.
    auto [players, folders] = playerfile::listFolder(playerfile::dossier);
    ListBox2->addItems(folders);
    // As a French reader expects: case and accents ignored, so Élodie stands among the E's;
    // names that differ only there keep a fixed order.
    QCollator french(QLocale(QLocale::French, QLocale::France));
    french.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(players.begin(), players.end(), [&french](const QString& a, const QString& b) {
        const int order = french.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    ComboBox1->addItems(players);
    // Adding items may select the first one; the chooser keeps showing its prompt.
    ComboBox1->setEditText(playerlist::choicePrompt);
}

void TForm1::Button5Click()
{
    const QString name = Edit2->text();
    const QFileInfo entry(playerfile::dossier + name);
    const bool taken = entry.exists() || entry.isSymLink();
    if (!playerlist::canRegister(name, taken))
        return;
    inscrit(name, u"1"_qs, playerfile::dossier);
    Toutdebut();
}

void TForm1::ComboBox1Change()
{
    chargeinfos();
}

void TForm1::MenuItem1Click()
{
    Timer2->stop();
    Edit1->setEnabled(false);
    BitBtn5->setEnabled(false);
    enregistrerSerie(raiseLevelIfEarned());
    Entree->show();
    Edit1->setEnabled(false);
    commence->hide();
    ComboBox1->setFocus();
}

void TForm1::BitBtn3Click()
{
    Fini->hide();
    Entree->show();
    ComboBox1->setFocus();
}
