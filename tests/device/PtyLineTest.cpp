// The line model on a real pseudo-terminal, spoken to by a plain host. Every
// outcome follows from line time alone: what the host writes at once is on
// the line back to back, whenever the machine gets round to reading it.
#include "LineFrames.h"
#include "support/RawHost.h"
#include "device/HexBytes.h"
#include "device/PtyLine.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;
using namespace std::chrono_literals;

namespace {

// Model C3's setting frame from ID 64 to ID 24: its confirmation, "40 10 C0
// 03 00 00" and CRC "03 18", is the request's first 8 bytes.
const Bytes C3Setting = WithCrc(HexBytes("40 10 C0 03 00 00 03 18 00 00"));

struct ExchangeCase {
  const char *name;
  std::vector<StationOptions> stations;
  AdapterOptions adapter;
  Bytes write; // in one go
  Bytes expected;
  std::vector<std::vector<Bytes>> heard; // per device
  std::vector<DeviceState> after;        // per device
};

void PrintTo(const ExchangeCase &c, std::ostream *os) { *os << c.name; }

AdapterOptions Echoing(Bytes stray = {}, std::optional<size_t> corruptAt = std::nullopt) {
  AdapterOptions adapter;
  adapter.echo = true;
  adapter.stray = std::move(stray);
  adapter.corruptEchoAt = corruptAt;
  return adapter;
}

const DeviceState Id1{1, 0, 0, 0}, Id2{2, 0, 0, 0}, Id3{3, 0, 0, 0}, Id5{5, 0, 0, 0}, Id7{7, 0, 0, 0};
const Bytes ToId1 = Read(1, 0, 1), ToId1Again = Read(1, 3, 1), ToId2 = Read(2, 0, 1);

std::vector<ExchangeCase> Exchanges() {
  return {
      // ID 1 answers 20 ms after its request, ID 2 1 ms after its own,
      // which follows on the line: ID 2's short reply is over first.
      {"TwoDevicesAnswerInTheOrderOfTheirTurnarounds", {Device(1, 20), Device(2, 1)}, {},
       Joined(ToId1, ToId2), Joined(ReplyOf(ToId2, Id2), ReplyOf(ToId1, Id1)), {{ToId1}, {ToId1, ToId2}}, {Id1, Id2}},
      // The second request ends while ID 1 is still waiting to answer the first.
      {"ADeviceBusyAnsweringHearsNothing", {Device(1, 20)}, {}, Joined(ToId1, ToId1Again), ReplyOf(ToId1, Id1),
       {{ToId1}}, {Id1}},
      {"EachDeviceAnswersOnlyItsOwnId", {Device(3, 3), Device(5, 3), Device(7, 3)}, {}, Read(7, 0, 1),
       ReplyOf(Read(7, 0, 1), Id7), {{Read(7, 0, 1)}, {Read(7, 0, 1)}, {Read(7, 0, 1)}}, {Id3, Id5, Id7}},
      {"NoDeviceWithThatId", {Device(3, 3), Device(5, 3)}, {}, Read(4, 0, 1), {}, {{Read(4, 0, 1)}, {Read(4, 0, 1)}},
       {Id3, Id5}},
      {"ARequestAtAnotherRateIsNotUnderstood", {Device(1, 3, 1)}, {}, ToId1, {}, {{}}, {{1, 1, 0, 0}}},
      {"EchoThenReply", {Device(1, 3)}, Echoing(), ToId1, Joined(ToId1, ReplyOf(ToId1, Id1)), {{ToId1}}, {Id1}},
      {"StrayBytesAheadOfTheEcho", {Device(1, 3)}, Echoing({0x00, 0xFF}), ToId1,
       Joined(Joined({0x00, 0xFF}, ToId1), ReplyOf(ToId1, Id1)), {{ToId1}}, {Id1}},
      {"OneEchoedByteChanged", {Device(1, 3)}, Echoing({}, 3), ToId1,
       Joined(HexBytes("01 04 00 FF 00 01 31 CA"), ReplyOf(ToId1, Id1)), {{ToId1}}, {Id1}},
      // Both frames go out in one transmission: one switch, one byte changed.
      {"StrayAndChangedByteOncePerTransmission", {Device(1, 20), Device(2, 1)}, Echoing({0xFE}, 9),
       Joined(ToId1, ToId2), Joined(Joined({0xFE}, HexBytes("01 04 00 00 00 01 31 CA 02 FB 00 00 00 01 31 F9")),
                                    Joined(ReplyOf(ToId2, Id2), ReplyOf(ToId1, Id1))),
       {{ToId1}, {ToId1, ToId2}}, {Id1, Id2}},
      {"ModelC3ConfirmsWithAPrefixOfItsRequest", {Device(64, 3, 0, 2)}, Echoing(), C3Setting,
       Joined(C3Setting, Bytes(C3Setting.begin(), C3Setting.begin() + 8)), {{C3Setting}}, {{24, 0, 0, 2}}},
  };
}

class LineExchange : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(LineExchange, HostReceivesWhatTheLineCarries) {
  const ExchangeCase &c = GetParam();
  LineOptions options;
  options.stations = c.stations;
  options.adapter = c.adapter;
  PtyLine line(options);
  RawHost host(line.SlavePath(), 9600);
  host.Send(c.write);
  Bytes got = host.Receive(c.expected.size());
  ASSERT_TRUE(line.WaitUntilQuiet(10s));
  const Bytes more = host.Waiting();
  got.insert(got.end(), more.begin(), more.end());
  EXPECT_EQ(HexLine(got), HexLine(c.expected));
  for (size_t i = 0; i < c.stations.size(); ++i) {
    EXPECT_EQ(line.Heard(i), c.heard[i]) << "device " << i;
    EXPECT_EQ(line.State(i), c.after[i]) << "device " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineExchange, ::testing::ValuesIn(Exchanges()),
                         [](const auto &info) { return info.param.name; });

TEST(PtyLine, TalkingOverAReplyGarblesBoth) {
  // ID 1 starts its reply 1 ms after its request, while the host's frame for
  // ID 2, written with the request, is still on the line.
  LineOptions options;
  options.stations = {Device(1, 1), Device(2, 1)};
  PtyLine line(options);
  RawHost host(line.SlavePath(), 9600);
  host.Send(Joined(ToId1, ToId2));
  const Bytes got = host.Receive(7);
  ASSERT_TRUE(line.WaitUntilQuiet(10s));
  EXPECT_EQ(got.size(), 7u);
  EXPECT_TRUE(host.Waiting().empty());
  EXPECT_TRUE(NoReplyCanStartIn(got)) << HexLine(got);
  EXPECT_EQ(line.Heard(0), std::vector<Bytes>{ToId1});
  EXPECT_EQ(line.Heard(1), std::vector<Bytes>{ToId1}); // not the frame for it
}

TEST(PtyLine, ADevicePluggedInAndOutWhenToldAnswersOnlyInBetween) {
  LineOptions options;
  options.stations = {Device(1, 3)};
  options.stations[0].joinMs = std::nullopt;
  PtyLine line(options);
  RawHost host(line.SlavePath(), 9600);
  host.Send(ToId1);
  ASSERT_TRUE(line.WaitUntilQuiet(10s));
  EXPECT_TRUE(host.Waiting().empty());

  line.Join(0);
  host.Send(ToId1Again);
  EXPECT_EQ(HexLine(host.Receive(7)), HexLine(ReplyOf(ToId1Again, Id1)));

  line.Leave(0);
  host.Send(ToId1);
  ASSERT_TRUE(line.WaitUntilQuiet(10s));
  EXPECT_TRUE(host.Waiting().empty());
  EXPECT_EQ(line.Heard(0), std::vector<Bytes>{ToId1Again});
}

TEST(PtyLine, AReplyAfterTheHostChangedItsRateArrivesAsNoise) {
  // The echo shows the request has been taken in at 9600; the device's
  // second-long turnaround leaves the host the time to change its rate.
  LineOptions options;
  options.stations = {Device(1, 1000)};
  options.adapter.echo = true;
  PtyLine line(options);
  RawHost host(line.SlavePath(), 9600);
  host.Send(ToId1);
  ASSERT_EQ(host.Receive(ToId1.size()), ToId1);
  host.SetBaudRate(19200);
  ASSERT_TRUE(line.WaitUntilQuiet(10s));
  const Bytes noise = host.Waiting();
  EXPECT_FALSE(noise.empty());
  EXPECT_TRUE(NoReplyCanStartIn(noise)) << HexLine(noise);
  EXPECT_EQ(line.Heard(0), std::vector<Bytes>{ToId1});
}

TEST(PtyLine, AUsbAdapterHandsOverWholeBatches) {
  // 20 ms batches of a 93-byte reply at 9600: 20, 20, 20, 20 and 13 bytes.
  // However slow the host, every read ends where a batch does.
  LineOptions options;
  options.stations = {Device(1, 3)};
  options.adapter.usbMs = 20;
  PtyLine line(options);
  RawHost host(line.SlavePath(), 9600);
  const Bytes request = Read(1, 0, 44);
  host.Send(request);
  Bytes got;
  for (const Bytes &read : host.ReceiveReads(93)) {
    got.insert(got.end(), read.begin(), read.end());
    EXPECT_TRUE(got.size() % 20 == 0 || got.size() == 93) << got.size();
  }
  EXPECT_EQ(got, ReplyOf(request, Id1));
}

} // namespace
