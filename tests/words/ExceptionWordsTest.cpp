// SPDX-License-Identifier: GPL-3.0-or-later
// An exception response by its code and the name Modbus gives it.
#include "support/Speaking.h"
#include "words/ExceptionWords.h"
#include <gtest/gtest.h>

namespace {

// The code is written as two upper-case hexadecimal digits, so 0x0B gives 0B, and a colon and the
// name follow only where there is a name.
TEST(ExceptionWords, TheModbusNameInKoreanAndInEnglish) {
  const struct {
    int code;
    const char *korean, *english;
  } cases[] = {
      {0x01, "예외 응답 01: 잘못된 기능 코드", "Exception response 01: illegal function"},
      {0x02, "예외 응답 02: 잘못된 데이터 주소", "Exception response 02: illegal data address"},
      {0x03, "예외 응답 03: 잘못된 데이터 값", "Exception response 03: illegal data value"},
      {0x04, "예외 응답 04: 장치 고장", "Exception response 04: device failure"},
      {0x06, "예외 응답 06: 장치 사용 중", "Exception response 06: device busy"},
      {0x0B, "예외 응답 0B: 게이트웨이 대상 장치 응답 없음",
       "Exception response 0B: gateway target device failed to respond"},
      {0x07, "예외 응답 07", "Exception response 07"}, // no name in Modbus: the code alone
      {0xFF, "예외 응답 FF", "Exception response FF"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ExceptionText(c.code).toStdString(), c.korean);
  // The Korean loop has to come before this line: English holds from here until the object is
  // destroyed at the end of the test, which brings Korean back for the tests that follow.
  const Speaking english(Language::English);
  for (const auto &c : cases)
    EXPECT_EQ(ExceptionText(c.code).toStdString(), c.english);
}

} // namespace
