// Line timing, the state file and the command line of the simulated device.
#include "device/DeviceArgs.h"
#include "device/ReplySchedule.h"
#include "device/StateFile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace simdev;
using std::chrono::microseconds;

TEST(ReplySchedule, PacesAtLineSpeedCountingParity) {
  // 93 bytes at 9600 baud, 11 bits a character: 106.5625 ms.
  const auto chunks = ScheduleReply(93, {9600, 11});
  ASSERT_EQ(chunks.size(), 93u);
  // Times are whole microseconds, rounded down from the total so far and not added up: one
  // character is 1145.8 us, and 93 of them give 106562, whereas 93 times 1145 would give 106485.
  EXPECT_EQ(chunks.front().at, microseconds(1145));
  EXPECT_EQ(chunks.back().at, microseconds(106562));
  EXPECT_EQ(chunks.back().end, 93u);
  EXPECT_EQ(ScheduleReply(8, {38400, 10}).back().at, microseconds(2083));
}

TEST(ReplySchedule, BurstsAndGaps) {
  ReplyTiming burst{9600, 11, 16};
  const auto chunks = ScheduleReply(93, burst);
  // The 106.56 ms reply is handed over every 16 ms, so the seventh and last chunk comes at 112 ms,
  // after the line time has ended.
  ASSERT_EQ(chunks.size(), 7u); // 16, 32, ... 112 ms
  for (size_t i = 0; i < chunks.size(); ++i)
    EXPECT_EQ(chunks[i].at, microseconds(16000 * (i + 1)));
  EXPECT_EQ(chunks.back().end, 93u);

  // A pause of 50 ms after 4 bytes: the fourth byte, index 3, keeps its time of 4166 us, and the
  // fifth comes 50 ms late.
  const ReplyTiming gap{9600, 10, 0, 50, 4};
  const auto gapped = ScheduleReply(8, gap);
  EXPECT_EQ(gapped[3].at, microseconds(4166));
  EXPECT_EQ(gapped[4].at, microseconds(5208 + 50000));
}

TEST(StateFile, KeepsTheSettingsAndRejectsNonsense) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("device.state").toStdString();
  EXPECT_EQ(LoadState(path), std::nullopt);
  ASSERT_TRUE(SaveState(path, {42, 2, 1, 1}));
  EXPECT_EQ(LoadState(path), (DeviceState{42, 2, 1, 1}));
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. ID 0 is out of range and makes the whole state unusable; below, missing lines do the
  // same.
  std::ofstream(path) << "id=0\nbaud=0\nparity=0\nmodel=0\n";
  EXPECT_EQ(LoadState(path), std::nullopt);
  std::ofstream(path) << "id=3\nbaud=1\n";
  EXPECT_EQ(LoadState(path), std::nullopt);
  EXPECT_FALSE(SaveState(dir.filePath("missing/device.state").toStdString(), {1, 0, 0, 0}));
}

TEST(DeviceArgsTest, OptionsReachTheDeviceAndWinOverTheStateFile) {
  std::string error;
  const auto args = ParseDeviceArgs({"--link", "/tmp/x/ttyDEVICE", "--id", "7", "--parity", "2", "--garbage", "00FF",
                                     "--bad-crc", "--wrong-id", "9", "--exception", "4", "--delay-ms", "20",
                                     "--gap-ms", "30", "--gap-at", "5", "--no-reply", "--burst-ms", "16", "--state",
                                     "/tmp/x/state", "--echo"},
                                    &error);
  ASSERT_TRUE(args) << error;
  EXPECT_EQ(args->linkPath, "/tmp/x/ttyDEVICE");
  EXPECT_EQ(args->options.stateFile, "/tmp/x/state");
  EXPECT_EQ(args->options.burstMs, 16);
  const DeviceFaults &f = args->options.faults;
  EXPECT_EQ(f.leadingGarbage, (Bytes{0x00, 0xFF}));
  EXPECT_TRUE(f.badCrc);
  EXPECT_EQ(f.wrongId, 9);
  EXPECT_EQ(f.exceptionCode, 4);
  EXPECT_EQ(f.delayMs, 20);
  EXPECT_EQ(f.gapMs, 30);
  EXPECT_EQ(f.gapAt, 5u);
  EXPECT_TRUE(f.noReply);
  EXPECT_TRUE(f.echo);
  // ID 7 and parity 2 come from the command line, baud 1 and model 2 from the saved state; without
  // one, those two fall back to 0.
  EXPECT_EQ(StartState(*args, DeviceState{3, 1, 1, 2}), (DeviceState{7, 1, 2, 2}));
  EXPECT_EQ(StartState(*args, std::nullopt), (DeviceState{7, 0, 2, 0}));
}

TEST(DeviceArgsTest, RefusesWhatIsNotValid) {
  // Each row breaks one rule: an ID outside 1 to 247, an index past the table, a missing value, no
  // number, half a byte, no hex digits, or an unknown option.
  for (const std::vector<std::string> &bad : std::vector<std::vector<std::string>>{
           {"--id", "0"}, {"--id", "248"}, {"--baud", std::to_string(BaudCount)}, {"--parity"}, {"--model", "x"}, {"--garbage", "0"},
           {"--garbage", "GG"}, {"--frobnicate"}}) {
    std::string error;
    EXPECT_FALSE(ParseDeviceArgs(bad, &error).has_value()) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}
