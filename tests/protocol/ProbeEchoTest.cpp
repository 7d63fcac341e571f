/*
 * Checks how ProbeEcho removes a probe's echo from text that may arrive one byte at a time. Sent
 * names the echo to expect and returns what was still held for the previous probe; Strip holds
 * bytes back while they could be the echo's beginning and lets them out once they differ.
 */
#include "protocol/ProbeEcho.h"
#include "protocol/Bytes.h"
#include <gtest/gtest.h>

namespace {

const ByteBlock Probe5 = Bytes("05 04 00 00 00 01 30 4E");

// Each arrival in turn, one character per byte; what comes out, joined.
QString Through(ProbeEcho &echo, const std::vector<const char *> &arrivals) {
  QString out;
  for (const char *hex : arrivals)
    out += echo.Strip(Received(Bytes(hex)));
  return out;
}

struct EchoCase {
  const char *name;
  std::vector<const char *> arrivals;
  // Joined over all arrivals, since held bytes come out with a later one: in ReplyByteByByte 05
  // and 04 match the probe, and 02 in place of 00 shows that it is a reply.
  const char *kept;
};

class ProbeEchoCases : public testing::TestWithParam<EchoCase> {};

TEST_P(ProbeEchoCases, EchoRemovedReplyKeptWhole) {
  ProbeEcho echo;
  EXPECT_TRUE(echo.Sent(Probe5).isEmpty());
  EXPECT_EQ(Through(echo, GetParam().arrivals), Received(Bytes(GetParam().kept)));
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, ProbeEchoCases,
    testing::Values(
        EchoCase{"ReplyByteByByte", {"05", "04", "02", "00", "05", "88", "F3"}, "05 04 02 00 05 88 F3"},
        EchoCase{"ReplyAtOnce", {"05 04 02 00 05 88 F3"}, "05 04 02 00 05 88 F3"},
        EchoCase{"EchoByteByByteThenReply",
                 {"05", "04", "00", "00", "00", "01", "30", "4E", "05", "04", "02", "00", "05", "88", "F3"},
                 "05 04 02 00 05 88 F3"},
        EchoCase{"EchoAndReplyTogether", {"05 04 00 00 00 01 30 4E 05 04 02 00 05 88 F3"}, "05 04 02 00 05 88 F3"},
        EchoCase{"EchoAlone", {"05 04 00", "00 00 01 30 4E"}, ""},
        EchoCase{"ExceptionReply", {"05", "84 02 83 00"}, "05 84 02 83 00"}),
    [](const auto &info) { return std::string(info.param.name); });

// The held 05 04 may be the start of a reply, so a caller that ignores what Sent returns loses
// these bytes.
TEST(ProbeEcho, BytesHeldForOneProbeAreHandedBackWhenTheNextGoesOut) {
  ProbeEcho echo;
  echo.Sent(Probe5);
  EXPECT_TRUE(echo.Strip(Received(Bytes("05 04"))).isEmpty());
  EXPECT_EQ(echo.Sent(Bytes("06 04 00 00 00 01 30 7D")), Received(Bytes("05 04")));
}

// The full echo comes out without the earlier 05 04 ahead of it, so both the expectation and the
// held bytes are gone.
TEST(ProbeEcho, ClearForgetsTheEchoAndTheHeldBytes) {
  ProbeEcho echo;
  echo.Sent(Probe5);
  EXPECT_TRUE(echo.Strip(Received(Bytes("05 04"))).isEmpty());
  echo.Clear();
  EXPECT_EQ(echo.Strip(Received(Bytes("05 04 00 00 00 01 30 4E"))), Received(Bytes("05 04 00 00 00 01 30 4E")));
  EXPECT_TRUE(echo.Sent(Probe5).isEmpty());
}

} // namespace
