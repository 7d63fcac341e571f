// An adapter that sends the tool's own frame back (a half-duplex RS-485
// converter without echo suppression), on the line where it was seen:
// 9600 baud, even parity.
#include "support/ToolFixture.h"
#include "device/DeviceProtocol.h"

#include <QTest>

namespace {

const QString TestFrameHex = QStringLiteral("01 04 00 00 00 2C F1 D7 ");

simdev::DeviceOptions EchoingLine(bool deviceAnswers) {
  simdev::DeviceOptions options;
  options.state.parity = 1;
  options.faults.echo = true;
  options.faults.noReply = !deviceAnswers;
  return options;
}

TEST_F(ToolTest, EchoAndTestReplyAreReportedOkOnceEachTime) {
  Start(EchoingLine(true));
  Connect();
  const QString replyHex = Hex(simdev::Respond(simdev::Bytes{0x01, 0x04, 0x00, 0x00, 0x00, 0x2C, 0xF1, 0xD7},
                                               Device().State())
                                   .reply);
  constexpr int rounds = 5;
  for (int round = 1; round <= rounds; ++round) {
    SendTest();
    ASSERT_TRUE(WaitForRxLines(round)) << round;
    // Both in the log, as one response.
    EXPECT_EQ(RxLines().last(), TestFrameHex + replyHex) << round;
  }
  QStringList expected{Connected};
  for (int round = 1; round <= rounds; ++round) expected << TestOk;
  EXPECT_EQ(Messages(), expected);
}

TEST_F(ToolTest, EchoAndSettingReplyCompleteTheSettingOnce) {
  Start(EchoingLine(true));
  Connect();
  SendSetting(0, 5, 1, 1);
  ASSERT_TRUE(WaitForMessages(3));
  ASSERT_TRUE(WaitForRxLines(1));
  EXPECT_EQ(Messages(), QStringList({Connected, SettingDone, Disconnected}));
  const simdev::Bytes reply = simdev::Respond(Device().Requests().at(0), EchoingLine(true).state).reply;
  EXPECT_EQ(RxLines(), QStringList({TxLines().value(0) + Hex(reply)}));
  EXPECT_EQ(Device().State(), (simdev::DeviceState{5, 1, 1, 0}));
}

// No device on the line: only the echo comes back.
class EchoAlone : public ToolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EchoAlone, GivesNoMessage) {
  const bool setting = GetParam();
  Start(EchoingLine(false));
  Connect();
  constexpr int rounds = 3;
  for (int round = 1; round <= rounds; ++round) {
    if (setting)
      SendSetting(0, 5, 1, 1);
    else
      SendTest();
    ASSERT_TRUE(WaitForRxLines(round)) << round;
    EXPECT_EQ(RxLines().last(), TxLines().last()) << round;
  }
  EXPECT_EQ(Messages(), QStringList({Connected}));
  EXPECT_EQ(Device().State(), EchoingLine(false).state);
}

INSTANTIATE_TEST_SUITE_P(Commands, EchoAlone, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Setting" : "Test"); });

TEST_F(ToolTest, CopyOfAnEarlierFrameIsNoEcho) {
  // The copy of the test frame comes ahead of the reply to the setting sent
  // after it: taken as any other bytes, and the whole valid reply behind
  // them is found and judged.
  Start();
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  simdev::DeviceFaults faults;
  faults.leadingGarbage = {0x01, 0x04, 0x00, 0x00, 0x00, 0x2C, 0xF1, 0xD7};
  Device().SetFaults(faults);
  SendSetting(0, 5, 1, 1);
  ASSERT_TRUE(WaitForRxLines(2));
  const simdev::Bytes reply = simdev::Respond(Device().Requests().at(1), simdev::DeviceState{}).reply;
  EXPECT_EQ(RxLines().last(), TestFrameHex + Hex(reply));
  ASSERT_TRUE(WaitForMessages(4));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk, SettingDone, Disconnected}));
}

} // namespace
