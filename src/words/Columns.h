// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How wide a text stands in a terminal: a Hangul syllable or another wide
// (East Asian Wide or Fullwidth) character takes two columns, a combining
// mark or a control character none, everything else one.
#include <QString>
#include <QStringList>

int DisplayColumns(const QString &text);

// `text` broken at blanks into lines of at most `columns` columns; a word
// longer than that stands alone on its line. Line breaks in `text` are kept.
QStringList WrapToColumns(const QString &text, int columns);
