// The window on a real RS-485 line: an adapter that echoes what the tool
// sends, in the forms a direction switch gives it (stray bytes ahead, a byte
// changed), with or without a device behind it.
#include "support/CopyingDevice.h"
#include "support/EchoForms.h"
#include "support/ToolFixture.h"


#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

const simdev::DeviceState Present{1, 0, 0, 0};
const simdev::DeviceState Wanted{5, 1, 1, 0}; // what SETTING asks for

simdev::LineOptions LineWith(const simdev::AdapterOptions &adapter, bool deviceAnswers) {
  simdev::LineOptions line;
  line.adapter = adapter;
  if (deviceAnswers)
    line.stations = {{Present, 20}}; // a device that answers after 20 ms
  return line;
}

class EchoingAdapter : public ToolTest,
                       public testing::WithParamInterface<EchoCase> {
protected:
  void Send(EchoCommand command) {
    if (command == EchoCommand::Test)
      SendTest();
    else
      SendSetting(Wanted.model, Wanted.id, Wanted.baud, Wanted.parity);
  }
};

TEST_P(EchoingAdapter, OnlyAReplyIsJudgedAndReportedOnce) {
  const auto &[adapter, command, deviceAnswers] = GetParam();
  StartOnLine(LineWith(adapter.adapter, deviceAnswers), Present);
  Connect();
  ASSERT_NO_FATAL_FAILURE(Send(command));
  ASSERT_TRUE(WaitForRxLines(1));
  if (!deviceAnswers) {
    // The echo is logged and nothing else happens: no message, no setting
    // copied into the connection fields, still connected. An exact copy of
    // a setting on a line not yet known could be the device's confirmation:
    // once the reply wait is over, it is said to be undecided.
    const bool undecided = command == EchoCommand::Setting && !adapter.adapter.corruptEchoAt;
    if (undecided) {
      ASSERT_TRUE(WaitForMessages(2));
    }
    EXPECT_EQ(Messages(), undecided ? QStringList({Connected, SettingUndecided}) : QStringList{Connected});
    EXPECT_EQ(Window().ED_Addr->text(), QString::number(Present.id));
    EXPECT_EQ(Window().CB_Baud->currentIndex(), Present.baud);
    EXPECT_TRUE(TFMmainTestAccess::Connected(Window()));
    return;
  }
  if (command == EchoCommand::Test) {
    ASSERT_TRUE(WaitForMessages(2));
    EXPECT_EQ(Messages(), QStringList({Connected, TestOk}));
    return;
  }
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages(), QStringList({Connected, SettingDone, Disconnected}));
  EXPECT_EQ(Line().State(0), Wanted);
  EXPECT_EQ(Window().ED_Addr->text(), QString::number(Wanted.id));
  EXPECT_EQ(Window().CB_Baud->currentIndex(), Wanted.baud);
  EXPECT_EQ(Window().CB_Parity->currentIndex(), Wanted.parity);
  EXPECT_FALSE(TFMmainTestAccess::Connected(Window()));
}

INSTANTIATE_TEST_SUITE_P(Table, EchoingAdapter, EchoCases(), [](const auto &info) { return EchoCaseName(info.param); });

// Bytes that are no recognisable echo, then the device's whole reply: the
// reply is found behind them, for the test and the setting alike.
TEST_F(ToolTest, ReplyBehindUnrecognisedBytesIsJudged) {
  StartOnLine(LineWith(ReplyBehindUnrecognisedBytes.adapter, true), Present);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  SendSetting(Wanted.model, Wanted.id, Wanted.baud, Wanted.parity);
  ASSERT_TRUE(WaitForMessages(4));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk, SettingDone, Disconnected}));
  EXPECT_EQ(Line().State(0), Wanted);
}

