// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// What the storage did on its own that a teacher may one day ask about: a stale lock taken
// over, a crash's leftovers removed, a read of a share tried again. QT_LOGGING_RULES turns it on
// ("tikomar.storage.debug=true"); a child's machine shows nothing.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
