#include "Main/ResponseCollector.h"
#include <gtest/gtest.h>

namespace {

// Ticks until the collection is due; returns the tick (from 1) it was due
// at, or 0 if it never was within the bound.
int TicksUntilDue(ResponseCollector &c, int bound = 200) {
  for (int tick = 1; tick <= bound; ++tick)
    if (c.Tick()) return tick;
  return 0;
}

TEST(ResponseCollector, AQuietReplyIsHandledOnTheEleventhTick) {
  ResponseCollector c;
  c.Append(QStringLiteral("ab"));
  EXPECT_TRUE(c.RcvPending());
  EXPECT_EQ(c.RcvIdleCount(), 10);
  EXPECT_EQ(TicksUntilDue(c), 11);
  EXPECT_FALSE(c.RcvPending());
  EXPECT_EQ(c.Take(), QStringLiteral("ab"));
  EXPECT_EQ(c.RcvText(), QString());
}

TEST(ResponseCollector, LaterArrivalsDoNotRestartTheCountdown) {
  ResponseCollector c;
  c.Append(QStringLiteral("a"));
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(c.Tick());
  c.Append(QStringLiteral("b")); // 50 ms after the first
  EXPECT_EQ(c.RcvIdleCount(), 5);
  EXPECT_EQ(TicksUntilDue(c), 6); // still the 11th tick overall
  EXPECT_EQ(c.Take(), QStringLiteral("ab"));
}

TEST(ResponseCollector, AReplyStillArrivingIsNotCut) {
  // Bursts every tick up to the 15th: handed over only after two quiet ticks.
  ResponseCollector c;
  c.Append(QStringLiteral("0"));
  int tick = 0;
  for (; tick < 15; ++tick) {
    EXPECT_FALSE(c.Tick()) << tick;
    c.Append(QStringLiteral("x"));
  }
  EXPECT_FALSE(c.Tick()); // one quiet tick
  EXPECT_FALSE(c.Tick()); // two
  EXPECT_TRUE(c.Tick());
  EXPECT_EQ(c.Take().size(), 16);
}

TEST(ResponseCollector, BurstsSixteenMillisecondsApartStayTogether) {
  // Arrivals at most two ticks apart never look like the end of a reply.
  ResponseCollector c;
  c.Append(QStringLiteral("x"));
  for (int tick = 1; tick <= 30; ++tick) {
    EXPECT_FALSE(c.Tick()) << tick;
    if (tick % 2 == 0) c.Append(QStringLiteral("x"));
  }
}

TEST(ResponseCollector, AChatteringLineIsHandledAfterAHundredTicks) {
  ResponseCollector c;
  c.Append(QStringLiteral("x"));
  int due = 0;
  for (int tick = 1; tick <= 150 && !due; ++tick) {
    if (c.Tick()) due = tick;
    c.Append(QStringLiteral("x"));
  }
  EXPECT_EQ(due, 100);
}

TEST(ResponseCollector, ArrivalsDuringAHandlingStartANewCollection) {
  ResponseCollector c;
  c.Append(QStringLiteral("first"));
  ASSERT_EQ(TicksUntilDue(c), 11);
  const QString handled = c.Take();
  c.Append(QStringLiteral("second")); // while the message is open
  EXPECT_TRUE(c.RcvPending());
  EXPECT_EQ(handled, QStringLiteral("first"));
  EXPECT_EQ(TicksUntilDue(c), 11);
  EXPECT_EQ(c.Take(), QStringLiteral("second"));
}

TEST(ResponseCollector, NothingHappensWithoutArrivals) {
  ResponseCollector c;
  c.Append(QString());
  EXPECT_FALSE(c.RcvPending());
  EXPECT_EQ(TicksUntilDue(c), 0);
}

} // namespace
