// One exchange on the real serial component: against the simulated device on
// a pty, and behind an adapter that echoes every frame.
#include "exchange/LineExchange.h"
#include "EchoLine.h"
#include "device/PtyDevice.h"
#include "device/PtyLine.h"
#include "serial/ComPortError.h"
#include "protocol/Bytes.h"
#include <gtest/gtest.h>

using namespace std::chrono_literals;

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

TEST(LineExchange, SilenceWhenTheDeviceIsAtAnotherRate) {
  simdev::PtyDevice device; // 9600
  LineExchange line;
  line.Open(PortField(device), {1, 0});
  const Verdict result = line.Exchange(TestFrame1, DeviceId(1));
  EXPECT_FALSE(result.Replied());
  EXPECT_EQ(result.kind, VerdictKind::NoReply);
}

// The echo of the test frame passes every check of a test reply; only
// stripping it keeps a silent device from reading as OK.
TEST(LineExchange, EchoAloneIsSilence) {
  EchoLine adapter({});
  LineExchange line;
  std::vector<QString> received;
  QObject::connect(&line, &LineExchange::FrameReceived, [&received](const QString &r) { received.push_back(r); });
  line.Open(adapter.PortField(), {0, 0});
  EXPECT_EQ(line.Exchange(TestFrame1, DeviceId(1)).kind, VerdictKind::EchoOnly);
  ASSERT_EQ(received.size(), 1u); // the echo was seen, and shown with -v
  EXPECT_EQ(received[0], Received(TestFrame1));
}

struct LineCase {
  const char *name;
  LineBehaviour line;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class ReplyOnTheLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReplyOnTheLine, IsJudgedWhole) {
  EchoLine line(GetParam().line);
  LineExchange exchange;
  exchange.Open(line.PortField(), {0, 0});
  const Verdict result = exchange.Exchange(TestFrame1, DeviceId(1));
  ASSERT_TRUE(result.Replied());
  EXPECT_EQ(result.kind, VerdictKind::TestOk);
  EXPECT_EQ(result.bytes.size(), 93u);
}

const LineCase LineCases[] = {
    // The echo leads the reply's collection.
    {"EchoThenReply", {true, 0ms}},
    // The echo is a collection of its own; the reply is still waited for.
    {"EchoAloneThenReply", {true, 300ms}},
    // The reply's ID and function come alone and look like the echo's start:
    // they are held, not dropped.
    {"ReplyPausedAfterItsHead", {false, 0ms, 2, 200ms}},
    // A pause in the middle longer than the quiet time: the reply's head is
    // waited on, not judged alone.
    {"ReplyPausedMidway", {false, 0ms, 50, 200ms}},
    {"EchoThenReplyPausedMidway", {true, 20ms, 60, 300ms}},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplyOnTheLine, ::testing::ValuesIn(LineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two devices at one ID, the second far slower: the exchange ends at the
// first reply, and listening then hears the second.
TEST(LineExchange, ListeningAfterAReplyHearsASecondAnswer) {
  simdev::LineOptions options;
  for (const int turnaroundMs : {3, 150}) {
    simdev::StationOptions station;
    station.turnaroundMs = turnaroundMs;
    options.stations.push_back(station);
  }
  options.adapter.echo = true;
  simdev::PtyLine device(options);
  LineExchange line;
  std::vector<QString> received;
  QObject::connect(&line, &LineExchange::FrameReceived, [&received](const QString &r) { received.push_back(r); });
  line.Open(QString::fromStdString(device.SlavePath()), {0, 0});
  const ByteBlock probe = BuildProbeFrame(1);
  const Verdict first = line.Exchange(probe, DeviceId(1));
  ASSERT_TRUE(first.Replied());
  EXPECT_EQ(first.kind, VerdictKind::TestOk);
  const QString answer = Received(first.bytes);
  ASSERT_TRUE(device.WaitUntilQuiet(10s)); // the second answer is in
  EXPECT_EQ(line.Listen(100), answer);
  EXPECT_EQ(received.back(), answer); // shown with -v as every arrival is
  EXPECT_EQ(line.Listen(100), QString());
}

TEST(LineExchange, PortThatCannotOpenRaises) {
  LineExchange line;
  EXPECT_THROW(line.Open(QStringLiteral("/dev/no-such-tty"), {0, 0}), EComPortError);
}

} // namespace
