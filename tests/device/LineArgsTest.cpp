// The line options of device-simulator.
#include "device/DeviceArgs.h"

#include <gtest/gtest.h>

using namespace simdev;

namespace {

// Runs option lists through ParseDeviceArgs and checks the LineOptions that LineFor builds from
// the result. A refused list gives an empty optional and a message in error, so the tests assert
// the optional before they dereference it. The onLine flag tells whether the options asked for the
// line at all, and it is checked before LineFor is called.
TEST(LineArgs, DevicesAndAdapterReachTheLine) {
  std::string error;
  // The second device leaves out baud, parity, model, turnaround and jitter, so its checks below
  // pin the defaults.
  const auto args = ParseDeviceArgs({"--device", "id=5,baud=1,parity=2,model=2,turnaround=20,jitter=4,confirm=request",
                                     "--device", "id=6,join=5000,leave=9000,ignore=10,confirm=changed", "--stray", "00FF",
                                     "--corrupt-echo", "2", "--usb-ms", "16", "--noise", "24", "--seed", "9", "--echo",
                                     "--bad-crc", "--link", "/tmp/x/ttyLINE"},
                                    &error);
  ASSERT_TRUE(args) << error;
  ASSERT_TRUE(args->onLine);
  EXPECT_EQ(args->linkPath, "/tmp/x/ttyLINE");
  const LineOptions line = LineFor(*args);
  ASSERT_EQ(line.stations.size(), 2u);
  // The order in DeviceState is ID, baud, parity, model; the last three are indexes, so baud=1 is
  // not a rate.
  EXPECT_EQ(line.stations[0].state, (DeviceState{5, 1, 2, 2}));
  EXPECT_EQ(line.stations[0].turnaroundMs, 20);
  EXPECT_EQ(line.stations[0].jitterMs, 4);
  EXPECT_EQ(line.stations[1].state, (DeviceState{6, 0, 0, 0}));
  EXPECT_EQ(line.stations[1].turnaroundMs, 3);
  EXPECT_EQ(line.stations[1].jitterMs, 0);
  EXPECT_EQ(line.stations[0].joinMs, 0); // on the line from the start, for good
  // No value means the device never leaves, which a 0 could not express.
  EXPECT_EQ(line.stations[0].leaveMs, std::nullopt);
  EXPECT_EQ(line.stations[1].joinMs, 5000);
  EXPECT_EQ(line.stations[1].leaveMs, 9000);
  EXPECT_EQ(line.stations[0].ignoreEvery, 0);
  EXPECT_EQ(line.stations[1].ignoreEvery, 10);
  EXPECT_EQ(line.stations[0].confirmation, Confirmation::WholeRequest);
  EXPECT_EQ(line.stations[1].confirmation, Confirmation::ChangedRequest);
  EXPECT_EQ(ConfirmationName(line.stations[0].confirmation), "request"); // as the device's summary names it
  // --bad-crc is given once, after both devices, and still has to reach each station.
  for (const StationOptions &station : line.stations)
    EXPECT_TRUE(station.faults.badCrc);
  EXPECT_TRUE(line.adapter.echo);
  EXPECT_EQ(line.adapter.stray, (Bytes{0x00, 0xFF}));
  EXPECT_EQ(line.adapter.corruptEchoAt, 2u);
  EXPECT_EQ(line.adapter.usbMs, 16);
  EXPECT_EQ(line.seed, 9u);
  EXPECT_EQ(line.noiseAfterFrame, 24u);
}

TEST(LineArgs, WithoutDevicesTheOneDeviceOfTheOtherOptionsIsOnTheLine) {
  std::string error;
  // No --device here: --usb-ms alone puts the device on the line, and --id, --baud and
  // --turnaround-ms describe its single station.
  const auto args = ParseDeviceArgs({"--usb-ms", "16", "--id", "9", "--baud", "2", "--turnaround-ms", "7"}, &error);
  ASSERT_TRUE(args) << error;
  ASSERT_TRUE(args->onLine);
  const LineOptions line = LineFor(*args);
  ASSERT_EQ(line.stations.size(), 1u);
  EXPECT_EQ(line.stations[0].state, (DeviceState{9, 2, 0, 0}));
  EXPECT_EQ(line.stations[0].turnaroundMs, 7);
  EXPECT_EQ(line.stations[0].confirmation, Confirmation::Standard);
  EXPECT_FALSE(line.adapter.echo);

  // Neither --echo nor --burst-ms selects the line.
  const auto single = ParseDeviceArgs({"--id", "9", "--echo", "--burst-ms", "16"}, &error);
  ASSERT_TRUE(single) << error;
  EXPECT_FALSE(single->onLine); // the device of today, untouched
}

TEST(LineArgs, RefusesWhatIsNotValid) {
  // Each row needs at least two entries, because the failure message prints bad[0] and bad[1]. The
  // baud row is one past the last valid index. The last row joins two options that are each
  // accepted in the test above and refused only together.
  for (const std::vector<std::string> &bad : std::vector<std::vector<std::string>>{
           {"--device", "id=0"},
           {"--device", "id=5,speed=1"},
           {"--device", "id=5,"},
           {"--device", "baud=" + std::to_string(BaudCount)},
           {"--device", "id"},
           {"--device", "id=5,join=-1"},
           {"--device", "id=5,leave=soon"},
           {"--device", "id=5,ignore=-1"},
           {"--device", "id=5,confirm=maybe"},
           {"--device", "id=5,confirm=1"},
           {"--stray", "00112233"},
           {"--corrupt-echo", "-1"},
           {"--usb-ms", "x"},
           {"--noise", "257"},
           {"--device", "id=5", "--state", "/tmp/x/state"},
           {"--usb-ms", "16", "--burst-ms", "16"}}) {
    // Declared inside the loop so that a message left by an earlier row cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(ParseDeviceArgs(bad, &error).has_value()) << bad[0] << " " << bad[1];
    EXPECT_FALSE(error.empty());
  }
}

} // namespace
