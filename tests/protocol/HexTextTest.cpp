/*
 * Checks conversion between hex text and byte values in both directions, ending with a round trip
 * over all 256 codes. The parsers raise no error on the bad text tried here: a character that is
 * no hex digit counts as 0 in its place, and too many digits make the whole result 0.
 */
#include "Bytes.h"
#include "protocol/HexText.h"
#include "protocol/Qb_lib02.h"
#include <gtest/gtest.h>

namespace {

TEST(HexCharValue, EvaluatesAndFoldsInPlace) {
  struct Case { char16_t in; uint8_t value; char16_t after; };
  const Case cases[] = {
      {u'0', 0, u'0'}, {u'9', 9, u'9'}, {u'A', 10, u'A'}, {u'F', 15, u'F'},
      {u'a', 10, u'A'}, {u'f', 15, u'F'}, {u'g', 0, u'G'}, {u'z', 0, u'Z'},
      {u'G', 0, u'G'}, {u' ', 0, u' '}, {u'-', 0, u'-'}, {u'\u00E9', 0, u'\u00E9'}, {u'\uD55C', 0, u'\uD55C'},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case, because the call writes the upper-case character back into its
    // argument, even for letters beyond F.
    QChar ch(c.in);
    EXPECT_EQ(HexCharValue(ch), c.value) << int(c.in);
    EXPECT_EQ(ch.unicode(), c.after) << int(c.in);
  }
}

// Digits weigh by position: G1 is 0 * 16 + 1 = 1 and 1G is 1 * 16 + 0 = 16, while the three digits
// of 123 give 0.
TEST(HexToByte, ParsesUpToTwoDigits) {
  struct Case { const char *text; uint8_t value; };
  const Case cases[] = {{"", 0},   {"7", 7},   {"1F", 31}, {"1f", 31}, {"FF", 255}, {"0A", 10},
                        {"123", 0}, {"G1", 1}, {"1G", 16}, {" 5", 5},  {"z", 0}};
  for (const Case &c : cases) EXPECT_EQ(HexToByte(QString::fromLatin1(c.text)), c.value) << c.text;
}

// HexCharValue folds case in the character it is given; that must not reach the caller's string.
TEST(HexToByte, LeavesTheCallersTextAlone) {
  const QString text = QStringLiteral("ab");
  EXPECT_EQ(HexToByte(text), 0xAB);
  EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST(HexToWord, ParsesUpToFourDigits) {
  struct Case { const char *text; uint16_t value; };
  const Case cases[] = {{"", 0},         {"1", 1},       {"100", 256},   {"00FF", 255},
                        {"A001", 40961}, {"ffff", 65535}, {"12345", 0}, {"xyz1", 1}};
  for (const Case &c : cases) EXPECT_EQ(HexToWord(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(HexDisplay, RendersTwoUpperCaseDigitsPerCharacter) {
  EXPECT_EQ(HexDisplay(QString()), QString());
  EXPECT_EQ(HexDisplay(Received({0x00})), QStringLiteral("00"));
  EXPECT_EQ(HexDisplay(Received({1, 4, 171})), QStringLiteral("0104AB"));
}

// A single byte gets no blank, but three bytes end in one, which matters when the output is joined
// or compared.
TEST(OneSpaceHexDisplay, PutsABlankAfterEveryGroupOfTwoOrMore) {
  EXPECT_EQ(OneSpace_HexDisplay(QString()), QString());
  EXPECT_EQ(OneSpace_HexDisplay(Received({10})), QStringLiteral("0A"));
  EXPECT_EQ(OneSpace_HexDisplay(Received({1, 4, 171})), QStringLiteral("01 04 AB "));
}

TEST(ByteToHexDisplay, GivesTwoDigits) {
  EXPECT_EQ(ByteToHexDisplay(0x0A), QStringLiteral("0A"));
  EXPECT_EQ(ByteToHexDisplay(0xFF), QStringLiteral("FF"));
  EXPECT_EQ(ByteToHexDisplay(0x00), QStringLiteral("00"));
}

TEST(HexText, EveryCodeRoundTripsThroughTheParser) {
  ByteBlock all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  const QString hex = HexDisplay(Received(all));
  ASSERT_EQ(hex.size(), 512);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(HexToByte(hex.mid(2 * i, 2)), i);
}

} // namespace
