// The one exchange rule: what follows the adapter's echo is judged, the echo
// alone never is, in whatever form a real RS-485 line delivers it.
#include "exchange/ExchangeSession.h"
#include "device/DeviceProtocol.h"
#include "protocol/Bytes.h"
#include "protocol/Errors.h"
#include <gtest/gtest.h>

namespace {

ByteBlock ReplyTo(const ByteBlock &request, int id, int model = 0) {
  simdev::DeviceState state;
  state.id = id;
  state.model = model;
  return simdev::Respond(request, state).reply;
}

const ByteBlock TestReply = ReplyTo(TestFrame, 1);

ByteBlock Join(std::initializer_list<ByteBlock> parts) {
  ByteBlock all;
  for (const ByteBlock &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

ByteBlock Changed(ByteBlock frame, std::initializer_list<size_t> at) {
  for (const size_t i : at)
    frame[i] ^= 0x10;
  return frame;
}

ByteBlock Changed(ByteBlock frame, size_t at) { return Changed(std::move(frame), {at}); }

const ByteBlock Stray1 = Bytes("00"), Stray3 = Bytes("FF 00 7F"), Stray4 = Bytes("FF 00 7F 80");
const ByteBlock Echo = TestFrame;

// One verdict per collection: nullopt where nothing counts as a reply.
using Verdicts = std::vector<std::optional<VerdictKind>>;

// The collection's clock: these cases hand collections over by hand.
qint64 NoTime() { return 0; }

struct RuleCase {
  const char *name;
  std::vector<ByteBlock> collections;
  Verdicts verdicts;
};

void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.name; }

Verdicts JudgeAll(const ByteBlock &sent, const std::vector<ByteBlock> &collections, int id) {
  ExchangeSession session(NoTime);
  session.Sent(sent);
  Verdicts verdicts;
  for (const ByteBlock &collection : collections) {
    const Verdict verdict = session.Judge(Received(collection), DeviceId(id));
    if (!verdict.Replied()) {
      EXPECT_EQ(verdict.kind, VerdictKind::EchoOnly);
    }
    verdicts.push_back(verdict.Replied() ? std::optional(verdict.kind) : std::nullopt);
  }
  return verdicts;
}

class EchoRuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(EchoRuleCases, OnlyWhatFollowsTheEchoIsJudged) {
  EXPECT_EQ(JudgeAll(TestFrame, GetParam().collections, 1), GetParam().verdicts);
}

const VerdictKind Ok = VerdictKind::TestOk, Crc = VerdictKind::CrcFailure, Garbled = VerdictKind::Garbled,
                  Other = VerdictKind::OtherFunction;
const std::nullopt_t None = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Collections, EchoRuleCases,
    testing::Values(
        // The echo alone, in every form: never a success.
        RuleCase{"EchoAlone", {Echo}, {None}},
        RuleCase{"StrayByteThenEcho", {Join({Stray1, Echo})}, {None}},
        RuleCase{"ThreeStrayBytesThenEcho", {Join({Stray3, Echo})}, {None}},
        RuleCase{"CorruptedEcho", {Changed(Echo, 3)}, {None}},
        RuleCase{"StrayThenCorruptedEcho", {Join({Stray1, Changed(Echo, 7)})}, {None}},
        RuleCase{"EchoWithThreeBytesChanged", {Changed(Echo, {1, 4, 6})}, {None}},
        RuleCase{"StrayThenEchoWithThreeBytesChanged", {Join({Stray3, Changed(Echo, {0, 2, 7})})}, {None}},
        RuleCase{"EchoSplitOverTwo", {Bytes("00 01 04 00"), Bytes("00 00 2C F1 D7")}, {None, None}},
        // The echo in every form, then the reply: the reply is judged.
        RuleCase{"EchoThenReply", {Join({Echo, TestReply})}, {Ok}},
        RuleCase{"StrayEchoThenReply", {Join({Stray3, Echo, TestReply})}, {Ok}},
        RuleCase{"CorruptedEchoThenReply", {Join({Changed(Echo, 2), TestReply})}, {Ok}},
        RuleCase{"StrayCorruptedEchoThenReply", {Join({Stray1, Changed(Echo, 0), TestReply})}, {Ok}},
        RuleCase{"EchoWithThreeBytesChangedThenReply", {Join({Stray1, Changed(Echo, {1, 4, 6}), TestReply})}, {Ok}},
        RuleCase{"ChangedEchoSplitThenReply", {Changed(Bytes("01 04 00 00"), {3}), Join({Changed(Bytes("00 2C F1 D7"), {0, 2}), TestReply})}, {None, Ok}},
        // Bytes beyond recognition, then a whole valid reply: it is found.
        RuleCase{"UnrecognisedBytesThenReply", {Join({Changed(Echo, {0, 1, 3, 5, 6}), TestReply})}, {Ok}},
        RuleCase{"UnrecognisedBytesThenBadReply", {Join({Changed(Echo, {0, 1, 3, 5, 6}), Changed(TestReply, 40)})}, {Crc}},
        RuleCase{"UnrecognisedBytesThenOwnFrame", {Join({Changed(Echo, {0, 1, 3, 5, 6}), Echo})}, {None}},
        RuleCase{"EchoAloneThenReply", {Join({Stray1, Echo}), TestReply}, {None, Ok}},
        RuleCase{"EchoSplitThenReply", {Bytes("01 04 00 00"), Join({Bytes("00 2C F1 D7"), TestReply})}, {None, Ok}},
        // No echo: judged as ever, leading bytes skipped up to the ID.
        RuleCase{"ReplyAlone", {TestReply}, {Ok}},
        RuleCase{"StrayThenReply", {Join({Bytes("00 7F"), TestReply})}, {Ok}},
        RuleCase{"ReplyThenTrailingByte", {Join({TestReply, Bytes("7E")})}, {Garbled}},
        // Three bytes are no frame, even when the last two are the CRC of the first.
        RuleCase{"EchoThenAnIdAndItsCrc", {Join({Echo, Bytes("01 7E 80")})}, {Garbled}},
        RuleCase{"ReplyPausedAfterItsHead",
                 {ByteBlock(TestReply.begin(), TestReply.begin() + 2), ByteBlock(TestReply.begin() + 2, TestReply.end())},
                 {None, Ok}},
        // Our own frame is never its reply.
        RuleCase{"OwnFrameBehindFourStrayBytes", {Join({Stray4, Echo})}, {None}},
        RuleCase{"SecondCopyOfTheEcho", {Echo, Echo}, {None, None}},
        // A reply answers the test only with the test's function.
        RuleCase{"AConfirmationIsNoAnswerToTheTest", {Join({Echo, ReplyTo(*BuildSetFrame(0, "1", "2", 1, 0), 1)})},
                 {Other}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

// A reply of the test's shape whose CRC fails is a CRC failure in every form
// the echo comes in and however the adapter splits what it hands over; a
// collision or noise in its place stays garbled, the echo alone no reply.
ByteBlock WithCrcFailing(ByteBlock reply) {
  reply.back() ^= 0xFF;
  return reply;
}

// A second device answering a character later: a 0 bit wins on the wire.
ByteBlock Collided(const ByteBlock &reply) {
  ByteBlock wire = reply;
  for (size_t i = 1; i < wire.size(); ++i) wire[i] &= reply[i - 1];
  return wire;
}

ByteBlock Part(const ByteBlock &bytes, size_t from, size_t to) {
  return ByteBlock(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

const ByteBlock BadReply = WithCrcFailing(TestReply);
const ByteBlock StrayEcho = Join({Stray3, Echo});

class FailedReplyCases : public testing::TestWithParam<RuleCase> {};

TEST_P(FailedReplyCases, AreNamedByWhatArrived) {
  EXPECT_EQ(JudgeAll(TestFrame, GetParam().collections, 1), GetParam().verdicts);
}

const VerdictKind Cut = VerdictKind::CutShort;

INSTANTIATE_TEST_SUITE_P(
    Collections, FailedReplyCases,
    testing::Values(
        RuleCase{"Alone", {BadReply}, {Crc}},
        RuleCase{"BehindTheEcho", {Join({Echo, BadReply})}, {Crc}},
        RuleCase{"BehindStrayBytesAndTheEcho", {Join({StrayEcho, BadReply})}, {Crc}},
        // The device takes longer than the quiet time: the echo is handed over alone.
        RuleCase{"AfterTheEchoAlone", {Echo, BadReply}, {None, Crc}},
        RuleCase{"AfterStrayBytesAndTheEchoAlone", {StrayEcho, BadReply}, {None, Crc}},
        RuleCase{"AfterAChangedEchoAlone", {Join({Stray1, Changed(Echo, 7)}), BadReply}, {None, Crc}},
        RuleCase{"AfterAnEchoWithThreeBytesChangedAlone", {Join({Stray3, Changed(Echo, {0, 2, 7})}), BadReply}, {None, Crc}},
        // Batches that split the echo.
        RuleCase{"EchoSplitThenBehindItsRest", {Part(StrayEcho, 0, 6), Join({Part(StrayEcho, 6, 11), BadReply})}, {None, Crc}},
        RuleCase{"EchoSplitThenAlone", {Part(StrayEcho, 0, 2), Part(StrayEcho, 2, 11), BadReply}, {None, None, Crc}},
        RuleCase{"ChangedEchoSplitThenBehindItsRest",
                 {Join({Stray1, Part(Changed(Echo, 1), 0, 3)}), Join({Part(Changed(Echo, 1), 3, 8), BadReply})}, {None, Crc}},
        // Bytes that are no echo ahead of it, one of them the ID asked.
        RuleCase{"BehindUnrecognisedBytesStartingWithTheId", {Join({Changed(Echo, {1, 3, 5, 6}), BadReply})}, {Crc}},
        RuleCase{"BehindStrayBytesHoldingTheIdAndUnrecognisedBytes",
                 {Join({Bytes("01 00"), Changed(Echo, {0, 1, 3, 5, 6}), BadReply})}, {Crc}},
        // What is no frame of the reply's shape.
        RuleCase{"ACollisionAfterTheEchoAlone", {StrayEcho, Collided(TestReply)}, {None, Garbled}},
        RuleCase{"ACollisionBehindTheEcho", {Join({StrayEcho, Collided(TestReply)})}, {Garbled}},
        RuleCase{"NoiseAfterTheEchoAlone", {StrayEcho, Bytes("7E 01 FF 13")}, {None, Garbled}},
        RuleCase{"ATrailingByte", {Join({StrayEcho, BadReply, Bytes("7E")})}, {Garbled}},
        RuleCase{"ItsHeadAfterTheEchoAlone", {StrayEcho, Part(BadReply, 0, 40)}, {None, Cut}},
        RuleCase{"TheEchoSplitAndNothingMore", {Part(StrayEcho, 0, 6), Part(StrayEcho, 6, 11)}, {None, None}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

// A genuine setting confirmation of model C3 can be the head of its own
// request: its CRC's low byte equals the frame's byte count.
struct PrefixPair {
  int id, newId;
};

class C3PrefixReplies : public testing::TestWithParam<PrefixPair> {};

TEST_P(C3PrefixReplies, AreAcceptedWithAndWithoutEcho) {
  const int id = GetParam().id;
  const ByteBlock request = BuildSetFrame(*ModelCoded("C3"), DeviceId(id), DeviceId(GetParam().newId), 1, 2);
  const ByteBlock reply = ReplyTo(request, GetParam().id, 2);
  ASSERT_EQ(reply.size(), 8u);
  ASSERT_TRUE(std::equal(reply.begin(), reply.end(), request.begin())) << "not a prefix of its request";

  const VerdictKind Done = VerdictKind::SettingConfirmed;
  EXPECT_EQ(JudgeAll(request, {reply}, id), Verdicts{Done});
  EXPECT_EQ(JudgeAll(request, {Join({request, reply})}, id), Verdicts{Done});
  EXPECT_EQ(JudgeAll(request, {Join({Stray1, request}), reply}, id), (Verdicts{None, Done}));
  EXPECT_EQ(JudgeAll(request, {Join({Stray3, Changed(request, 9), reply})}, id), Verdicts{Done});
  EXPECT_EQ(JudgeAll(request, {request}, id), Verdicts{None});
}

INSTANTIATE_TEST_SUITE_P(Pairs, C3PrefixReplies,
                         testing::Values(PrefixPair{64, 24}, PrefixPair{67, 43}, PrefixPair{69, 77}, PrefixPair{70, 126},
                                         PrefixPair{73, 129}, PrefixPair{74, 178}, PrefixPair{76, 212},
                                         PrefixPair{79, 231}),
                         [](const auto &info) {
                           return "Id" + std::to_string(info.param.id) + "To" + std::to_string(info.param.newId);
                         });

// Whether an exchange may end before the quiet time, after each arrival.
struct EarlyCase {
  const char *name;
  std::vector<ByteBlock> arrivals;
  std::vector<bool> complete;
};

void PrintTo(const EarlyCase &c, std::ostream *os) { *os << c.name; }

class EarlyEnd : public testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyEnd, OnlyOnAWholeReplyOfTheExpectedShape) {
  ExchangeSession session(NoTime);
  session.Sent(TestFrame);
  std::vector<bool> complete;
  for (const ByteBlock &arrival : GetParam().arrivals) {
    session.Append(Received(arrival));
    complete.push_back(session.ReplyComplete(DeviceId(1)));
  }
  EXPECT_EQ(complete, GetParam().complete);
}

const ByteBlock ReplyHead(TestReply.begin(), TestReply.begin() + 50), ReplyTail(TestReply.begin() + 50, TestReply.end());

INSTANTIATE_TEST_SUITE_P(
    Arrivals, EarlyEnd,
    testing::Values(EarlyCase{"EchoThenReply", {Join({Stray1, Echo}), ReplyHead, ReplyTail}, {false, false, true}},
                    EarlyCase{"ReplyAlone", {ReplyHead, ReplyTail}, {false, true}},
                    EarlyCase{"EchoAlone", {Stray3, Echo}, {false, false}},
                    EarlyCase{"ReplyWithTrailingByte", {Join({TestReply, Bytes("7E")})}, {false}},
                    EarlyCase{"ExceptionReply", {Join({Echo, simdev::ExceptionReply(1, 0x04, 2)})}, {true}},
                    EarlyCase{"BadCrc", {Join({Echo, Changed(TestReply, 40)})}, {false}}),
    [](const testing::TestParamInfo<EarlyCase> &info) { return std::string(info.param.name); });

TEST(EarlyEnd, PrefixOfTheRequestWaitsForTheQuietTime) {
  const ByteBlock request = *BuildSetFrame(2, QStringLiteral("64"), QStringLiteral("24"), 1, 2);
  const ByteBlock reply = ReplyTo(request, 64, 2);
  ExchangeSession session(NoTime);
  session.Sent(request);
  session.Append(Received(reply));
  EXPECT_FALSE(session.ReplyComplete(DeviceId(64)));
  session.Append(Received(ByteBlock(request.begin() + 8, request.end()))); // it was the echo after all
  EXPECT_FALSE(session.ReplyComplete(DeviceId(64)));
  session.Append(Received(reply));
  EXPECT_TRUE(session.ReplyComplete(DeviceId(64)));
}

TEST(ExchangeSession, TheTestsReplyIsNoConfirmationOfASetting) {
  const ByteBlock request = *BuildSetFrame(1, QStringLiteral("1"), QStringLiteral("2"), 1, 0);
  EXPECT_EQ(JudgeAll(request, {Join({request, TestReply})}, 1), Verdicts{Other});
  EXPECT_EQ(JudgeAll(request, {Join({request, ReplyTo(request, 1, 1)})}, 1), Verdicts{VerdictKind::SettingConfirmed});
}

TEST(ExchangeSession, BadIdTextRaisesOnlyWhenSomethingIsInterpreted) {
  ExchangeSession session(NoTime);
  session.Sent(TestFrame);
  const ExpectedId field([] { return IdFromField(QStringLiteral("x")); });
  EXPECT_FALSE(session.Judge(Received(Join({Stray1, Echo})), field).Replied());
  EXPECT_THROW(session.Judge(Received(TestReply), field), EConvertError);
}

} // namespace
