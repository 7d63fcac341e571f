// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of a device search, from the line table: every ID up to the
// last at every line setting, so tests follow a row added to the table.
#include "protocol/DeviceId.h"
#include "serial/LineTable.h"

constexpr int LineSettingCount = BaudCount * ParityCount;
constexpr int SearchProbes(int lastId = HighestId) { return lastId * LineSettingCount; }
