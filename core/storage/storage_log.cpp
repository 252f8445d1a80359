// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/storage_log.h"

Q_LOGGING_CATEGORY(lcStorage, "tikomar.storage", QtWarningMsg)
