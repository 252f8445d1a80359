// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// What the class's administration changed in the players' folders, and what it could not read:
// the teacher's program tells it in its own window, this keeps a trail when QT_LOGGING_RULES
// asks for it ("tikomar.class.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcClass)