// Stray bytes from the adapter's switch and no echo: judged as ever.
TEST_F(ToolTest, StrayBytesWithoutEchoAheadOfTheReplyStillGiveOk) {
  StartOnLine(LineWith({false, {0xFF, 0x00}, {}, 0}, true), Present);
  Connect();
  for (int round = 1; round <= 2; ++round) {
    SendTest();
    ASSERT_TRUE(WaitForMessages(1 + round)) << round;
  }
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk, TestOk}));
}

// Model C3's confirmation for these IDs is the head of its own request.
class C3PrefixConfirmation : public ToolTest, public testing::WithParamInterface<PrefixCase> {};

TEST_P(C3PrefixConfirmation, CompletesTheSettingOnce) {
  const PrefixCase &c = GetParam();
  const simdev::DeviceState device{c.id, 0, 0, 2};
  simdev::LineOptions line;
  line.stations = {{device, 3}};
  if (c.echo)
    line.adapter = PrefixCaseEcho;
  StartOnLine(line, device);
  Connect();
  SendSetting(2, c.newId, 1, 2);
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages(), QStringList({Connected, SettingDone, Disconnected}));
  EXPECT_EQ(Line().State(0), (simdev::DeviceState{c.newId, 1, 2, 2}));
  EXPECT_EQ(Window().ED_Addr->text(), QString::number(c.newId));
  EXPECT_FALSE(TFMmainTestAccess::Connected(Window()));
  // The confirmation's bytes are the request's first eight.
  const QStringList rx = RxLines();
  ASSERT_EQ(rx.size(), 1);
  EXPECT_TRUE(TxLines().value(0).startsWith(rx[0].right(8 * 3)));
}

INSTANTIATE_TEST_SUITE_P(Pairs, C3PrefixConfirmation, testing::ValuesIn(PrefixCases()),
                         [](const auto &info) { return PrefixCaseName(info.param); });

// A device that confirms a setting with its request, whole or with a byte
// changed, on a plain line and behind an echoing adapter: after 통신TEST
// (which teaches the window's connection the line), SETTING is confirmed.
class CopyConfirmation : public ToolTest, public testing::WithParamInterface<CopyCase> {
protected:
  void ClickSetting() {
    Window().CBModel->setCurrentIndex(1);
    Window().ED_AddrS->setText(QStringLiteral("4"));
    Window().CB_BaudS->setCurrentIndex(1);
    Click(Window().BT_Set);
  }
};

TEST_P(CopyConfirmation, AfterATestCompletesTheSetting) {
  const auto &[confirm, echo] = GetParam();
  CopyingDevice device({3, confirm, echo, false});
  StartAt(device.SlavePath(), {3, 0, 0, 1});
  Connect();
  Click(Window().BT_Request);
  ASSERT_TRUE(WaitForMessages(2));
  ClickSetting();
  ASSERT_TRUE(WaitForMessages(4));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk, SettingDone, Disconnected}));
  EXPECT_EQ(Window().ED_Addr->text(), QStringLiteral("4"));
  EXPECT_EQ(Window().CB_Baud->currentIndex(), 1);
  EXPECT_FALSE(TFMmainTestAccess::Connected(Window()));
}

INSTANTIATE_TEST_SUITE_P(Devices, CopyConfirmation, CopyCases(), CopyCaseName);

// SETTING first, on a line not yet known: one exact copy is neither a
// confirmation nor silence. The window says so once the reply wait is over,
// copies nothing and stays connected; the test that follows passes.
TEST_F(CopyConfirmation, ACopyOnALineNotYetKnownIsUndecided) {
  CopyingDevice device({3, CopyingDevice::Confirm::WholeRequest, false, false});
  StartAt(device.SlavePath(), {3, 0, 0, 1});
  Connect();
  ClickSetting();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages(), QStringList({Connected, SettingUndecided}));
  EXPECT_EQ(Window().ED_Addr->text(), QStringLiteral("3"));
  EXPECT_EQ(Window().CB_Baud->currentIndex(), 0);
  EXPECT_TRUE(TFMmainTestAccess::Connected(Window()));
  Click(Window().BT_Request);
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages().last(), TestOk);
}

} // namespace
