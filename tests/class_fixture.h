// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture class: two classroom machines' players' folders, and the CSV they make together.

#include <QByteArray>
#include <QString>

inline const QString classFixture = QStringLiteral(TIKOMAR_FIXTURES "/classe");

// Every series of both machines: children in French order, Léa's series from both machines in
// the order she played them, dates where the journals agree, Hugo's series despite his level
// line, and nothing of the reserved files, the old subfolder or anne, who has no series. Émile's
// journal, of this version, says how his series ended: his first ran to its end (107 s, the
// class settings of poste-b give him one third more time), his second was stopped after 15 s as
// Tikomar was closed. The older journals do not say. As RFC 4180 has it, for scripts.
inline const QByteArray classFixtureCsv =
    "élève,série,date,niveau,premier nombre,dernier nombre,points,fin,durée (s)\r\n"
    "\"Dupont, \"\"Zaz\"\"\",1,,1,1,17,7,,\r\n"
    "\"Dupont, \"\"Zaz\"\"\",2,2026-03-10T10:05:00+01:00,1,1,17,15,,\r\n"
    "Émile,1,2026-03-11T10:00:00+01:00,1,1,17,22,complète,107\r\n"
    "Émile,2,2026-03-11T10:03:10+01:00,2,1,22,9,Tikomar fermé,15\r\n"
    "Hugo,1,,1,1,17,8,,\r\n"
    "Léa,1,,1,1,17,25,,\r\n"
    "Léa,2,2026-03-02T09:15:00+01:00,2,1,22,23,,\r\n"
    "Léa,3,2026-03-05T14:00:00+01:00,3,3,27,24,,\r\n"
    "Léa,4,2026-03-09T09:20:30+01:00,3,3,27,12,,\r\n"
    "Noé,1,,16,1,107,30,,\r\n";

// The same for a French spreadsheet: byte order mark, semicolons, dates it reads as dates.
inline const QByteArray classFixtureFrenchCsv =
    "\xef\xbb\xbf"
    "élève;série;date;niveau;premier nombre;dernier nombre;points;fin;durée (s)\r\n"
    "\"Dupont, \"\"Zaz\"\"\";1;;1;1;17;7;;\r\n"
    "\"Dupont, \"\"Zaz\"\"\";2;2026-03-10 10:05:00;1;1;17;15;;\r\n"
    "Émile;1;2026-03-11 10:00:00;1;1;17;22;complète;107\r\n"
    "Émile;2;2026-03-11 10:03:10;2;1;22;9;Tikomar fermé;15\r\n"
    "Hugo;1;;1;1;17;8;;\r\n"
    "Léa;1;;1;1;17;25;;\r\n"
    "Léa;2;2026-03-02 09:15:00;2;1;22;23;;\r\n"
    "Léa;3;2026-03-05 14:00:00;3;3;27;24;;\r\n"
    "Léa;4;2026-03-09 09:20:30;3;3;27;12;;\r\n"
    "Noé;1;;16;1;107;30;;\r\n";

// The wrong answers kept for the fixture class: Émile's first series, and two of Léa's, each
// with its kind. As RFC 4180 has it.
inline const QByteArray classFixtureMistakesCsv =
    "élève,date,niveau,nombre demandé,réponse,genre d'erreur\r\n"
    "Émile,2026-03-11T10:00:00+01:00,1,12,21,dizaines et unités inversées\r\n"
    "Émile,2026-03-11T10:00:00+01:00,1,13,31,dizaines et unités inversées\r\n"
    "Émile,2026-03-11T10:00:00+01:00,1,13,14,une graduation d'écart\r\n"
    "Léa,2026-03-02T09:15:00+01:00,2,13,14,une graduation d'écart\r\n"
    "Léa,2026-03-02T09:15:00+01:00,2,18,17,une graduation d'écart\r\n"
    "Léa,2026-03-02T09:15:00+01:00,2,21,12,dizaines et unités inversées\r\n"
    "Léa,2026-03-09T09:20:30+01:00,3,24,25,une graduation d'écart\r\n"
    "Léa,2026-03-09T09:20:30+01:00,3,19,29,une dizaine d'écart\r\n"
    "Léa,2026-03-09T09:20:30+01:00,3,13,18,compté depuis le mauvais repère\r\n";
