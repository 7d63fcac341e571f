// How a reply spread over time becomes one response, or two.
#include "support/ToolFixture.h"

#include <QTest>

namespace {

TEST_F(ToolTest, SlowBurstyReplyIsReportedOkEveryTime) {
  // 93 bytes at 9600 with even parity take about 107 ms on the line, and a
  // USB adapter hands them over in bursts 16 ms apart, well inside the
  // 30 ms of quiet that end a response.
  simdev::DeviceOptions options;
  options.state.parity = 1;
  options.burstMs = 16;
  Start(options);
  Connect();
  constexpr int rounds = 5;
  for (int round = 1; round <= rounds; ++round) {
    SendTest();
    ASSERT_TRUE(WaitForMessages(1 + round)) << round;
    EXPECT_EQ(Messages().last(), TestOk) << round;
  }
  EXPECT_EQ(RxLines().size(), rounds);
}

TEST_F(ToolTest, PauseInsideTheFirstHundredMillisecondsKeepsTheReplyWhole) {
  simdev::DeviceOptions options;
  options.state.baud = 2; // 38400: the whole reply fits well inside the window
  options.faults.gapAt = 10;
  options.faults.gapMs = 50;
  Start(options);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages().last(), TestOk);
  EXPECT_EQ(RxLines().size(), 1);
}

TEST_F(ToolTest, RestArrivingLongAfterTheWindowIsASecondResponse) {
  // The first 92 bytes end about 105 ms after the first one, past the 10th
  // tick; 30 ms of quiet after them the collection is handed over, and the
  // last byte follows 200 ms later.
  simdev::DeviceOptions options;
  options.state.parity = 1;
  options.faults.gapAt = 92;
  options.faults.gapMs = 200;
  Start(options);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForRxLines(2)) << RxLines().join(QLatin1Char('|')).toStdString() << " / "
                                 << Messages().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(RxLines()[0].size(), 92 * 3);
  EXPECT_EQ(RxLines()[1].size(), 2); // one byte: no trailing blank
  EXPECT_EQ(Messages(), QStringList({Connected}));
}

} // namespace
