#include "support/Speaking.h"
#include "words/FindText.h"
#include <gtest/gtest.h>

namespace {

TEST(FindText, TimeLeftInWholeSecondsRoundedUp) {
  EXPECT_EQ(TimeLeftText(0), QStringLiteral("남은 시간 0:00"));
  EXPECT_EQ(TimeLeftText(-5), QStringLiteral("남은 시간 0:00"));
  EXPECT_EQ(TimeLeftText(1), QStringLiteral("남은 시간 0:01"));
  EXPECT_EQ(TimeLeftText(46754), QStringLiteral("남은 시간 0:47"));
  EXPECT_EQ(TimeLeftText(60000), QStringLiteral("남은 시간 1:00"));
  EXPECT_EQ(TimeLeftText(125001), QStringLiteral("남은 시간 2:06"));
  const Speaking english(Language::English);
  EXPECT_EQ(TimeLeftText(125001), QStringLiteral("Time left 2:06"));
}

TEST(FindText, DeviceByTheListsNames) {
  const QStringList bauds{"9600", "19200", "38400"}, parities{"NONE", "EVEN", "ODD"};
  EXPECT_EQ(DeviceText({12, 1, 2}, bauds, parities), QStringLiteral("ID 12, 19200, ODD"));
  EXPECT_EQ(DeviceText({247, 0, 0}, bauds, parities), QStringLiteral("ID 247, 9600, NONE"));
}

} // namespace
