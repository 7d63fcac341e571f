// The line played in line time, without a pty: exact outcomes of who talked
// when, independent of how fast the machine is.
#include "LineFrames.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// Cuts one reply in two at the moment the host talks over it: the bytes already delivered stay
// genuine, the rest arrive garbled, and the host's own frame reaches neither device.
TEST(Bus, TalkingOverAReplyGarblesItsRemainingBytesAndTheHostsFrame) {
  LineOptions options;
  options.stations = {Device(1, 4), Device(2, 4)};
  Bus bus(options);
  const Bytes request = Read(1, 0, 10);
  const Bytes genuine = ReplyOf(request, options.stations[0].state); // 25 bytes
  bus.HostWrote(request, T0, {9600});

  // The reply starts 8 characters plus the turnaround after T0; midway
  // through its sixth byte the host sends a frame for the other device.
  const auto character = CharacterTime(9600, 10);
  // In numbers: 8333 us of request, 4000 us of turnaround, which exceeds the 3646 us of silence,
  // and 5729 us for five and a half characters put this about 18.06 ms after T0.
  const LineTime talk = T0 + 8 * character + milliseconds(4) + character * 11 / 2;
  const Bytes before = Concatenated(Play(bus, talk, {9600}));
  ASSERT_EQ(before, Bytes(genuine.begin(), genuine.begin() + 5));
  bus.HostWrote(Read(2, 0, 1), talk, {9600});
  const Bytes after = Concatenated(Play(bus, LineTime::max(), {9600}));

  // The collision changes bytes but not their number: 20 of the 25 are still to come, and nothing
  // of the host's frame is added to them.
  ASSERT_EQ(after.size(), genuine.size() - 5);
  EXPECT_TRUE(NoReplyCanStartIn(after));
  EXPECT_FALSE(CrcHolds(Joined(before, after)));
  EXPECT_EQ(bus.Stations()[0].Heard(), std::vector<Bytes>{request});
  // A device records frames for other IDs too, which is why ID 2 holds the read meant for ID 1.
  EXPECT_EQ(bus.Stations()[1].Heard(), std::vector<Bytes>{request}); // not the frame for it
  EXPECT_TRUE(bus.Quiet());
}

struct RateCase {
  const char *name;
  int stationBaud, stationParity; // indices
  // A rate in bits per second, unlike the two indices above: station index 0 is 9600 and index 2
  // is 38400.
  int hostRateAtReply;
  size_t noiseBytes; // characters of the host's that a 7-byte reply takes up
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const RateCase &c, std::ostream *os) { *os << c.name; }

class ReplyAtAnotherRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ReplyAtAnotherRate, ArrivesAsNoiseThatCannotPassForAReply) {
  const RateCase &c = GetParam();
  LineOptions options;
  options.stations = {Device(1, 3, c.stationBaud, 0, c.stationParity)};
  Bus bus(options);
  bus.HostWrote(Read(1, 0, 1), T0, {BaudRate(c.stationBaud)});
  // The host changes its rate after the request, before the reply.
  const Bytes got = Concatenated(Play(bus, LineTime::max(), {c.hostRateAtReply}));
  EXPECT_EQ(got.size(), c.noiseBytes);
  EXPECT_TRUE(NoReplyCanStartIn(got));
  EXPECT_EQ(bus.Stations()[0].Heard().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ReplyAtAnotherRate,
    ::testing::Values(RateCase{"HostTwiceAsFast", 0, 0, 19200, 14},
                      RateCase{"HostTwiceAsFastDeviceWithParity", 0, 1, 19200, 15},
                      RateCase{"HostFourTimesSlower", 2, 0, 9600, 2},
                      RateCase{"HostFourTimesFaster", 0, 0, 38400, 28}),
    [](const auto &info) { return info.param.name; });

struct BatchCase {
  const char *name;
  int stationBaud;
  int usbMs;
  std::vector<size_t> batches; // sizes of what reaches the host of a 93-byte reply
};

void PrintTo(const BatchCase &c, std::ostream *os) { *os << c.name; }

class UsbAdapter : public ::testing::TestWithParam<BatchCase> {};

TEST_P(UsbAdapter, HandsOverWhatItHoldsWhenItsTimerRunsOutOrAPacketIsFull) {
  const BatchCase &c = GetParam();
  LineOptions options;
  options.stations = {Device(1, 3, c.stationBaud)};
  options.adapter.usbMs = c.usbMs;
  Bus bus(options);
  // 44 registers make a reply of 3 + 88 + 2 = 93 bytes, the sum of each row of batches.
  const Bytes request = Read(1, 0, 44);
  bus.HostWrote(request, T0, {BaudRate(c.stationBaud)});
  const std::vector<Delivery> deliveries = Play(bus, LineTime::max(), {BaudRate(c.stationBaud)});
  std::vector<size_t> sizes;
  for (const Delivery &d : deliveries)
    sizes.push_back(d.bytes.size());
  EXPECT_EQ(sizes, c.batches);
  EXPECT_EQ(Concatenated(deliveries), ReplyOf(request, options.stations[0].state));
}

// The sizes fit a timer that starts with the first byte held: at 9600, 20 ms span 19.2 further
// characters, giving 1 + 19 = 20 bytes; at 19200, 16 ms span 30.7, giving 31. At 38400 the timer
// would allow 77, so the packet limit of 62 bytes comes first and 31 remain.
INSTANTIATE_TEST_SUITE_P(
    Timers, UsbAdapter,
    ::testing::Values(BatchCase{"NoTimerByteByByte", 0, 0, std::vector<size_t>(93, 1)},
                      BatchCase{"Every20msAt9600", 0, 20, {20, 20, 20, 20, 13}},
                      BatchCase{"Every16msAt19200", 1, 16, {31, 31, 31}},
                      BatchCase{"FullPacketsAt38400", 2, 20, {62, 31}}),
    [](const auto &info) { return info.param.name; });

struct PresenceCase {
  const char *name;
  std::optional<int> joinMs, leaveMs; // from the line's start
  std::vector<std::pair<int, bool>> told; // at ms, plugged in (true) or out
  std::vector<bool> heard; // of four reads, each 8.3 ms long, sent every 20 ms
};

void PrintTo(const PresenceCase &c, std::ostream *os) { *os << c.name; }

class DevicePresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(DevicePresence, ADeviceHearsAndAnswersOnlyFramesWhollyOnTheLineWhileItIsPluggedIn) {
  const PresenceCase &c = GetParam();
  LineOptions options;
  options.stations = {Device(1, 3)};
  options.stations[0].joinMs = c.joinMs;
  options.stations[0].leaveMs = c.leaveMs;
  Bus bus(options, {}, T0);
  std::vector<Bytes> heard;
  Bytes replies;
  auto told = c.told.begin();
  for (int i = 0; i < 4; ++i) {
    const LineTime at = T0 + milliseconds(20 * i);
    // Passes on the events whose time has come before the next read is sent, each with its own
    // time rather than the read's: {50, false} is told just ahead of the read at 60 ms. The
    // iterator only moves forward, so told must be in ascending order.
    for (; told != c.told.end() && T0 + milliseconds(told->first) <= at; ++told) {
      if (told->second)
        bus.Join(0, T0 + milliseconds(told->first));
      else
        bus.Leave(0, T0 + milliseconds(told->first));
    }
    const Bytes request = Read(1, i, 1);
    bus.HostWrote(request, at, {9600});
    // Its reply starts 3.5 characters after the read and ends by the next one.
    const Bytes got = Concatenated(Play(bus, at + milliseconds(20), {9600}));
    if (c.heard[static_cast<size_t>(i)]) {
      heard.push_back(request);
      EXPECT_EQ(got, ReplyOf(request, options.stations[0].state)) << "read " << i;
    } else {
      EXPECT_TRUE(got.empty()) << "read " << i;
    }
  }
  EXPECT_EQ(bus.Stations()[0].Heard(), heard);
  EXPECT_TRUE(bus.Quiet());
}

// A read counts when it lies wholly within the time plugged in, even if its reply does not:
// leaving at 30 ms comes after the second read ends at 28.3 ms and before its reply begins near 32
// ms, and that reply is still expected. Leaving at 25 ms cuts the read itself, so nothing comes
// back.
INSTANTIATE_TEST_SUITE_P(
    Plugging, DevicePresence,
    ::testing::Values(PresenceCase{"OnTheLineFromTheStart", 0, std::nullopt, {}, {true, true, true, true}},
                      PresenceCase{"JoinsAfterADelay", 30, std::nullopt, {}, {false, false, true, true}},
                      PresenceCase{"LeavesAfterADelay", 0, 30, {}, {true, true, false, false}},
                      // The second read is on the line from 20 to 28.3 ms.
                      PresenceCase{"AFrameUnderWayWhenItJoinsIsMissed", 25, std::nullopt, {}, {false, false, true, true}},
                      PresenceCase{"AFrameUnderWayWhenItLeavesIsMissed", 0, 25, {}, {true, false, false, false}},
                      PresenceCase{"PluggedInAndOutWhenTold", std::nullopt, std::nullopt, {{10, true}, {50, false}},
                                   {false, true, true, false}}),
    [](const auto &info) { return info.param.name; });

TEST(Bus, JitterIsDrawnFromTheSeedWithinItsBound) {
  // Builds a new bus for each call, so that nothing but the seed can differ between two runs.
  const auto firstByteAt = [](unsigned seed) {
    LineOptions options;
    options.stations = {Device(1, 5)};
    options.stations[0].jitterMs = 10;
    options.seed = seed;
    Bus bus(options);
    bus.HostWrote(Read(1, 0, 1), T0, {9600});
    return Play(bus, LineTime::max(), {9600}).front().at;
  };
  // The request's 8 characters, the turnaround, the reply's first character.
  const LineTime earliest = T0 + 8 * CharacterTime(9600, 10) + milliseconds(5) + microseconds(1041);
  std::vector<LineTime> starts;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    starts.push_back(firstByteAt(seed));
    // Jitter only delays: the first byte comes between about 14.37 and 24.37 ms after T0.
    EXPECT_GE(starts.back(), earliest);
    EXPECT_LE(starts.back(), earliest + milliseconds(10));
    EXPECT_EQ(firstByteAt(seed), starts.back());
  }
  EXPECT_NE(*std::min_element(starts.begin(), starts.end()), *std::max_element(starts.begin(), starts.end()));
}

