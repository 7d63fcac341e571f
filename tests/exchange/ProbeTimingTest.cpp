#include "exchange/ProbeTiming.h"
#include <gtest/gtest.h>

namespace {

struct TimingCase {
  LineSetting line;
  long long requestUs; // 8 characters on the wire
  long long gapUs;     // the silence that ends a frame
  int quickMs;         // both and the safe gap's margin, rounded up
  int replyMs;         // 7 characters, rounded up
  int bothWaysMs;      // 15 characters, rounded up
};

class ProbeTimingCases : public testing::TestWithParam<TimingCase> {};

// 10 bits a character without parity, 11 with; 3.5 characters of silence,
// 1.75 ms above 19200 baud; 1.5 ms more between quick probes.
TEST_P(ProbeTimingCases, WaitsFollowTheLineSpeed) {
  const TimingCase &c = GetParam();
  EXPECT_EQ(WireMicroseconds(8, c.line), c.requestUs);
  EXPECT_EQ(FrameGapMicroseconds(c.line), c.gapUs);
  EXPECT_EQ(QuickWaitMs(c.line), c.quickMs);
  EXPECT_EQ(ReplyWireMs(c.line), c.replyMs);
  // Both frames' wire time, the slowest turnaround and the delivery.
  EXPECT_EQ(ThoroughWaitMs(c.line, 500, 20), c.bothWaysMs + 500 + 20);
  EXPECT_EQ(ThoroughWaitMs(c.line, 0, 1), c.bothWaysMs + 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProbeTimingCases,
                         testing::Values(TimingCase{{0, 0}, 8334, 3646, 14, 8, 16},
                                         TimingCase{{0, 1}, 9167, 4011, 15, 9, 18},
                                         TimingCase{{0, 2}, 9167, 4011, 15, 9, 18},
                                         TimingCase{{1, 0}, 4167, 1823, 8, 4, 8},
                                         TimingCase{{1, 2}, 4584, 2006, 9, 5, 9},
                                         TimingCase{{2, 0}, 2084, 1750, 6, 2, 4},
                                         TimingCase{{2, 1}, 2292, 1750, 6, 3, 5}));

TEST(ProbeTiming, DeliveryFollowsTheLatencyTimerWhereItIsKnown) {
  EXPECT_EQ(DeliveryAllowanceMs(16), 28);
  EXPECT_EQ(DeliveryAllowanceMs(1), 13);
  EXPECT_EQ(DeliveryAllowanceMs(0), 12);
  EXPECT_EQ(DeliveryAllowanceMs(std::nullopt), DeliveryAllowanceMs(16)); // FTDI's default
}

// Every row of the baud table is timed at its own rate.
TEST(ProbeTiming, EveryBaudRowAtItsRate) {
  for (int baud = 0; baud < BaudCount; ++baud)
    for (int parity = 0; parity < ParityCount; ++parity) {
      const long long rate = BaudRows[baud].rate, bits = 8LL * CharacterBits(parity);
      const long long us = (bits * 1000000 + rate - 1) / rate;
      const long long gap = rate > 19200 ? 1750 : (35LL * CharacterBits(parity) * 100000 + rate - 1) / rate;
      EXPECT_EQ(WireMicroseconds(8, {baud, parity}), us) << baud << '/' << parity;
      EXPECT_EQ(QuickWaitMs({baud, parity}), (us + gap + 1500 + 999) / 1000) << baud << '/' << parity;
      EXPECT_EQ(SafeGapMs(8, {baud, parity}), QuickWaitMs({baud, parity})) << baud << '/' << parity;
    }
}

TEST(ProbeTiming, CharacterBitsAndRates) {
  EXPECT_EQ(CharacterBits(0), 10);
  EXPECT_EQ(CharacterBits(1), 11);
  EXPECT_EQ(CharacterBits(2), 11);
  EXPECT_EQ(BaudRate(0), 9600);
  EXPECT_EQ(BaudRate(1), 19200);
  EXPECT_EQ(BaudRate(2), 38400);
}

} // namespace
