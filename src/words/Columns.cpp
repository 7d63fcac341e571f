// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/Columns.h"

#include <QStringView>
#include <iterator>

namespace {

// The wide and fullwidth ranges of Unicode's East Asian Width, merged.
struct Range {
  char32_t first, last;
};
constexpr Range WideRanges[] = {
    {0x1100, 0x115F},   // Hangul Jamo, leading consonants
    {0x231A, 0x231B},   {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693},
    {0x26A1, 0x26A1},   {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA},
    {0x26FD, 0x26FD},   {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   // CJK radicals, punctuation
    {0x3041, 0x33FF},   // kana, bopomofo, Hangul compatibility Jamo, CJK symbols
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xA960, 0xA97F},   // Hangul Jamo extended A
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F}, // vertical forms, CJK compatibility and small forms
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, // fullwidth forms
    {0x16FE0, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, // emoji
    {0x20000, 0x3FFFD}, // CJK extensions B and beyond
};

bool Wide(char32_t c) {
  for (const Range &range : WideRanges)
    if (c >= range.first && c <= range.last)
      return true;
  return false;
}

int Columns(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0))
    return 0;
  if (c >= 0x1160 && c <= 0x11FF) // Hangul Jamo vowels and finals join the syllable before
    return 0;
  switch (QChar::category(c)) {
  case QChar::Mark_NonSpacing:
  case QChar::Mark_Enclosing:
  case QChar::Other_Format: return 0;
  default: return Wide(c) ? 2 : 1;
  }
}

} // namespace

int DisplayColumns(const QString &text) {
  int columns = 0;
  for (const char32_t c : QStringView(text).toUcs4())
    columns += Columns(c);
  return columns;
}

QStringList WrapToColumns(const QString &text, int columns) {
  QStringList lines;
  for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (!line.isEmpty() && DisplayColumns(line) + 1 + DisplayColumns(word) > columns) {
        lines << line;
        line.clear();
      }
      line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
  }
  return lines;
}