TEST(Bus, InterferenceAfterEachFrameReachesTheHostAloneShapedAsReplyHeads) {
  const auto received = [](unsigned seed) {
    LineOptions options;
    options.stations = {Device(1, 3)};
    options.noiseAfterFrame = 24;
    options.seed = seed;
    Bus bus(options);
    Bytes got;
    for (int i = 0; i < 2; ++i) {
      const LineTime at = T0 + milliseconds(100 * i);
      // No device has ID 7, so no reply is sent and everything the host receives is interference.
      bus.HostWrote(Read(7, i, 1), at, {9600});
      got = Joined(got, Concatenated(Play(bus, at + milliseconds(100), {9600})));
    }
    EXPECT_EQ(bus.Stations()[0].Heard(), (std::vector<Bytes>{Read(7, 0, 1), Read(7, 1, 1)}));
    return got;
  };
  const Bytes got = received(1);
  ASSERT_EQ(got.size(), 48u);
  for (size_t i = 0; i < got.size(); i += 3) {
    EXPECT_TRUE(got[i] >= 1 && got[i] <= 8) << i;
    EXPECT_EQ(got[i + 1], 0x04) << i;
  }
  EXPECT_EQ(received(1), got);
  EXPECT_NE(received(2), got);
}

TEST(Bus, ADeviceTakingEveryThirdRequestForNothingLeavesItUnanswered) {
  LineOptions options;
  options.stations = {Device(1, 5)};
  options.stations[0].ignoreEvery = 3;
  Bus bus(options);
  std::vector<bool> answered;
  LineTime at = T0;
  for (int i = 0; i < 6; ++i) {
    bus.HostWrote(Read(1, 0, 1), at, {9600});
    // Playing to the end of time lets any reply out, so an empty result means silence and not a
    // late answer.
    answered.push_back(!Play(bus, LineTime::max(), {9600}).empty());
    at += milliseconds(100);
  }
  EXPECT_EQ(answered, (std::vector<bool>{true, true, false, true, true, false}));
}

TEST(Bus, ADeviceGarblingEveryThirdReplyFailsItsCrcAndNothingElse) {
  LineOptions options;
  options.stations = {Device(1, 5)};
  options.stations[0].badCrcEvery = 3;
  Bus bus(options);
  std::vector<bool> holds;
  Bytes valid;
  LineTime at = T0;
  for (int i = 0; i < 6; ++i) {
    bus.HostWrote(Read(1, 0, 1), at, {9600});
    const Bytes reply = Concatenated(Play(bus, LineTime::max(), {9600}));
    ASSERT_EQ(reply.size(), 7u) << "reply " << i;
    holds.push_back(CrcHolds(reply));
    // The good replies come first and fill valid, so the third has something to be compared with;
    // all its bytes but the last must match, which leaves the fault in the CRC.
    if (holds.back())
      valid = reply;
    else
      EXPECT_EQ(Bytes(reply.begin(), reply.end() - 1), Bytes(valid.begin(), valid.end() - 1)) << "reply " << i;
    at += milliseconds(100);
  }
  EXPECT_EQ(holds, (std::vector<bool>{true, true, false, true, true, false}));
}

} // namespace
