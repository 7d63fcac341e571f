// SPDX-License-Identifier: GPL-3.0-or-later
// What the connection knows of the line's adapter, what it learns from what
// comes back, and the verdict it gives: each case says what was known
// before, what arrived when (on a scripted line, in simulated time, handed
// over by the window's Timer10 and decided at the end of the reply wait),
// and what the exchange came to.
#include "exchange/LineConnection.h"
#include "exchange/TrafficTap.h"
#include "exchange/WindowWaiting.h"
#include "device/DeviceProtocol.h"
#include "protocol/Bytes.h"
#include "protocol/CRC16.h"
#include "protocol/ModelTable.h"
#include "support/ScriptedLine.h"

#include <gtest/gtest.h>

namespace {

// Model B2 from ID 3 to ID 4 at 19200 baud, no parity: 15 bytes, 15.6 ms on
// the wire at 9600; its echo and a copy after it take 34.9 ms at least.
const ByteBlock Write = BuildSetFrame(*ModelCoded("B2"), DeviceId(3), DeviceId(4), 1, 0);
const ByteBlock Read = BuildRequestFrame(DeviceId(3));

ByteBlock ResponseTo(const ByteBlock &request) {
  simdev::DeviceState state;
  state.id = 3;
  state.model = 1;
  const simdev::Bytes reply = simdev::Respond(simdev::Bytes(request.begin(), request.end()), state).reply;
  return ByteBlock(reply.begin(), reply.end());
}

// The request with one data byte changed and its CRC made again, as some
// devices confirm a setting.
ByteBlock ChangedWithItsCheck(ByteBlock frame) {
  frame[8] ^= 0x01;
  const auto count = static_cast<uint8_t>(frame.size() - 2);
  frame[count] = CRC16_Hi(frame.data(), count);
  frame[count + 1] = CRC16_Lo(frame.data(), count);
  return frame;
}

// An echo with a byte changed on the line: its check fails.
ByteBlock GarbledOnTheLine(ByteBlock frame) {
  frame[4] ^= 0x20;
  return frame;
}

ByteBlock Join(const ByteBlock &a, const ByteBlock &b) {
  ByteBlock all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

struct Incoming {
  qint64 atMs; // after the frame was written
  ByteBlock bytes;
};

struct KnowledgeCase {
  const char *name;
  AdapterEcho before;
  ByteBlock frame;
  std::vector<Incoming> arrivals;
  VerdictKind verdict;
  AdapterEcho after;
};

void PrintTo(const KnowledgeCase &c, std::ostream *os) { *os << c.name; }

constexpr AdapterEcho Unknown = AdapterEcho::Unknown, Echoes = AdapterEcho::Echoes, Plain = AdapterEcho::Plain;

class EchoKnowledge : public testing::TestWithParam<KnowledgeCase> {
protected:
  EchoKnowledge() { connection.Open(QStringLiteral("tty"), {0, 0}); }

  // The exchange as the window runs it: each collection judged as it is
  // handed over; the first verdict that is a reply, or what the exchange
  // came to when the reply wait was over.
  std::optional<Verdict> Run(const ByteBlock &frame, const std::vector<Incoming> &arrivals) {
    std::optional<Verdict> verdict;
    WindowWaiting waiting(
        connection,
        [&] {
          const Verdict judged = connection.Judge(connection.Session().Take(), DeviceId(frame.front()));
          if (judged.Replied() && !verdict) verdict = judged;
        },
        [&](const Verdict &over) {
          if (!verdict) verdict = over;
        });
    const qint64 sentAt = clock.NowMs();
    connection.Send(frame);
    for (const Incoming &arrival : arrivals)
      clock.WakeAt(sentAt + arrival.atMs, [this, bytes = arrival.bytes] { line.Arrive(Received(bytes)); });
    clock.Advance(2 * ExchangeSession::ReplyWaitMs);
    return verdict;
  }

  QStringList ended; // the verdicts on record, when a test attaches the tap
  TrafficTap tap;
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection{line, clock};
};

TEST_P(EchoKnowledge, TheVerdictAndWhatIsKnownAfter) {
  connection.Known().echo = GetParam().before;
  const std::optional<Verdict> verdict = Run(GetParam().frame, GetParam().arrivals);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->kind, GetParam().verdict);
  EXPECT_EQ(connection.Known().echo, GetParam().after);
  if (verdict->Valid()) {
    // What confirms lies in what arrived, whole and with its check holding.
    EXPECT_TRUE(Check_CRC16(verdict->bytes));
    EXPECT_EQ(verdict->bytes.front(), GetParam().frame.front());
  }
}

const ByteBlock Standard = ResponseTo(Write), ReadResponse = ResponseTo(Read);
const ByteBlock ChangedCopy = ChangedWithItsCheck(Write);

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoKnowledge,
    testing::Values(
        // A setting on a line not yet known.
        KnowledgeCase{"Unknown_Write_Silence", Unknown, Write, {}, VerdictKind::NoReply, Plain},
        KnowledgeCase{"Unknown_Write_OneCopy", Unknown, Write, {{16, Write}}, VerdictKind::Undecided, Unknown},
        KnowledgeCase{"Unknown_Write_StrayThenOneCopy", Unknown, Write, {{17, Join(Bytes("00"), Write)}},
                      VerdictKind::Undecided, Unknown},
        KnowledgeCase{"Unknown_Write_TwoCopies", Unknown, Write, {{16, Write}, {41, Write}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Unknown_Write_TwoCopiesTogether", Unknown, Write, {{41, Join(Write, Write)}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Unknown_Write_TwoCopiesTooSoonForADevice", Unknown, Write, {{16, Join(Write, Write)}},
                      VerdictKind::EchoOnly, Echoes},
        KnowledgeCase{"Unknown_Write_CopyThenStandardResponse", Unknown, Write, {{16, Write}, {30, Standard}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Unknown_Write_CopyThenChangedCopy", Unknown, Write, {{16, Write}, {41, ChangedCopy}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Unknown_Write_StandardResponseAlone", Unknown, Write, {{12, Standard}},
                      VerdictKind::SettingConfirmed, Plain},
        KnowledgeCase{"Unknown_Write_ChangedCopyAlone", Unknown, Write, {{20, ChangedCopy}},
                      VerdictKind::SettingConfirmed, Plain},
        KnowledgeCase{"Unknown_Write_GarbledEchoAlone", Unknown, Write, {{16, GarbledOnTheLine(Write)}}, VerdictKind::EchoOnly,
                      Unknown},
        // A setting on a line known not to echo: the copy is the device's.
        KnowledgeCase{"Plain_Write_OneCopy", Plain, Write, {{20, Write}}, VerdictKind::SettingConfirmed, Plain},
        KnowledgeCase{"Plain_Write_TwoCopies", Plain, Write, {{41, Join(Write, Write)}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Plain_Write_CopyThenStandardResponse", Plain, Write, {{30, Join(Write, Standard)}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Plain_Write_Silence", Plain, Write, {}, VerdictKind::NoReply, Plain},
        // A setting behind an adapter known to echo: one copy is its echo.
        KnowledgeCase{"Echoes_Write_EchoAlone", Echoes, Write, {{16, Write}}, VerdictKind::EchoOnly, Echoes},
        KnowledgeCase{"Echoes_Write_TwoCopies", Echoes, Write, {{16, Write}, {41, Write}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Echoes_Write_EchoThenChangedCopy", Echoes, Write, {{16, Write}, {45, ChangedCopy}},
                      VerdictKind::SettingConfirmed, Echoes},
        KnowledgeCase{"Echoes_Write_Silence", Echoes, Write, {}, VerdictKind::NoReply, Plain},
        KnowledgeCase{"Echoes_Write_StandardResponseAlone", Echoes, Write, {{12, Standard}},
                      VerdictKind::SettingConfirmed, Plain},
        // A read: its copy is never its response, whatever is known.
        KnowledgeCase{"Unknown_Read_Loopback", Unknown, Read, {{9, Read}}, VerdictKind::EchoOnly, Echoes},
        KnowledgeCase{"Plain_Read_Loopback", Plain, Read, {{9, Read}}, VerdictKind::EchoOnly, Echoes},
        KnowledgeCase{"Unknown_Read_TwoCopies", Unknown, Read, {{9, Read}, {80, Read}}, VerdictKind::EchoOnly, Echoes},
        KnowledgeCase{"Unknown_Read_EchoThenResponse", Unknown, Read, {{9, Read}, {60, ReadResponse}},
                      VerdictKind::TestOk, Echoes},
        KnowledgeCase{"Unknown_Read_ResponseAlone", Unknown, Read, {{60, ReadResponse}}, VerdictKind::TestOk, Plain},
        KnowledgeCase{"Echoes_Read_ResponseAlone", Echoes, Read, {{60, ReadResponse}}, VerdictKind::TestOk, Plain},
        KnowledgeCase{"Unknown_Read_Silence", Unknown, Read, {}, VerdictKind::NoReply, Plain},
        KnowledgeCase{"Echoes_Read_Silence", Echoes, Read, {}, VerdictKind::NoReply, Plain}),
    [](const testing::TestParamInfo<KnowledgeCase> &info) { return std::string(info.param.name); });

// The same setting sent again within the reply wait: a second copy may be the
// first one's, so it confirms nothing.
TEST_F(EchoKnowledge, ASecondCopyConfirmsNothingWhenTheSameFrameWentOutJustBefore) {
  connection.Send(Write);
  clock.Advance(500);
  const std::optional<Verdict> verdict = Run(Write, {{16, Write}, {41, Write}});
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->kind, VerdictKind::EchoOnly);
}

// Undecided is given once, when the wait is over, and the copy then confirms
// nothing more; what a later read teaches settles it.
TEST_F(EchoKnowledge, AnUndecidedSettingIsSettledByWhatALaterReadTeaches) {
  tap.OnEnded([this](const ByteBlock &, const Verdict &verdict) { ended << VerdictCode(verdict); });
  connection.SetTap(&tap);
  const std::optional<Verdict> undecided = Run(Write, {{16, Write}});
  ASSERT_TRUE(undecided);
  ASSERT_EQ(undecided->kind, VerdictKind::Undecided);
  EXPECT_EQ(undecided->bytes, Write);
  EXPECT_EQ(ended, QStringList{QStringLiteral("undecided")}); // on record with its own word, when the wait is over
  line.Arrive(Received(Write)); // a late copy confirms nothing
  EXPECT_EQ(connection.Judge(connection.Session().Cut(), DeviceId(3)).kind, VerdictKind::EchoOnly);
  EXPECT_EQ(connection.Settle(*undecided).kind, VerdictKind::Undecided); // nothing learned yet

  EXPECT_EQ(Run(Read, {})->kind, VerdictKind::NoReply); // no echo of the read: the adapter does not echo
  const Verdict settled = connection.Settle(*undecided);
  EXPECT_EQ(settled.kind, VerdictKind::SettingConfirmed);
  EXPECT_EQ(settled.bytes, Write);

  connection.Known().echo = Echoes;
  EXPECT_EQ(connection.Settle(*undecided).kind, VerdictKind::EchoOnly);
}

// What is learned holds across another setting of the open port and is
// forgotten at the close and when a write fails (the port may be lost).
TEST_F(EchoKnowledge, IsKeptOnTheOpenPortOnly) {
  Run(Read, {{9, Read}});
  EXPECT_EQ(connection.Known().echo, Echoes);
  connection.Change({1, 2});
  EXPECT_EQ(connection.Known().echo, Echoes);
  line.Lose();
  EXPECT_THROW(connection.Send(Read), EComPortError);
  EXPECT_EQ(connection.Known().echo, Unknown);
  connection.Known().echo = Plain;
  connection.Close();
  EXPECT_EQ(connection.Known().echo, Unknown);
}

} // namespace
