// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ModelItems.h"
#include "protocol/TableWords.h"

// Builds the name list from the model table at program start.
const QStringList ModelItems = TableWords(ModelRows, &ModelRow::name);
