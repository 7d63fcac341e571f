// What the devices make of the host's frames, played in line time: characters
// closer than 3.5 character times are one frame, a frame at another parity is
// garbage, a USB adapter's writes go out in whole milliseconds, and a device
// answers no sooner than it can tell the request has ended.
#include "LineFrames.h"
#include "device/HexBytes.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;
using std::chrono::microseconds;

namespace {

struct Write {
  int atUs; // after T0
  Bytes bytes;
  HostPort port;
};

struct FramesCase {
  const char *name;
  std::vector<StationOptions> devices;
  int usbMs;
  std::vector<Write> writes;
  std::vector<std::vector<Bytes>> heard; // per device
  Bytes received;
};

void PrintTo(const FramesCase &c, std::ostream *os) { *os << c.name; }

StationOptions WithParity(StationOptions device, int parity) {
  device.state.parity = parity;
  return device;
}

const HostPort At9600{9600, 0}, At9600Even{9600, 1}, At9600Odd{9600, 2}, At38400{38400, 0};
const Bytes ReadOf1 = Read(1, 0, 1), ReadOf2 = Read(2, 0, 1);
const Bytes ReplyFrom1 = ReplyOf(ReadOf1, {1, 0, 0, 0}), ReplyFrom2 = ReplyOf(ReadOf2, {2, 0, 0, 0});

// At 9600 a read takes 8333 us and 3.5 characters 3646 us: the second read
// stays apart from 11980 us on. The devices wait 20 ms before answering, so
// no reply is on the line while the host sends; ID 1, busy answering, does
// not hear the second read.
std::vector<FramesCase> Frames() {
  const std::vector<StationOptions> two = {Device(1, 20), Device(2, 20)};
  const std::vector<std::vector<Bytes>> apart = {{ReadOf1}, {ReadOf1, ReadOf2}};
  const std::vector<std::vector<Bytes>> joined = {{Joined(ReadOf1, ReadOf2)}, {Joined(ReadOf1, ReadOf2)}};
  return {
      {"ThreeAndAHalfCharactersApartStayApart", two, 0, {{0, ReadOf1, At9600}, {11980, ReadOf2, At9600}}, apart,
       Joined(ReplyFrom1, ReplyFrom2)},
      {"LessApartTheyJoinAndNeitherIsAnswered", two, 0, {{0, ReadOf1, At9600}, {11978, ReadOf2, At9600}}, joined, {}},
      {"TwoFramesInOneWriteAreOneFrame", two, 0, {{0, Joined(ReadOf1, ReadOf2), At9600}}, joined, {}},
      {"TwelveMillisecondsWriteToWriteStayApartAt9600", two, 0, {{0, ReadOf1, At9600}, {12000, ReadOf2, At9600}},
       apart, Joined(ReplyFrom1, ReplyFrom2)},
      // 11-bit characters: a read takes 9167 us, 3.5 characters 4010 us.
      {"WithParityTheSilenceIsLonger", {WithParity(Device(1, 20), 1), WithParity(Device(2, 20), 1)}, 0,
       {{0, ReadOf1, At9600Even}, {12000, ReadOf2, At9600Even}}, joined, {}},
      // At 38400 a read takes 2083 us, 3.5 characters 911 us.
      {"AtAHigherRateTheSilenceIsShorter", {Device(1, 20, 2), Device(2, 20, 2)}, 0,
       {{0, ReadOf1, At38400}, {2995, ReadOf2, At38400}}, apart,
       Joined(ReplyOf(ReadOf1, {1, 2, 0, 0}), ReplyOf(ReadOf2, {2, 2, 0, 0}))},
      {"AtAHigherRateLessApartTheyJoin", {Device(1, 20, 2), Device(2, 20, 2)}, 0,
       {{0, ReadOf1, At38400}, {2990, ReadOf2, At38400}}, joined, {}},
      // The first write waits for the next USB frame, the second does not:
      // 12 ms write to write leave 2.67 ms of silence on the line.
      {"AUsbAdapterSendsInWholeMilliseconds", two, 16, {{10, ReadOf1, At9600}, {12000, ReadOf2, At9600}}, joined, {}},
      {"WithoutUsbTheSameWritesStayApart", two, 0, {{10, ReadOf1, At9600}, {12000, ReadOf2, At9600}}, apart,
       Joined(ReplyFrom1, ReplyFrom2)},
      {"AFrameAtAnotherParityIsGarbage", {Device(1, 3)}, 0, {{0, ReadOf1, At9600Even}}, {{}}, {}},
      {"AFrameAtTheDevicesParityIsAnswered", {WithParity(Device(1, 3), 2)}, 0, {{0, ReadOf1, At9600Odd}}, {{ReadOf1}},
       ReplyOf(ReadOf1, {1, 0, 2, 0})},
      {"AFrameAtAnotherRateIsGarbage", {Device(1, 3)}, 0, {{0, ReadOf1, At38400}}, {{}}, {}},
      // A pty cannot show parity: the device takes the frame at its own.
      {"AHostThatShowsNoParityIsUnderstood", {WithParity(Device(1, 3), 2)}, 0, {{0, ReadOf1, {9600, std::nullopt}}},
       {{ReadOf1}}, ReplyOf(ReadOf1, {1, 0, 2, 0})},
      // A read at even parity ends at 9167 us; the next at none joins it
      // unless 3.5 of the first's characters (4010 us) lie between them.
      {"GarbageAtAnotherParitySpoilsTheFrameItJoins", {Device(1, 3)}, 0,
       {{0, ReadOf2, At9600Even}, {13170, ReadOf1, At9600}}, {{}}, {}},
      {"GarbageAtAnotherParityApartSpoilsNothing", {Device(1, 3)}, 0,
       {{0, ReadOf2, At9600Even}, {13180, ReadOf1, At9600}}, {{ReadOf1}}, ReplyFrom1},
  };
}

class HostFrames : public ::testing::TestWithParam<FramesCase> {};

TEST_P(HostFrames, DevicesHearWhatTheLineMakesOfTheWrites) {
  const FramesCase &c = GetParam();
  LineOptions options;
  options.stations = c.devices;
  options.adapter.usbMs = c.usbMs;
  Bus bus(options, {}, T0);
  Bytes received;
  for (const Write &w : c.writes) {
    const LineTime at = T0 + microseconds(w.atUs);
    received = Joined(received, Concatenated(Play(bus, at, w.port)));
    bus.HostWrote(w.bytes, at, w.port);
  }
  received = Joined(received, Concatenated(Play(bus, LineTime::max(), c.writes.back().port)));
  EXPECT_EQ(HexLine(received), HexLine(c.received));
  for (size_t i = 0; i < c.devices.size(); ++i)
    EXPECT_EQ(bus.Stations()[i].Heard(), c.heard[i]) << "device " << i;
  EXPECT_TRUE(bus.Quiet());
}

INSTANTIATE_TEST_SUITE_P(Writes, HostFrames, ::testing::ValuesIn(Frames()),
                         [](const auto &info) { return info.param.name; });

struct ParityNoiseCase {
  const char *name;
  int deviceParity;
  HostPort hostAtReply;
  size_t noiseBytes; // characters of the host's that a 7-byte reply takes up
};

void PrintTo(const ParityNoiseCase &c, std::ostream *os) { *os << c.name; }

class ReplyAtAnotherParity : public ::testing::TestWithParam<ParityNoiseCase> {};

TEST_P(ReplyAtAnotherParity, ArrivesAsNoiseThatCannotPassForAReply) {
  const ParityNoiseCase &c = GetParam();
  LineOptions options;
  options.stations = {WithParity(Device(1, 3), c.deviceParity)};
  Bus bus(options);
  bus.HostWrote(ReadOf1, T0, {9600, c.deviceParity});
  // The host changes its parity after the request, before the reply.
  const Bytes got = Concatenated(Play(bus, LineTime::max(), c.hostAtReply));
  EXPECT_EQ(got.size(), c.noiseBytes);
  EXPECT_TRUE(NoReplyCanStartIn(got));
  EXPECT_EQ(bus.Stations()[0].Heard().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Parities, ReplyAtAnotherParity,
                         ::testing::Values(ParityNoiseCase{"EvenReplyHostAtNone", 1, At9600, 7},
                                           ParityNoiseCase{"NoParityReplyHostAtOdd", 0, At9600Odd, 6},
                                           ParityNoiseCase{"OddReplyHostAtEven", 2, At9600Even, 7}),
                         [](const auto &info) { return info.param.name; });

struct AnswerCase {
  const char *name;
  Framing framing;
  int baud, turnaroundMs;
  int firstByteUs; // after the end of the request
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class AnswerTime : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTime, ADeviceAnswersNoSoonerThanItCanTellTheRequestHasEnded) {
  const AnswerCase &c = GetParam();
  LineOptions options;
  options.stations = {Device(1, c.turnaroundMs, c.baud)};
  options.framing = c.framing;
  Bus bus(options);
  const HostPort port{BaudRate(c.baud), 0};
  bus.HostWrote(ReadOf1, T0, port);
  const LineTime requestEnd = T0 + 8 * CharacterTime(BaudRate(c.baud), 10);
  const std::vector<Delivery> got = Play(bus, LineTime::max(), port);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(got.front().at - requestEnd).count(), c.firstByteUs);
}

// A character is 1042 us at 9600, 260 us at 38400.
INSTANTIATE_TEST_SUITE_P(
    Framings, AnswerTime,
    ::testing::Values(AnswerCase{"BySilenceAfterThreeAndAHalfCharacters", Framing::BySilence, 0, 0, 3645 + 1041},
                      AnswerCase{"BySilenceTheLongerTurnaround", Framing::BySilence, 0, 5, 5000 + 1041},
                      AnswerCase{"BySilenceAt38400", Framing::BySilence, 2, 0, 911 + 260},
                      AnswerCase{"ByLengthAtOnce", Framing::ByLength, 0, 0, 1041}),
    [](const auto &info) { return info.param.name; });

} // namespace
