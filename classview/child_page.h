// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/class/class_records.h"

class QPagedPaintDevice;

// One child's page for the parents, on a printer or in a PDF: the class folder's name, the
// period of the child's series, the level reached, the chart and the last series. Nothing of
// any other child.
void paintChildPage(QPagedPaintDevice& device, const classrecords::ChildRecord& child);
