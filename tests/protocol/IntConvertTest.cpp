/*
 * Pins down which texts StrToInt takes, what they give, and that a refused text throws
 * EConvertError quoting it unchanged.
 */
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"
#include <gtest/gtest.h>

namespace {

// Leading blanks are skipped and a sign may stand before the hex prefix, so -$10 is -16. Hex may
// fill all 32 bits and is read as two's complement: $FFFFFFFF is -1, though decimal 2147483648 is
// refused.
TEST(StrToInt, AcceptsDecimalAndPrefixedHex) {
  struct Case { const char *text; int32_t value; };
  const Case cases[] = {
      {"0", 0},           {"7", 7},           {"+7", 7},         {"-1", -1},
      {" 12", 12},        {"   -3", -3},      {"$1F", 31},       {"0x1f", 31},
      {"0X1F", 31},       {"x10", 16},        {"X10", 16},       {"-$10", -16},
      {"007", 7},         {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},  {"0x80000000", INT32_MIN},  {"$7fffffff", 2147483647},
  };
  for (const Case &c : cases) {
    // Caught per case, so that one refused text does not end the loop.
    try {
      EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    } catch (const EConvertError &e) {
      ADD_FAILURE() << c.text << ": " << e.what();
    }
  }
}

TEST(StrToInt, RefusesEverythingElseWithTheTextInTheMessage) {
  const char *refused[] = {"",   "abc", "12 ", "2147483648", "-2147483649", "0x", "$",  "-",
                           "+",  " ",   "1.5", "1e3",        "$100000000",  "0x1G", "--1", "\t1",
                           "1 2", "0b1", "x",  "+-1"};
  for (const char *text : refused) {
    const QString q = QString::fromLatin1(text);
    try {
      StrToInt(q);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(q));
    }
  }
}

// Qt's QChar::isDigit accepts full-width digits, so a parser resting on it would let these
// through.
TEST(StrToInt, RefusesNonAsciiDigits) {
  EXPECT_THROW(StrToInt(QStringLiteral("１２")), EConvertError); // full-width digits
  EXPECT_THROW(StrToInt(QStringLiteral("일")), EConvertError);
}

} // namespace
