// One exchange: on the real serial component against the simulated device on
// a pty at each rate, and on the simulated line, in its own time, behind an
// adapter that echoes every frame, with replies late, paused or twice.
#include "exchange/LineExchange.h"
#include "device/PtyDevice.h"
#include "support/SimulatedLine.h"
#include "support/VirtualClock.h"
#include "serial/ComPortError.h"
#include "protocol/Bytes.h"
#include <gtest/gtest.h>

namespace {

const ByteBlock TestFrame1 = Bytes("01 04 00 00 00 2C F1 D7");

QString PortField(const simdev::PtyDevice &device) { return QString::fromStdString(device.SlavePath()); }

class LineExchangeAtRate : public ::testing::TestWithParam<int> {};

TEST_P(LineExchangeAtRate, TestFrameGetsTheDevicesReply) {
  const int baudIndex = GetParam();
  simdev::DeviceOptions options;
  options.state.id = 1;
  options.state.baud = baudIndex;
  simdev::PtyDevice device(options);
  LineExchange line;
  std::vector<ByteBlock> sent;
  std::vector<QString> received;
  QObject::connect(&line, &LineExchange::FrameSent, [&sent](const ByteBlock &f) { sent.push_back(f); });
  QObject::connect(&line, &LineExchange::FrameReceived, [&received](const QString &r) { received.push_back(r); });

  line.Open(PortField(device), {baudIndex, 0});
  const Verdict result = line.Exchange(TestFrame1, DeviceId(1));
  ASSERT_TRUE(result.Replied());
  EXPECT_EQ(result.kind, VerdictKind::TestOk);
  ASSERT_EQ(result.bytes.size(), 93u);
  EXPECT_EQ(ByteBlock(result.bytes.begin(), result.bytes.begin() + 5), Bytes("01 04 58 00 01"));
  EXPECT_EQ(sent, std::vector<ByteBlock>{TestFrame1});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].size(), 93);
  EXPECT_EQ(device.Requests(), std::vector<simdev::Bytes>{TestFrame1});
}

INSTANTIATE_TEST_SUITE_P(Rates, LineExchangeAtRate, ::testing::Values(0, 1, 2),
                         [](const auto &info) { return "BaudIndex" + std::to_string(info.param); });

// The exchanges below run on the simulated line, in time of their own.
struct SimulatedExchange {
  explicit SimulatedExchange(const simdev::LineOptions &options)
      : line(options, clock), connection(line, clock), exchange(connection) {
    QObject::connect(&exchange, &LineExchange::FrameReceived, [this](const QString &r) { received.push_back(r); });
  }
  VirtualClock clock;
  SimulatedLine line;
  LineConnection connection;
  LineExchange exchange;
  std::vector<QString> received;
};

simdev::LineOptions DeviceLine(std::vector<simdev::StationOptions> devices, bool echo) {
  simdev::LineOptions options;
  options.stations = std::move(devices);
  options.adapter.echo = echo;
  return options;
}

simdev::StationOptions Device1(int turnaroundMs = 3) {
  simdev::StationOptions device;
  device.turnaroundMs = turnaroundMs;
  return device;
}

TEST(LineExchange, SilenceWhenTheDeviceIsAtAnotherRate) {
  SimulatedExchange line(DeviceLine({Device1()}, false)); // 9600
  line.exchange.Open(QStringLiteral("tty"), {1, 0});
  const Verdict result = line.exchange.Exchange(TestFrame1, DeviceId(1));
  EXPECT_FALSE(result.Replied());
  EXPECT_EQ(result.kind, VerdictKind::NoReply);
}

// The echo of the test frame passes every check of a test reply; only
// stripping it keeps a silent device from reading as OK.
TEST(LineExchange, EchoAloneIsSilence) {
  SimulatedExchange line(DeviceLine({}, true));
  line.exchange.Open(QStringLiteral("tty"), {0, 0});
  EXPECT_EQ(line.exchange.Exchange(TestFrame1, DeviceId(1)).kind, VerdictKind::EchoOnly);
  ASSERT_EQ(line.received.size(), 1u); // the echo was seen, and shown with -v
  EXPECT_EQ(line.received[0], Received(TestFrame1));
}

struct LineCase {
  const char *name;
  bool echo;
  int replyAfterMs;
  size_t pauseAt; // a pause before this byte of the reply ...
  int pauseMs;    // ... of this long
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class ReplyOnTheLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReplyOnTheLine, IsJudgedWhole) {
  const LineCase &c = GetParam();
  simdev::StationOptions device = Device1(c.replyAfterMs);
  device.faults.gapAt = c.pauseAt;
  device.faults.gapMs = c.pauseMs;
  SimulatedExchange line(DeviceLine({device}, c.echo));
  line.exchange.Open(QStringLiteral("tty"), {0, 0});
  const Verdict result = line.exchange.Exchange(TestFrame1, DeviceId(1));
  ASSERT_TRUE(result.Replied());
  EXPECT_EQ(result.kind, VerdictKind::TestOk);
  EXPECT_EQ(result.bytes.size(), 93u);
}

const LineCase LineCases[] = {
    // The echo leads the reply's collection.
    {"EchoThenReply", true, 0, 0, 0},
    // The echo is a collection of its own; the reply is still waited for.
    {"EchoAloneThenReply", true, 300, 0, 0},
    // The reply's ID and function come alone and look like the echo's start:
    // they are held, not dropped.
    {"ReplyPausedAfterItsHead", false, 0, 2, 200},
    // A pause in the middle longer than the quiet time: the reply's head is
    // waited on, not judged alone.
    {"ReplyPausedMidway", false, 0, 50, 200},
    {"EchoThenReplyPausedMidway", true, 20, 60, 300},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplyOnTheLine, ::testing::ValuesIn(LineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two devices at one ID, the second far slower: the exchange ends at the
// first reply, and listening then hears the second.
TEST(LineExchange, ListeningAfterAReplyHearsASecondAnswer) {
  SimulatedExchange line(DeviceLine({Device1(3), Device1(150)}, true));
  line.exchange.Open(QStringLiteral("tty"), {0, 0});
  const ByteBlock probe = BuildProbeFrame(1);
  const Verdict first = line.exchange.Exchange(probe, DeviceId(1));
  ASSERT_TRUE(first.Replied());
  EXPECT_EQ(first.kind, VerdictKind::TestOk);
  const QString answer = Received(first.bytes);
  EXPECT_EQ(line.exchange.Listen(300), answer); // the second answer is in by then
  EXPECT_EQ(line.received.back(), answer); // shown with -v as every arrival is
  EXPECT_EQ(line.exchange.Listen(100), QString());
}

TEST(LineExchange, PortThatCannotOpenRaises) {
  LineExchange line;
  EXPECT_THROW(line.Open(QStringLiteral("/dev/no-such-tty"), {0, 0}), EComPortError);
}

} // namespace
