// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/class/class_log.h"

Q_LOGGING_CATEGORY(lcClass, "tikomar.class", QtWarningMsg)
