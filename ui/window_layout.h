// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/rules/levels.h"

#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

// The window as it opens: the geometry, colours, fonts and texts of every control, and the menu.
// Geometry is in pixels relative to the parent's client area; colours are 0xRRGGBB. Each control
// carries the object name by which the tests find it.
namespace layout {

using namespace Qt::Literals::StringLiterals;

// Installed faces. Liberation Serif (fonts-liberation2) has the metrics of Times and of Times
// New Roman and is a TrueType font, quick to open; DejaVu Serif (fonts-dejavu-core) stands for
// Charter, which Debian has no TrueType font of.
inline constexpr QStringView timesFamily = u"Liberation Serif";
inline constexpr QStringView charterFamily = u"DejaVu Serif";
// The faces a child's texts may be given instead, which some children read more easily
// (fonts-sil-andika, fonts-opendyslexic).
inline constexpr QStringView andikaFamily = u"Andika";
inline constexpr QStringView openDyslexicFamily = u"OpenDyslexic";

struct Font {
    QStringView family;
    int pixelSize = 0; // the character height, or
    int pointSize = 0; // a size in points
    bool bold = false;
    std::optional<QRgb> colour = {}; // of the text while the control is enabled
};

// What a screen reader says of a control: its name where no text of the control gives one, and
// what it is for.
struct Spoken {
    QStringView name = {};
    QStringView description = {};
};

struct Label {
    QLatin1StringView name;
    QPoint corner; // the label takes the size of its text
    QStringView text;
    std::optional<Font> font = {};
    bool shown = true;
};

// A label of a fixed place and size, for texts that change: aligned in its place, wrapped on
// several lines where it says so, on a ground of its own or on what lies beneath it.
struct TextArea {
    QLatin1StringView name;
    QRect geometry;
    Font font;
    QStringView text = {}; // the text it opens with
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrapped = false;
    std::optional<QRgb> ground = {};
    bool shown = true;
};

struct Picture {
    QLatin1StringView name;
    QRect geometry;
    QStringView file; // of the compiled-in resources; shown from the top-left corner, clipped
    QStringView hint = {};
    Spoken spoken = {};
};

struct Button {
    QLatin1StringView name;
    QRect geometry;
    QStringView text = {};
    std::optional<QRgb> face = {};
    std::optional<Font> font = {};
    bool enabled = true;
    bool shown = true;
    Spoken spoken = {};
};

struct TextBox {
    QLatin1StringView name;
    QRect geometry;
    QStringView text = {};
    int maxLength = 32767;
    std::optional<QRgb> base = {};
    Font font = {};
    Spoken spoken = {};
};

// A sign drawn in one colour over what lies beneath it; hidden until it is shown.
struct Sign {
    QLatin1StringView name;
    QRect geometry;
    QRgb ink;
    Spoken spoken = {};
};

// A panel, or a surface that paints itself, in a colour of its own.
struct Surface {
    QLatin1StringView name;
    QRect geometry;
    QRgb colour;
    bool shown = true;
    Spoken spoken = {};
};

struct Area {
    QLatin1StringView name;
    QRect geometry;
    Spoken spoken = {};
};

struct Menu {
    QLatin1StringView name;
    QStringView caption;
};

struct Command {
    QLatin1StringView name;
    QStringView caption;
    QKeyCombination shortcut = {};
    QStringView icon = {};
};

// Text a child reads is never smaller than this, at a scale of 1.
inline constexpr int smallestChildText = 18;
// The menu, the message boxes and every text of the window without a font of its own.
inline constexpr Font childFont{.family = timesFamily, .pixelSize = 20};

// The window.
inline constexpr QStringView caption = u"Tikomar.";
// Behind selected text, which is white: deeper than the style's own blue, which reads at less
// than 4.5:1.
inline constexpr QRgb selectionColour = 0x245A8C;
inline constexpr QSize clientSize(971, 518);
inline constexpr QRgb windowColour = 0xF9AEFF;
// Stretched over the whole client area below the menu: the painted background.
inline constexpr Surface background{"background"_L1, {51, 424, 65, 65}, 0xFFAEFF};
// The three layers at the size of the layout, over the background: at the top-left corner of the
// client area, and in its middle when the window is maximised or in full screen.
inline constexpr Area content{"content"_L1, {QPoint(0, 0), clientSize}};

// The exercise area, over the background; later controls lie above earlier ones.
inline constexpr Area exerciseArea{
    "exerciseArea"_L1,
    {QPoint(0, 0), clientSize},
    {u"Exercice",
     u"Lis le nombre que montre la flèche sur la graduation, et écris-le dans le cadre blanc."}};
// Said without the numbers it shows: they would give the answer away.
inline constexpr Picture ruler{"ruler"_L1,
                               {72, 59, 720, 270},
                               u":/placeholder.png",
                               {},
                               {u"Graduation", u"Lis le nombre que montre la flèche."}};
// The time left and the points, in words, are the gauge's own (Gauge).
inline constexpr Surface gauge{
    "gauge"_L1, {831, 16, 120, 474}, 0xAA10AA, true, {u"Temps et points"}};
inline constexpr Label instructions{
    .name = "instructions"_L1,
    .corner = {51, 7},
    .text = u"Tu indiques, dans le cadre blanc, le nombre indiqué sur la graduation. ",
    .font = Font{.family = timesFamily, .pixelSize = 21, .colour = 0x000000}};
// The instruction in larger print, as large as the room up to the gauge lets it be in the face
// the child has.
inline constexpr int largeInstructionPixelSize = 28;
inline constexpr int instructionRoom = gauge.geometry.left() - 8 - instructions.corner.x();
// Left of the answer box, where the child looks: the level played, then what the next level asks
// for ("Niveau suivant : 21 points minimum.") or that this is the last one.
inline constexpr TextArea levelShown{
    .name = "levelShown"_L1,
    .geometry = {16, 350, 300, 44},
    .font = Font{.family = timesFamily, .pixelSize = 36, .bold = true, .colour = 0x000000}};
inline constexpr TextArea levelUpHint{
    .name = "levelUpHint"_L1,
    .geometry = {16, 398, 312, 52},
    .font = Font{.family = timesFamily, .pixelSize = smallestChildText, .colour = 0x000000},
    .wrapped = true};
// A wrong answer is white on this red, a right one white on this green: both read at more than
// 4.5:1.
inline constexpr QRgb wrongColour = 0xD40030;
inline constexpr QRgb wrongSelectionColour = 0x7A0018; // the wrong answer, selected
inline constexpr QRgb rightColour = 0x1E7B1E;
// Just below the answer box, across its width.
inline constexpr TextArea wrongMark{
    .name = "wrongMark"_L1,
    .geometry = {335, 449, 141, 44},
    .font = Font{.family = timesFamily, .pointSize = 24, .bold = true, .colour = 0xFFFFFF},
    .text = u"NON",
    .alignment = Qt::AlignCenter,
    .ground = wrongColour,
    .shown = false};
// Shown a moment after a right answer, where "NON" shows after a wrong one.
inline constexpr TextArea rightMark{.name = "rightMark"_L1,
                                    .geometry = wrongMark.geometry,
                                    .font = wrongMark.font,
                                    .text = u"Oui !",
                                    .alignment = Qt::AlignCenter,
                                    .ground = rightColour,
                                    .shown = false};
// Above the answer box while the demonstration shows its answer.
inline constexpr TextArea exampleMark{
    .name = "exampleMark"_L1,
    .geometry = {335, 334, 141, 32},
    .font = Font{.family = timesFamily, .pixelSize = 22, .bold = true, .colour = 0x000000},
    .text = u"Exemple :",
    .alignment = Qt::AlignLeft | Qt::AlignBottom,
    .shown = false};
inline constexpr Picture pointer{"pointer"_L1,
                                 {67, 66, 66, 78},
                                 u":/pointer.png",
                                 {},
                                 {u"Flèche", u"Elle montre le nombre à lire sur la graduation."}};
inline constexpr TextBox answerBox{
    .name = "answerBox"_L1,
    .geometry = {335, 368, 141, 76},
    .text = u"9",
    .maxLength = 3,
    .base = 0xFFFFFF,
    .font = Font{.family = timesFamily, .pointSize = 24, .bold = true, .colour = 0x0000FF},
    .spoken = {u"Ta réponse", u"Écris le nombre que montre la flèche, puis appuie sur Entrée."}};
inline constexpr Button checkButton{
    .name = "checkButton"_L1,
    .geometry = {482, 384, 88, 46},
    .text = u"Vérifier",
    .font = Font{.family = timesFamily, .pixelSize = 19, .bold = true, .colour = 0x000000},
    .enabled = false,
    .spoken = {.description = u"Vérifie ta réponse."}};
// Left of the instruction, a loudspeaker: says it aloud, for a child who cannot read it yet. Shown
// while Tikomar can be heard. The instruction keeps the room up to the gauge for larger print.
inline constexpr Button listenButton{.name = "listenButton"_L1,
                                     .geometry = {6, 6, 40, 40},
                                     .shown = false,
                                     .spoken = {u"Écouter", u"Lit la consigne à voix haute (F2)."}};
inline constexpr QSize listenIconSize(28, 28);
// The answer in larger print.
inline constexpr int answerPointSize = 36;
inline constexpr int largeAnswerPointSize = 44;
inline constexpr Button startButton{
    .name = "startButton"_L1,
    .geometry = {480, 357, 213, 121},
    .face = 0x0000FF,
    .font = Font{.family = timesFamily, .pixelSize = 32, .colour = 0xFF0000},
    .shown = false,
    .spoken = {u"Commencer", u"Commence la série : la première question arrive."}};
// Beside "Vérifier", as high as the answer box: a tick with "Oui !", a cross with "NON", so that
// the answer does not read by its colour alone. Both inks read at more than 4.5:1 on the
// window's background.
inline constexpr QRect signGeometry(checkButton.geometry.right() + 9, answerBox.geometry.top(),
                                    answerBox.geometry.height(), answerBox.geometry.height());
inline constexpr Sign rightSign{
    "rightSign"_L1, signGeometry, 0x145214, {u"Juste", u"Ta réponse est juste."}};
inline constexpr Sign wrongSign{
    "wrongSign"_L1, signGeometry, 0x8B0000, {u"Faux", u"Ta réponse n'est pas juste."}};
// Right of the signs, in a series without a time limit: the child ends it there.
inline constexpr Button finishButton{
    .name = "finishButton"_L1,
    .geometry = {signGeometry.right() + 14, checkButton.geometry.top(), 150,
                 checkButton.geometry.height()},
    .text = u"&J'ai fini",
    .font = Font{.family = timesFamily, .pixelSize = 19, .bold = true, .colour = 0x000000},
    .shown = false,
    .spoken = {.description = u"Termine la série : elle est enregistrée."}};

// The end panel, over the exercise area: what the series brought, the points as its heading,
// then the buttons.
inline constexpr Surface endPanel{
    "endPanel"_L1, {190, 34, 484, 314}, 0x80FF00, false, {u"Fin de la série"}};
inline constexpr TextArea endPoints{
    .name = "endPoints"_L1,
    .geometry = {12, 8, 460, 72},
    .font = Font{.family = timesFamily, .pixelSize = 28, .bold = true, .colour = 0x000000},
    .alignment = Qt::AlignCenter,
    .wrapped = true};
inline constexpr TextArea endMeaning{
    .name = "endMeaning"_L1,
    .geometry = {12, 82, 460, 80},
    .font = Font{.family = timesFamily, .pixelSize = 32, .bold = true, .colour = 0x000000},
    .alignment = Qt::AlignCenter,
    .wrapped = true};
inline constexpr Button continueButton{.name = "continueButton"_L1,
                                       .geometry = {24, 172, 200, 74},
                                       .text = u"Continuer",
                                       .face = 0xFFAEFF,
                                       .font = Font{.family = charterFamily, .pointSize = 24},
                                       .spoken = {.description = u"Prépare la série suivante."}};
inline constexpr Button otherPlayerButton{
    .name = "otherPlayerButton"_L1,
    .geometry = {260, 172, 200, 74},
    .text = u"Autre joueur",
    .face = 0x9861CF,
    .font = Font{.family = charterFamily, .pointSize = 18},
    .spoken = {.description = u"Revient au choix du joueur."}};
inline constexpr Button quitButton{.name = "quitButton"_L1,
                                   .geometry = {184, 256, 116, 48},
                                   .text = u"Quitter",
                                   .face = 0x9ECCCF,
                                   .font = Font{.family = charterFamily, .pointSize = 14},
                                   .spoken = {.description = u"Ferme Tikomar."}};

// The player-choice panel, over everything else. The texts of the chooser and of the new
// player's box are the core's (PlayersFolder), which never takes them for a player.
inline constexpr Surface playerPanel{
    "playerPanel"_L1,
    {10, 6, 952, 505},
    0xDDDDFF,
    true,
    {u"Choix du joueur", u"Inscris-toi ou choisis ton nom, puis appuie sur « Jouer »."}};
inline constexpr Picture logo{"logo"_L1,
                              {8, 8, 124, 123},
                              u":/logo.bmp",
                              u"Tikomar : lire un nombre sur une graduation",
                              {u"Tikomar"}};
// The note names what the level table holds.
static_assert(levels::lastLevel == 16 && levels::rulerStarts.front() == 1 &&
              levels::rulerStarts.back() + levels::lastOffset == 107);
inline constexpr Label levelsNote{
    .name = "levelsNote"_L1,
    .corner = {506, 11},
    .text = u"16 niveaux disponibles - Nombres 1 à 107",
    .font = Font{.family = timesFamily, .pixelSize = smallestChildText, .colour = 0x000000}};
inline constexpr TextBox playerChooser{
    .name = "playerChooser"_L1,
    .geometry = {105, 245, 252, 50},
    .maxLength = 65535,
    .font = Font{.family = timesFamily, .pointSize = 24, .colour = 0x800080},
    .spoken = {u"Qui joue ?", u"Écris ton nom, ou choisis-le dans la liste."}};
// White on the raspberry face: black would read at less than 4.5:1.
inline constexpr Button playButton{
    .name = "playButton"_L1,
    .geometry = {151, 327, 143, 122},
    .text = u"Jouer",
    .face = 0xCF3260,
    .font = Font{.family = timesFamily, .pointSize = 24, .colour = 0xFFFFFF},
    .enabled = false,
    .spoken = {.description = u"Prépare une série au niveau du joueur choisi."}};
inline constexpr TextBox newPlayerBox{
    .name = "newPlayerBox"_L1,
    .geometry = {138, 57, 254, 29},
    .maxLength = 32767,
    .font = Font{.family = timesFamily, .pointSize = 16, .colour = 0x000000},
    .spoken = {u"Nouveau joueur",
               u"Écris le nom d'un nouveau joueur, puis appuie sur « Inscrire »."}};
inline constexpr Button registerButton{
    .name = "registerButton"_L1,
    .geometry = {208, 95, 115, 38},
    .text = u"Inscrire",
    .face = 0x5ECF46,
    .font = Font{.family = timesFamily, .pointSize = 14, .colour = 0x000000},
    .spoken = {.description = u"Inscrit le nouveau joueur."}};
// Shown while registration is kept to the teacher, in the new player's box.
inline constexpr QStringView registrationClosedText = u"Inscriptions fermées";
// Under "Inscrire": what became of the registration.
inline constexpr QRgb goodNewsColour = 0x145214;
inline constexpr QRgb badNewsColour = 0x8B0000;
inline constexpr TextArea registrationNote{
    .name = "registrationNote"_L1,
    .geometry = {138, 138, 312, 100},
    .font = Font{.family = timesFamily, .pixelSize = smallestChildText},
    .alignment = Qt::AlignLeft | Qt::AlignTop,
    .wrapped = true,
    .shown = false};
// The chosen player's level, then their series, the newest first.
inline constexpr TextArea playerLevel{
    .name = "playerLevel"_L1,
    .geometry = {459, 40, 476, 40},
    .font = Font{.family = timesFamily, .pixelSize = 28, .bold = true, .colour = 0x000000},
    .alignment = Qt::AlignLeft | Qt::AlignVCenter};
inline constexpr Area playerFileView{
    "playerFileView"_L1,
    {459, 84, 476, 316},
    {u"Tes résultats", u"Tes séries, la plus récente en premier."}};
inline constexpr Font playerFileFont{.family = timesFamily, .pixelSize = 20, .colour = 0x000000};
// Below the series: what the child should know of the player chosen (another machine playing
// them, a file that cannot be read).
inline constexpr TextArea playerNotice{
    .name = "playerNotice"_L1,
    .geometry = {459, 406, 476, 94},
    .font = Font{.family = timesFamily, .pixelSize = smallestChildText, .colour = badNewsColour},
    .alignment = Qt::AlignLeft | Qt::AlignTop,
    .wrapped = true,
    .shown = false};

// The menu, in the order of the menu bar and of each menu.
inline constexpr Menu fileMenu{"fileMenu"_L1, u"&Fichier"};
inline constexpr Command previousLevelAction{"previousLevelAction"_L1, u"Niveau &précédent",
                                             Qt::CTRL | Qt::Key_PageDown};
inline constexpr Command nextLevelAction{"nextLevelAction"_L1, u"Niveau &suivant",
                                         Qt::CTRL | Qt::Key_PageUp};
inline constexpr Command changePlayerAction{"changePlayerAction"_L1, u"&Changer de joueur",
                                            Qt::CTRL | Qt::Key_J};
inline constexpr Command quitAction{"quitAction"_L1, u"&Quitter", Qt::CTRL | Qt::Key_Q};
inline constexpr Menu infoMenu{"infoMenu"_L1, u"&Informations"};
inline constexpr Command aboutAction{"aboutAction"_L1, u"À &propos…", {}, u":/info.png"};

} // namespace layout
