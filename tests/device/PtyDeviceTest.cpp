// The simulated device on a real pseudo-terminal, spoken to by a plain host.
#include "support/RawHost.h"
#include "device/PtyDevice.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace std::chrono_literals;

namespace {

// Sends raw frames to a PtyDevice through its pseudo-terminal and compares the bytes that come
// back with literals or with what Respond computes. WaitForHandled takes a running total that also
// counts frames left unanswered. Tests wait on it before they read state, change faults or switch
// rate, so that an earlier frame is settled first.
const Bytes TestFrame1 = HexBytes("01 04 00 00 00 2C F1 D7");
const Bytes TestFrame2 = HexBytes("02 04 00 00 00 2C F1 E4");

TEST(PtyDevice, AnswersOverThePty) {
  PtyDevice device;
  RawHost host(device.SlavePath(), 9600);
  host.Send(TestFrame1);
  // 93 bytes: ID, function and byte count, 44 registers of 2 bytes, and a 2-byte CRC.
  const Bytes reply = host.Receive(93);
  EXPECT_EQ(reply, Respond(TestFrame1, device.State()).reply);
  EXPECT_EQ(device.Requests(), std::vector<Bytes>{TestFrame1});
}

TEST(PtyDevice, AfterASettingChangeAnswersOnlyOnItsNewIdAndBaud) {
  DeviceOptions options;
  options.state = {1, 0, 0, 1};
  PtyDevice device(options);
  RawHost host(device.SlavePath(), 9600);
  host.Send(HexBytes("01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08"));
  // The confirmation still comes from the old ID at the old rate; the new settings apply after it.
  EXPECT_EQ(host.Receive(8), HexBytes("01 10 C0 28 00 00 7C 01"));
  ASSERT_TRUE(device.WaitForHandled(1, 5s));
  EXPECT_EQ(device.State(), (DeviceState{2, 1, 0, 1}));

  // Still at 9600: the device is at 19200 now and hears nothing. Then at
  // 19200 but to the old ID: nothing either. The first bytes the host gets
  // are the reply to the frame for the new ID.
  host.Send(TestFrame2);
  // Without this wait the rate could change before the device has judged the frame at 9600.
  ASSERT_TRUE(device.WaitForHandled(2, 5s));
  host.SetBaudRate(19200);
  host.Send(TestFrame1);
  ASSERT_TRUE(device.WaitForHandled(3, 5s));
  host.Send(TestFrame2);
  EXPECT_EQ(host.Receive(93), Respond(TestFrame2, device.State()).reply);
  // Requests also lists the two frames the device did not answer.
  EXPECT_EQ(device.Requests(), (std::vector<Bytes>{HexBytes("01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08"),
                                                   TestFrame2, TestFrame1, TestFrame2}));
}

TEST(PtyDevice, BackToBackFramesInOneReadAreSplit) {
  PtyDevice device;
  RawHost host(device.SlavePath(), 9600);
  // A read of one register, answered in 7 bytes: 3 of header, 2 of data, 2 of CRC.
  Bytes two = HexBytes("01 04 00 00 00 01 31 CA");
  two.insert(two.end(), TestFrame1.begin(), TestFrame1.end());
  host.Send(two);
  const Bytes replies = host.Receive(7 + 93);
  ASSERT_EQ(replies.size(), 100u);
  EXPECT_EQ(Bytes(replies.begin(), replies.begin() + 7), HexBytes("01 04 02 00 01 78 F0")); // register 0: ID 1
  EXPECT_EQ(device.Requests(), (std::vector<Bytes>{HexBytes("01 04 00 00 00 01 31 CA"), TestFrame1}));
}

TEST(PtyDevice, FaultsChangedBetweenExchangesApplyToTheNextReply) {
  PtyDevice device;
  RawHost host(device.SlavePath(), 9600);
  DeviceFaults faults;
  faults.leadingGarbage = {0xAA};
  faults.exceptionCode = 6;
  device.SetFaults(faults);
  host.Send(TestFrame1);
  // After the garbage byte comes an exception frame: 0x84 is function 4 with the top bit set, then
  // code 6 and the CRC.
  EXPECT_EQ(host.Receive(6), HexBytes("AA 01 84 06 C3 02"));

  faults = {};
  faults.noReply = true;
  device.SetFaults(faults);
  host.Send(TestFrame1);
  // The fault may be lifted only once this frame is handled, or the device might answer it after
  // all.
  ASSERT_TRUE(device.WaitForHandled(2, 5s));
  device.SetFaults({});
  host.Send(TestFrame1);
  EXPECT_EQ(host.Receive(93), Respond(TestFrame1, device.State()).reply); // nothing came before it
}

TEST(PtyDevice, EchoSendsEveryFrameBackBeforeAnyReply) {
  PtyDevice device;
  DeviceFaults faults;
  faults.echo = true;
  device.SetFaults(faults);
  RawHost host(device.SlavePath(), 9600);
  host.Send(TestFrame1);
  const Bytes echoAndReply = host.Receive(8 + 93);
  ASSERT_EQ(echoAndReply.size(), 101u);
  EXPECT_EQ(Bytes(echoAndReply.begin(), echoAndReply.begin() + 8), HexBytes("01 04 00 00 00 2C F1 D7"));
  EXPECT_EQ(Bytes(echoAndReply.begin() + 8, echoAndReply.end()), Respond(TestFrame1, device.State()).reply);

  // Also a frame the device does not answer: for another ID, or unanswered.
  const Bytes otherId = HexBytes("02 04 00 00 00 2C F1 E4");
  host.Send(otherId);
  EXPECT_EQ(host.Receive(8), otherId);
  faults.noReply = true;
  device.SetFaults(faults);
  host.Send(TestFrame1);
  EXPECT_EQ(host.Receive(8), HexBytes("01 04 00 00 00 2C F1 D7"));
  // Third frame in all: the one for the other ID counts too.
  ASSERT_TRUE(device.WaitForHandled(3, 5s));
  EXPECT_TRUE(host.Receive(1, 200ms).empty());
}

TEST(PtyDevice, UnplugInMidReplyHangsUpAndAdoptsNothing) {
  PtyDevice device;
  DeviceFaults faults;
  faults.gapMs = 60000; // holds the reply after its first bytes until unplugged
  // The gap falls after 4 of the confirmation's 8 bytes, so the unplugging cuts it in half.
  faults.gapAt = 4;
  device.SetFaults(faults);
  RawHost host(device.SlavePath(), 9600);
  host.Send(HexBytes("01 10 C1 70 00 00 03 02 01 00 F0 4D"));
  EXPECT_EQ(host.Receive(4), HexBytes("01 10 C1 70"));
  device.Unplug();
  // An exchange cut short still counts as handled.
  ASSERT_TRUE(device.WaitForHandled(1, 5s));
  // The frame asked for a new ID and rate, but a device whose confirmation was not sent in full
  // keeps its old settings.
  EXPECT_EQ(device.State(), (DeviceState{1, 0, 0, 0}));
  EXPECT_TRUE(host.Receive(1, 200ms).empty());
}

} // namespace
