// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One word of each row of one of the tool's tables (line settings, models),
// in table order: the lists and the choices made from them.
#include <QString>
#include <QStringList>
#include <cstddef>

template <typename Row, std::size_t N> QStringList TableWords(const Row (&rows)[N], const char *Row::*word) {
  QStringList words;
  for (const Row &row : rows)
    words << QString::fromLatin1(row.*word);
  return words;
}
