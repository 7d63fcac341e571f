// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ModelItems.h"

namespace {

QStringList Names() {
  QStringList names;
  for (const ModelRow &row : ModelRows)
    names << QString::fromLatin1(row.name);
  return names;
}

} // namespace

const QStringList ModelItems = Names();
