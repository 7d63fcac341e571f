// One exchange on the real serial component: against the simulated device on
// a pty, and behind an adapter that echoes every frame.
#include "Cli/LineExchange.h"
#include "EchoLine.h"
#include "device/PtyDevice.h"
#include "platform/Errors.h"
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

  line.Open(PortField(device), baudIndex, 0);
  const ExchangeResult result = line.Exchange(TestFrame1, QStringLiteral("1"));
  ASSERT_TRUE(result.replied);
  EXPECT_EQ(result.outcome.verdict, ResponseVerdict::TestOk);
  ASSERT_EQ(result.outcome.bytes.size(), 93u);
  EXPECT_EQ(ByteBlock(result.outcome.bytes.begin(), result.outcome.bytes.begin() + 5), Bytes("01 04 58 00 01"));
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
  line.Open(PortField(device), 1, 0);
  const ExchangeResult result = line.Exchange(TestFrame1, QStringLiteral("1"));
  EXPECT_FALSE(result.replied);
  EXPECT_EQ(result.outcome.verdict, ResponseVerdict::Dropped);
}

// The echo of the test frame passes every check of a test reply; only
// stripping it keeps a silent device from reading as OK.
TEST(LineExchange, EchoAloneIsSilence) {
  EchoLine adapter({});
  LineExchange line;
  std::vector<QString> received;
  QObject::connect(&line, &LineExchange::FrameReceived, [&received](const QString &r) { received.push_back(r); });
  line.Open(adapter.PortField(), 0, 0);
  EXPECT_FALSE(line.Exchange(TestFrame1, QStringLiteral("1")).replied);
  ASSERT_EQ(received.size(), 1u); // the echo was seen, and shown with -v
  EXPECT_EQ(received[0], Received(TestFrame1));
}

class EchoThenReply : public ::testing::TestWithParam<int> {};

// With no pause the echo leads the reply's collection; with a long one it is
// a collection of its own and the reply is still waited for.
TEST_P(EchoThenReply, ReplyBehindTheEchoIsTaken) {
  EchoLine adapter({true, std::chrono::milliseconds(GetParam())});
  LineExchange line;
  line.Open(adapter.PortField(), 0, 0);
  const ExchangeResult result = line.Exchange(TestFrame1, QStringLiteral("1"));
  ASSERT_TRUE(result.replied);
  EXPECT_EQ(result.outcome.verdict, ResponseVerdict::TestOk);
  EXPECT_EQ(result.outcome.bytes.size(), 93u);
}

INSTANTIATE_TEST_SUITE_P(Pauses, EchoThenReply, ::testing::Values(0, 300),
                         [](const auto &info) { return "PauseMs" + std::to_string(info.param); });

// A reply that pauses after its ID and function is handed over in two
// collections, the first of which looks like the start of the echo: it is
// held, not dropped, and the reply is judged whole.
TEST(LineExchange, ReplyPausedAfterItsHeadIsTakenWhole) {
  EchoLine line({false, 0ms, 2, 200ms});
  LineExchange exchange;
  exchange.Open(line.PortField(), 0, 0);
  const ExchangeResult result = exchange.Exchange(TestFrame1, QStringLiteral("1"));
  ASSERT_TRUE(result.replied);
  EXPECT_EQ(result.outcome.verdict, ResponseVerdict::TestOk);
  EXPECT_EQ(result.outcome.bytes.size(), 93u);
}

TEST(LineExchange, PortThatCannotOpenRaises) {
  LineExchange line;
  EXPECT_THROW(line.Open(QStringLiteral("/dev/no-such-tty"), 0, 0), EComPortError);
}

} // namespace
