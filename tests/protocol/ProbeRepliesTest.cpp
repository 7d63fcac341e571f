#include "protocol/ProbeReplies.h"
#include "protocol/Bytes.h"
#include "protocol/Frames.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

struct RepliesCase {
  const char *name;
  std::vector<const char *> arrivals; // received, one arrival each
  std::vector<std::vector<int>> ids;  // what each arrival completes
};

class ProbeRepliesCases : public testing::TestWithParam<RepliesCase> {};

TEST_P(ProbeRepliesCases, WholeRepliesOnly) {
  ProbeReplies replies;
  const RepliesCase &c = GetParam();
  for (size_t k = 0; k < c.arrivals.size(); ++k)
    EXPECT_EQ(replies.Add(Received(Bytes(c.arrivals[k]))).ids, c.ids[k]) << "arrival " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, ProbeRepliesCases,
    testing::Values(
        RepliesCase{"NormalReply", {"01 04 02 00 01 78 F0"}, {{1}}},
        RepliesCase{"ExceptionReply", {"05 84 02 83 00"}, {{5}}},
        // The codes a device gives itself prove it; a gateway's answer for
        // any ID behind it, and codes outside the table, prove nothing.
        RepliesCase{"ExceptionIllegalFunction", {"05 84 01 C3 01"}, {{5}}},
        RepliesCase{"ExceptionBusy", {"05 84 06 82 C3"}, {{5}}},
        RepliesCase{"ExceptionMemoryParity", {"05 84 08 03 07"}, {{5}}},
        RepliesCase{"ExceptionCodeZero", {"05 84 00 02 C1"}, {{}}},
        RepliesCase{"ExceptionCodeUnassigned", {"05 84 09 C2 C7"}, {{}}},
        RepliesCase{"GatewayPathUnavailable", {"05 84 0A 82 C6"}, {{}}},
        RepliesCase{"GatewayTargetFailedToRespond", {"05 84 0B 43 06"}, {{}}},
        RepliesCase{"GatewayCodeThenAReply", {"05 84 0B 43 06 01 04 02 00 01 78 F0"}, {{1}}},
        RepliesCase{"HighestId", {"F7 04 02 12 34 7C 52"}, {{247}}},
        RepliesCase{"SplitReply", {"0C 04 02", "00 0C", "94 F4"}, {{}, {}, {12}}},
        RepliesCase{"NoiseBefore", {"FF 00 55 0C 04 AA 0C 04 02 00 0C 94 F4"}, {{12}}},
        RepliesCase{"NoiseThatLooksLikeABeginning", {"01 04 02 00", "0C 04 02 00 0C 94 F4"}, {{}, {12}}},
        RepliesCase{"TwoRepliesInOneArrival", {"01 04 02 00 01 78 F0 05 84 02 83 00"}, {{1, 5}}},
        RepliesCase{"LateReplyThenTheNext", {"01 04 02 00 01 78", "F0 0C 04 02 00 0C 94 F4"}, {{}, {1, 12}}},
        RepliesCase{"BadCrc", {"01 04 02 00 01 78 F1"}, {{}}},
        RepliesCase{"IdZero", {"00 04 02 00 01 45 30"}, {{}}},
        RepliesCase{"IdAboveTheRange", {"F8 04 02 00 01 E4 E4"}, {{}}},
        RepliesCase{"TwoRegisters", {"03 04 04 00 01 00 02 08 45"}, {{}}},
        RepliesCase{"OtherFunction", {"07 03 02 00 01 F1 84"}, {{}}},
        RepliesCase{"EchoOfTheProbe", {"01 04 00 00 00 01 31 CA"}, {{}}},
        RepliesCase{"UsedOnce", {"01 04 02 00 01 78 F0", ""}, {{1}, {}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A device that refuses the read is heard as there, and told apart.
TEST(ProbeReplies, AnExceptionReplyIsHeardAndToldApart) {
  ProbeReplies replies;
  const ProbeReplies::Heard heard = replies.Add(Received(Bytes("05 84 02 83 00 01 04 02 00 01 78 F0")));
  EXPECT_EQ(heard.ids, (std::vector<int>{5, 1}));
  EXPECT_EQ(heard.refusing, std::vector<int>{5});
}

TEST(ProbeReplies, ALineChangeForgetsAReplysBeginning) {
  ProbeReplies replies;
  EXPECT_TRUE(replies.Add(Received(Bytes("01 04 02 00"))).ids.empty());
  EXPECT_TRUE(replies.LineChanged()); // the beginning was heard and dropped
  EXPECT_TRUE(replies.Add(Received(Bytes("01 78 F0"))).ids.empty());
  replies.LineChanged();
  EXPECT_FALSE(replies.LineChanged()); // nothing held any more
}

// A USB adapter hands the last probes' echoes over after the line has moved
// on: they are still the echo, whole or begun before the change, and no
// noise that would send the search back. Bytes that could only be stray or
// changed ones are not kept for an echo.
TEST(ProbeReplies, EchoesOfTheSettingLeftAreStillTheEcho) {
  const ByteBlock last = BuildProbeFrame(247), before = BuildProbeFrame(246);
  for (const size_t begun : {size_t{0}, size_t{3}, size_t{5}}) {
    SCOPED_TRACE(begun);
    ProbeReplies replies;
    replies.Sent(before);
    replies.Sent(last);
    ByteBlock arriving{0x00, 0xFF}; // stray bytes ahead of the echo
    arriving.insert(arriving.end(), before.begin(), before.end());
    arriving.insert(arriving.end(), last.begin(), last.end());
    const size_t split = 2 + before.size() + begun;
    const ProbeReplies::Heard first = replies.Add(Received(ByteBlock(arriving.begin(), arriving.begin() + split)));
    EXPECT_FALSE(replies.LineChanged());
    replies.Sent(BuildProbeFrame(2)); // the first probe at the new setting
    const ProbeReplies::Heard rest = replies.Add(Received(ByteBlock(arriving.begin() + split, arriving.end())));
    EXPECT_FALSE(first.noise || rest.noise);
    EXPECT_TRUE(first.ids.empty() && rest.ids.empty());
    EXPECT_EQ(replies.Held(), 0u);
  }
  ProbeReplies replies;
  replies.Sent(last);
  replies.Add(Received(Bytes("FF FF FF FF 00")));
  EXPECT_TRUE(replies.LineChanged()); // garbled bytes, heard at the setting left
}

TEST(ProbeReplies, LongNoiseNeitherFindsNorHidesTheReplyAfterIt) {
  ProbeReplies replies;
  QString noise;
  for (int i = 0; i < 4000; ++i) // every byte value, IDs and function codes among them
    noise += QChar((i * 37 + i / 256) & 0xFF);
  const ProbeReplies::Heard heard = replies.Add(noise);
  EXPECT_TRUE(heard.ids.empty());
  EXPECT_TRUE(heard.noise);
  EXPECT_EQ(replies.Add(Received(Bytes("01 04 02 00 01 78 F0"))).ids, std::vector<int>{1});
}

// The echo of the probes sent, as a real adapter returns it, is neither a
// reply nor noise; whatever else is heard is noise.
const ByteBlock Probe5 = Bytes("05 04 00 00 00 01 30 4E"), Probe6 = Bytes("06 04 00 00 00 01 30 7D");

struct EchoCase {
  const char *name;
  std::vector<ByteBlock> probes;
  std::vector<const char *> arrivals;
  std::vector<int> ids; // all arrivals together
  bool noise;
};

void PrintTo(const EchoCase &c, std::ostream *os) { *os << c.name; }

class ProbeEchoCases : public testing::TestWithParam<EchoCase> {};

TEST_P(ProbeEchoCases, EchoTakenOffRepliesKeptWholeNoiseTold) {
  ProbeReplies replies;
  for (const ByteBlock &probe : GetParam().probes)
    replies.Sent(probe);
  std::vector<int> ids;
  bool noise = false;
  for (const char *hex : GetParam().arrivals) {
    const ProbeReplies::Heard heard = replies.Add(Received(Bytes(hex)));
    ids.insert(ids.end(), heard.ids.begin(), heard.ids.end());
    noise = noise || heard.noise;
  }
  EXPECT_EQ(ids, GetParam().ids);
  EXPECT_EQ(noise, GetParam().noise);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, ProbeEchoCases,
    testing::Values(
        EchoCase{"ReplyByteByByte", {Probe5}, {"05", "04", "02", "00", "05", "88", "F3"}, {5}, false},
        EchoCase{"EchoByteByByteThenReply",
                 {Probe5},
                 {"05", "04", "00", "00", "00", "01", "30", "4E", "05", "04", "02", "00", "05", "88", "F3"},
                 {5},
                 false},
        EchoCase{"EchoAndReplyTogether", {Probe5}, {"05 04 00 00 00 01 30 4E 05 04 02 00 05 88 F3"}, {5}, false},
        EchoCase{"EchoAlone", {Probe5}, {"05 04 00", "00 00 01 30 4E"}, {}, false},
        EchoCase{"StrayBytesThenEcho", {Probe5}, {"00 FF 05 04 00 00 00 01 30 4E"}, {}, false},
        EchoCase{"ChangedEchoThenReply", {Probe5}, {"05 04 00 00 80 01 30 4E 05 04 02 00 05 88 F3"}, {5}, false},
        EchoCase{"EchoWithThreeBytesChangedAlone", {Probe5}, {"05 04 FF 00 80 01", "30 4F"}, {}, false},
        EchoCase{"StrayThenEchoWithThreeBytesChangedThenReply",
                 {Probe5},
                 {"00 05 04 FF 00 80 01 30 4F 05 04 02 00 05 88 F3"},
                 {5},
                 false},
        // The echo's first bytes, one of them changed, delivered before the rest:
        // held at the echo's place until its length is in.
        EchoCase{"EchoWithItsIdChangedInTwoPieces", {Probe5}, {"00 FF 07 04", "00 00 00 01 30 4E"}, {}, false},
        EchoCase{"EchoWithItsFunctionChangedInTwoPieces", {Probe5}, {"05 06", "00 00 00 01 30 4E"}, {}, false},
        EchoCase{"EchoWithTwoBytesChangedInTwoPiecesThenReply",
                 {Probe5},
                 {"00 05 84 00", "00 00 01 31 4E 05 04 02 00 05 88 F3"},
                 {5},
                 false},
        // Bytes beyond recognition are noise; the whole reply after them still counts.
        EchoCase{"UnrecognisedBytesThenReply", {Probe5}, {"05 FB FF FF FF FE CF B1 05 04 02 00 05 88 F3"}, {5}, true},
        // A USB adapter delivers the echo after the next probe went out.
        EchoCase{"LateEchoThenTheNext",
                 {Probe5, Probe6},
                 {"05 04 00 00 00 01 30 4E", "00 06 04 00 00 00 01 30 7D"},
                 {},
                 false},
        EchoCase{"ReplyThenStrayAndTheNextEcho",
                 {Probe5, Probe6},
                 {"05 04 00 00 00 01 30 4E 05 04 02 00 05 88 F3 FF 06 04 00 00 00 01 30 7D"},
                 {5},
                 false},
        EchoCase{"GarbledReply", {Probe5}, {"05 04 00 00 00 01 30 4E 05 04 FE F8 FF FF FF"}, {}, true},
        EchoCase{"NoiseWithoutProbe", {}, {"FF FE F8 00 FC"}, {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Frames of a reply's shape whose CRC fails are told among the noise, by
// ID and length; no other shape is, and the echo, changed, stays the echo.
struct FailingCase {
  const char *name;
  std::vector<ByteBlock> probes;
  std::vector<const char *> arrivals; // then what is held is flushed
  std::vector<std::pair<int, size_t>> failing;
};

void PrintTo(const FailingCase &c, std::ostream *os) { *os << c.name; }

class FailingFrames : public testing::TestWithParam<FailingCase> {};

TEST_P(FailingFrames, ToldByIdAndLength) {
  ProbeReplies replies;
  for (const ByteBlock &probe : GetParam().probes)
    replies.Sent(probe);
  std::vector<std::pair<int, size_t>> failing;
  const auto take = [&failing](const ProbeReplies::Heard &heard) {
    for (const ProbeReplies::Heard::Failed &frame : heard.failing)
      failing.emplace_back(frame.id, frame.length);
    // A frame told as failing is noise, and its ID a head.
    for (const ProbeReplies::Heard::Failed &frame : heard.failing) {
      EXPECT_TRUE(heard.noise);
      EXPECT_NE(std::find(heard.heads.begin(), heard.heads.end(), frame.id), heard.heads.end()) << frame.id;
    }
  };
  for (const char *hex : GetParam().arrivals)
    take(replies.Add(Received(Bytes(hex))));
  take(replies.Flush());
  EXPECT_EQ(failing, GetParam().failing);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, FailingFrames,
    testing::Values(
        FailingCase{"Reply", {}, {"01 04 02 00 01 78 F1"}, {{1, 7}}},
        FailingCase{"ExceptionReply", {}, {"05 84 02 83 01"}, {{5, 5}}},
        FailingCase{"InPiecesAfterNoise", {}, {"FF 00 0C 04", "02 00 0C", "94 F5"}, {{12, 7}}},
        FailingCase{"TwoOfThem", {}, {"01 04 02 00 01 78 F1 05 84 02 83 01"}, {{1, 7}, {5, 5}}},
        FailingCase{"ValidReply", {}, {"01 04 02 00 01 78 F0"}, {}},
        FailingCase{"CutShort", {}, {"01 04 02 00"}, {}},
        FailingCase{"GatewayCode", {}, {"05 84 0B 43 07"}, {}},
        FailingCase{"TwoRegisters", {}, {"03 04 04 00 01 00 02 08 46"}, {}},
        FailingCase{"OtherFunction", {}, {"07 03 02 00 01 F1 85"}, {}},
        // The echo of the probe starts as a reply does; changed to the
        // reply's shape at its place and length it is the echo all the same.
        FailingCase{"EchoChangedToAReplysShape", {Probe5}, {"05 04 02 00 00 01 30 4E"}, {}},
        FailingCase{"EchoThenAFailingReply", {Probe5}, {"05 04 00 00 00 01 30 4E 05 04 02 00 05 88 F2"}, {{5, 7}}},
        // The next echo is awaited: the reply's last bytes may be stray bytes
        // ahead of it, and are held; the frame is told all the same, once.
        FailingCase{"FailingReplyWhoseEndMayBeStrayBytes",
                    {Probe5, Probe6},
                    {"05 04 00 00 00 01 30 4E", "05 04 02 00 05 88 F2", "06 04 00 00 00 01 30 7D"},
                    {{5, 7}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
