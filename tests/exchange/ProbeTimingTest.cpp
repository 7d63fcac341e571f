#include "exchange/ProbeTiming.h"
#include <gtest/gtest.h>

namespace {

struct TimingCase {
  LineSetting line;
  long long requestUs; // 8 characters on the wire
  int waitMs;
};

class ProbeTimingCases : public testing::TestWithParam<TimingCase> {};

// 10 bits a character without parity, 11 with; the wait is 15 characters
// (request and reply) rounded up to whole ms, plus 10 ms for the turnaround.
TEST_P(ProbeTimingCases, WaitFollowsTheLineSpeed) {
  const TimingCase &c = GetParam();
  EXPECT_EQ(WireMicroseconds(8, c.line), c.requestUs);
  EXPECT_EQ(QuickWaitMs(c.line), c.waitMs);
  // The same wire time, the slowest turnaround and the adapter's delivery.
  EXPECT_EQ(ThoroughWaitMs(c.line, 500), c.waitMs - 10 + 500 + 20);
  EXPECT_EQ(ThoroughWaitMs(c.line, 0), c.waitMs - 10 + 20);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProbeTimingCases,
                         testing::Values(TimingCase{{0, 0}, 8334, 26}, TimingCase{{0, 1}, 9167, 28},
                                         TimingCase{{0, 2}, 9167, 28}, TimingCase{{1, 0}, 4167, 18},
                                         TimingCase{{1, 2}, 4584, 19}, TimingCase{{2, 0}, 2084, 14},
                                         TimingCase{{2, 1}, 2292, 15}));

// Every row of the baud table is timed at its own rate.
TEST(ProbeTiming, EveryBaudRowAtItsRate) {
  for (int baud = 0; baud < BaudCount; ++baud)
    for (int parity = 0; parity < ParityCount; ++parity) {
      const long long bits = 15LL * CharacterBits(parity);
      const long long us = (bits * 1000000 + BaudRows[baud].rate - 1) / BaudRows[baud].rate;
      EXPECT_EQ(WireMicroseconds(15, {baud, parity}), us) << baud << '/' << parity;
      EXPECT_EQ(QuickWaitMs({baud, parity}), (us + 999) / 1000 + TurnaroundAllowanceMs) << baud << '/' << parity;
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
