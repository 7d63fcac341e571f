// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model table's names as a list: the MODEL list's items and the service
// record's model column.
#include "protocol/ModelTable.h"
#include <QStringList>

extern const QStringList ModelItems; // the rows' names, by model index
