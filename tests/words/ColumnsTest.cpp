// SPDX-License-Identifier: GPL-3.0-or-later
// Columns in a terminal: wide characters take two, marks none; lines are
// broken at blanks to a width.
#include "words/Columns.h"
#include <gtest/gtest.h>

namespace {

TEST(Columns, WideCharactersTakeTwoAndMarksNone) {
  const struct {
    const char *text;
    int columns;
  } cases[] = {
      {"", 0},
      {"--port PORT", 11},
      {"통신속도", 8},                  // Hangul syllables
      {"ID 1..247 (기본 1)", 18},        // mixed
      {"\xE1\x84\x80\xE1\x85\xA1", 2},   // a conjoining Jamo syllable: a leading consonant, a vowel
      {"e\xCC\x81", 1},                  // e and a combining acute accent
      {"\xE6\x97\xA5\xE6\x9C\xAC", 4},   // CJK ideographs
      {"\xEF\xBC\xA1", 2},               // a fullwidth Latin letter
      {"\xF0\x9F\x98\x80", 2},           // an emoji, outside the 16-bit range
      {"\xC3\xA9t\xC3\xA9", 3},          // Latin with accents
      {"a\tb", 2},                       // a control character
  };
  for (const auto &c : cases)
    EXPECT_EQ(DisplayColumns(QString::fromUtf8(c.text)), c.columns) << c.text;
}

TEST(Columns, LinesBrokenAtBlanksToTheWidth) {
  EXPECT_EQ(WrapToColumns(QStringLiteral("aa bb cc dd"), 5), QStringList({"aa bb", "cc dd"}));
  EXPECT_EQ(WrapToColumns(QStringLiteral("통신 속도 패리티"), 10), QStringList({"통신 속도", "패리티"}));
  EXPECT_EQ(WrapToColumns(QStringLiteral("short averyveryverylongword x"), 8),
            QStringList({"short", "averyveryverylongword", "x"}))
      << "a word longer than the width stands alone";
  EXPECT_EQ(WrapToColumns(QStringLiteral("one\ntwo three"), 20), QStringList({"one", "two three"}));
  for (const QString &line : WrapToColumns(QStringLiteral("가나다 라마바 사아자 차카타 파하"), 13))
    EXPECT_LE(DisplayColumns(line), 13) << line.toStdString();
}

} // namespace
