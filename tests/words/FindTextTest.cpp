/*
 * Checks the texts of the device search, namely the time left, a device's settings and how it
 * answered, by comparing whole strings, first in Korean and, for the time and the answers, again
 * while a Speaking object switches the language to English.
 */
#include "support/Speaking.h"
#include "words/FindText.h"
#include <gtest/gtest.h>

namespace {

TEST(FindText, TimeLeftInWholeSecondsRoundedUp) {
  EXPECT_EQ(TimeLeftText(0), QStringLiteral("남은 시간 0:00"));
  EXPECT_EQ(TimeLeftText(-5), QStringLiteral("남은 시간 0:00"));
  EXPECT_EQ(TimeLeftText(1), QStringLiteral("남은 시간 0:01"));
  // Milliseconds round up to the next second: 46754 gives 47, and 125001 gives 126 seconds, shown
  // as 2:06. Zero and negative times both show 0:00.
  EXPECT_EQ(TimeLeftText(46754), QStringLiteral("남은 시간 0:47"));
  EXPECT_EQ(TimeLeftText(60000), QStringLiteral("남은 시간 1:00"));
  EXPECT_EQ(TimeLeftText(125001), QStringLiteral("남은 시간 2:06"));
  const Speaking english(Language::English);
  EXPECT_EQ(TimeLeftText(125001), QStringLiteral("Time left 2:06"));
}

TEST(FindText, DeviceByTheListsNames) {
  const QStringList bauds{"9600", "19200", "38400"}, parities{"NONE", "EVEN", "ODD"};
  // The second and third numbers are indices into the two lists: 1 picks 19200 and 2 picks ODD.
  EXPECT_EQ(DeviceText({12, 1, 2}, bauds, parities), QStringLiteral("ID 12, 19200, ODD"));
  EXPECT_EQ(DeviceText({247, 0, 0}, bauds, parities), QStringLiteral("ID 247, 9600, NONE"));
}

struct AnswerCase {
  VerdictKind how;
  // In microseconds, shown as milliseconds with one decimal: 4140 gives 4.1, and 12350 gives 12.3,
  // not 12.4.
  qint64 turnaroundUs;
  const char *korean, *english;
};

const AnswerCase Answers[] = {
    {VerdictKind::FindValid, 4140, "응답, 4.1 ms", "response, 4.1 ms"},
    {VerdictKind::FindException, 12350, "예외 응답 (장치 있음, 읽기 거부), 12.3 ms",
     "exception response (the device is there and refused the read), 12.3 ms"},
    {VerdictKind::FindGarbled, 0, "깨진 응답만 (장치 있는 듯, 회선 불량), 0.0 ms",
     "garbled responses only (probably there, poor line), 0.0 ms"},
};

TEST(FindText, HowAFoundDeviceAnsweredInEachLanguage) {
  for (const AnswerCase &c : Answers)
    EXPECT_EQ(FoundAnswerText({c.how, c.turnaroundUs}).toStdString(), c.korean);
  const Speaking english(Language::English);
  for (const AnswerCase &c : Answers)
    EXPECT_EQ(FoundAnswerText({c.how, c.turnaroundUs}).toStdString(), c.english);
}

} // namespace
