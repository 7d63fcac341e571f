// The two commands from click to message, against the simulated device.
#include "support/ToolFixture.h"
#include "device/DeviceProtocol.h"
#include "window/widgets/TDsFancyButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Each test drives the window by clicks and then compares three records: the messages shown, the
// transmit and receive lines, and the frames the simulated device received. Message counts run
// from the start of the test, with the connect message as the first, so every wait names a total
// and not an increment.
const simdev::Bytes TestFrame{0x01, 0x04, 0x00, 0x00, 0x00, 0x2C, 0xF1, 0xD7};

TEST_F(ToolTest, CommunicationTestIsReportedOk) {
  TFMmain &w = Start();
  Connect();
  EXPECT_EQ(w.StatusText(), QStringLiteral("Connected.. [ 1, 9600, NONE, , %1 ]").arg(w.EDPort->text()));
  SendTest();

  ASSERT_EQ(Device().Requests().size(), 1u);
  EXPECT_EQ(Hex(Device().Requests()[0]), QStringLiteral("01 04 00 00 00 2C F1 D7 "));
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk}));
  EXPECT_EQ(TxLines(), QStringList({QStringLiteral("01 04 00 00 00 2C F1 D7 ")}));
  // The expected reply is computed again from the recorded request; this works because a test
  // leaves the device's state as it was.
  const simdev::Answer answer = simdev::Respond(Device().Requests()[0], Device().State());
  ASSERT_EQ(answer.reply.size(), 93u);
  EXPECT_EQ(RxLines(), QStringList({Hex(answer.reply)}));
}

class SettingChange : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(SettingChange, DeviceTakesTheNewSettingsAndTheToolFollows) {
  const int model = GetParam();
  simdev::DeviceOptions options;
  options.state.model = model;
  TFMmain &w = Start(options);
  Connect();
  // The arguments after the model are ID, baud index and parity index, so 7, 2, 1 must come back
  // as the device's state and in the connection fields.
  SendSetting(model, 7, 2, 1);

  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages(), QStringList({Connected, SettingDone, Disconnected}));
  EXPECT_EQ(Device().State(), (simdev::DeviceState{7, 2, 1, model}));
  EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("7"));
  EXPECT_EQ(w.CB_Baud->currentIndex(), 2);
  EXPECT_EQ(w.CB_Parity->currentIndex(), 1);
  EXPECT_FALSE(TFMmainTestAccess::Connected(w));
  EXPECT_TRUE(w.BT_Connect->isVisible());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Disconnected.."));

  // Reconnecting with what the fields now hold reaches the device.
  Connect();
  // Baud index 2 is 38400, so the port was reopened from the updated fields, not at the earlier
  // 9600.
  EXPECT_EQ(Device().HostBaudRate(), 38400);
  SendTest();
  ASSERT_TRUE(WaitForMessages(5));
  EXPECT_EQ(Messages().last(), TestOk);

  // The old settings get no answer.
  Click(w.BT_DisConnect);
  ASSERT_TRUE(WaitForMessages(6));
  w.ED_Addr->setText(QStringLiteral("1"));
  w.CB_Baud->setCurrentIndex(0);
  w.CB_Parity->setCurrentIndex(0);
  Connect();
  // Counted after the connect, so its own message is not mistaken for an answer.
  const int seen = static_cast<int>(Messages().size());
  const int lines = static_cast<int>(RxLines().size());
  SendTest();
  // No message is due here, so there is none to wait for; without settling first, the checks below
  // could pass before a late answer.
  ASSERT_TRUE(WaitUntilSettled());
  EXPECT_EQ(RxLines().size(), lines) << "an answer came at the old settings";
  EXPECT_EQ(Messages().size(), seen);
}

INSTANTIATE_TEST_SUITE_P(EachModel, SettingChange, ::testing::Values(0, 1, 2));

TEST_F(ToolTest, BadIdTextReachesTheErrorReportAndSendsNothing) {
  TFMmain &w = Start();
  Connect();
  w.ED_Addr->setText(QStringLiteral("abc"));
  Click(w.BT_Request);
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages().last(), QStringLiteral("error: 'abc' is not a valid integer value."));
  // With no model selected, SETTING returns before it reads the ID, and the second error would
  // never appear.
  w.CBModel->setCurrentIndex(0);
  Click(w.BT_Set);
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages().last(), QStringLiteral("error: 'abc' is not a valid integer value."));

  EXPECT_TRUE(TxLines().isEmpty());
  EXPECT_FALSE(w.TxLedOn());
  // The window stays usable, and the device hears its test frame first.
  w.ED_Addr->setText(QStringLiteral("1"));
  SendTest();
  ASSERT_TRUE(WaitForMessages(4));
  EXPECT_EQ(Messages().last(), TestOk);
  // Exactly one frame proves that neither refused command left bytes on the line.
  EXPECT_EQ(Device().Requests(), std::vector<simdev::Bytes>{TestFrame});
}

TEST_F(ToolTest, NoModelSelectedDoesNothingAtAll) {
  TFMmain &w = Start();
  Connect();
  // An ID that would raise an error if read: silence shows the model is checked first.
  w.ED_Addr->setText(QStringLiteral("not a number"));
  ASSERT_EQ(w.CBModel->currentIndex(), -1);
  Click(w.BT_Set);
  EXPECT_EQ(Messages(), QStringList({Connected}));
  EXPECT_TRUE(TxLines().isEmpty());
  EXPECT_FALSE(w.TxLedOn());
  // A test after it is the first frame the device hears, its reply the
  // first message since the connect.
  w.ED_Addr->setText(QStringLiteral("1"));
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages(), QStringList({Connected, TestOk}));
  EXPECT_EQ(Device().Requests(), std::vector<simdev::Bytes>{TestFrame});
}

TEST_F(ToolTest, AFailedWriteIsReportedAndNotLogged) {
  TFMmain &w = Start();
  Connect();
  // Unplugged only after connecting, so that the write fails and not the open.
  Device().Unplug();
  Click(w.BT_Request);
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages().last(), WriteFailed);
  EXPECT_TRUE(TxLines().isEmpty());
}

} // namespace
