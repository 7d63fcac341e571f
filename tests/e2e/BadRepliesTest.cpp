// Replies that must not be reported, and noisy ones that still are.
#include "support/ToolFixture.h"

#include <QComboBox>
#include <QTest>

namespace {

struct BadReply {
  const char *name;
  simdev::DeviceFaults faults;
  bool setting; // answer a setting command instead of the test
  int rxLines;  // a reply that never comes leaves no line
};

void PrintTo(const BadReply &c, std::ostream *os) { *os << c.name; }

class BadReplies : public ToolTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplies, LeaveOnlyTheirReceiveLine) {
  const BadReply &c = GetParam();
  simdev::DeviceOptions options;
  options.faults = c.faults;
  Start(options);
  Connect();
  if (c.setting)
    SendSetting(0, 5, 1, 1);
  else
    SendTest();
  ASSERT_TRUE(WaitForRxLines(c.rxLines));
  EXPECT_EQ(RxLines().size(), c.rxLines);
  EXPECT_EQ(Messages(), QStringList({Connected}));
  EXPECT_EQ(Device().State(), simdev::DeviceState{}); // nothing adopted either
}

simdev::DeviceFaults Faults(std::function<void(simdev::DeviceFaults &)> set) {
  simdev::DeviceFaults f;
  set(f);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Each, BadReplies,
    ::testing::Values(
        BadReply{"WrongChecksum", Faults([](auto &f) { f.badCrc = true; }), false, 1},
        BadReply{"WrongId", Faults([](auto &f) { f.wrongId = 2; }), false, 1},
        BadReply{"ExceptionToTheTest", Faults([](auto &f) { f.exceptionCode = 2; }), false, 1},
        BadReply{"ExceptionToTheSetting", Faults([](auto &f) { f.exceptionCode = 3; }), true, 1},
        BadReply{"NoReply", Faults([](auto &f) { f.noReply = true; }), false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Bytes ahead of the reply: zeros are skipped up to the ID; noise that
// holds the ID byte fails the alignment there, and the whole valid reply
// behind it is found at a later start.
class BytesAheadOfTheReply : public ToolTest, public ::testing::WithParamInterface<simdev::Bytes> {};

TEST_P(BytesAheadOfTheReply, AreSkippedAndTheReplyIsReported) {
  simdev::DeviceOptions options;
  options.faults.leadingGarbage = GetParam();
  Start(options);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk}));
  EXPECT_TRUE(RxLines().value(0).startsWith(Hex(GetParam()).trimmed() + QStringLiteral(" 01 04 58 ")))
      << RxLines().value(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Garbage, BytesAheadOfTheReply,
                         ::testing::Values(simdev::Bytes{0x00, 0x00}, simdev::Bytes{0x01, 0x55}),
                         [](const auto &info) { return info.index == 0 ? "LeadingZeros" : "NoiseHoldingTheIdByte"; });

TEST_F(ToolTest, TwoDigitIdWhoseDigitsShowInTheDataIsReportedOk) {
  // Device 12 (0x0C) answers with data that holds the byte 0x12.
  simdev::DeviceOptions options;
  options.state.id = 12;
  Start(options);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages().last(), TestOk);
  EXPECT_TRUE(RxLines().value(0).contains(QStringLiteral(" 12 "))) << RxLines().value(0).toStdString();
}

} // namespace
