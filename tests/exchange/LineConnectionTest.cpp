// SPDX-License-Identifier: GPL-3.0-or-later
// The one connection and its three waiting policies on a scripted line in
// simulated time: what it knows of the line, what a failing port leaves
// behind, the window's Timer10, the console's exchange and a whole search,
// none of them waiting for the machine's clock.
#include "exchange/DeviceFinder.h"
#include "exchange/EventLoopClock.h"
#include "exchange/LineConnection.h"
#include "exchange/LineExchange.h"
#include "exchange/LinePace.h"
#include "exchange/TrafficTap.h"
#include "exchange/WindowWaiting.h"
#include "device/DeviceProtocol.h"
#include "protocol/Bytes.h"
#include "support/ScriptedLine.h"

#include <QEventLoop>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Connection : public testing::Test {
protected:
  Connection() { connection.SetTap(&tap); }
  ScriptedLine line;
  ManualClock clock;
  TrafficTap tap;
  LineConnection connection{line, clock};
};

TEST_F(Connection, KnowsTheLineOnlyWhileTheSamePortIsOpen) {
  line.SetLatency(16);
  connection.Open(QStringLiteral("tty"), {1, 2});
  EXPECT_EQ(connection.Known().latencyTimerMs, 16);
  EXPECT_EQ(connection.Known().echo, AdapterEcho::Unknown);
  connection.Known().echo = AdapterEcho::Echoes;
  connection.Change({2, 0}); // the same port, another setting: still the same adapter
  EXPECT_EQ(connection.Known().echo, AdapterEcho::Echoes);
  EXPECT_EQ(line.Setting(), (LineSetting{2, 0}));
  connection.Close();
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_FALSE(connection.Setting());
  EXPECT_EQ(connection.Known().echo, AdapterEcho::Unknown);
  EXPECT_EQ(connection.Known().latencyTimerMs, std::nullopt);
  line.SetLatency(std::nullopt); // another adapter behind the port
  connection.Open(QStringLiteral("tty"), {0, 0});
  EXPECT_EQ(connection.Known().echo, AdapterEcho::Unknown);
  EXPECT_EQ(connection.Known().latencyTimerMs, std::nullopt);
}

TEST_F(Connection, APortThatFailsLeavesItClosedAndSaysWhy) {
  line.Refuse({PortFault::System, QStringLiteral("tty"), {}, QStringLiteral("busy")});
  EXPECT_THROW(connection.Open(QStringLiteral("tty"), {0, 0}), EPortOpenError);
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_FALSE(connection.Setting());
  EXPECT_EQ(connection.Failure().fault, PortFault::System);
}

TEST_F(Connection, ASettingThatFailsForgetsTheLine) {
  line.SetLatency(16);
  connection.Open(QStringLiteral("tty"), {0, 0});
  connection.Known().echo = AdapterEcho::Plain;
  line.Refuse({PortFault::SettingsRefused, QStringLiteral("tty"), {}, {}});
  EXPECT_THROW(connection.Change({2, 2}), EPortOpenError);
  EXPECT_FALSE(connection.Setting());
  EXPECT_EQ(connection.Known().echo, AdapterEcho::Unknown);
  EXPECT_EQ(connection.Known().latencyTimerMs, std::nullopt);
}

// The operator moved on: the exchange before a frame ends all the same, but
// a frame not written opens none.
TEST_F(Connection, AFrameNotWrittenIsNoExchange) {
  std::vector<Verdict> ended;
  tap.OnEnded([&ended](const ByteBlock &, const Verdict &verdict) { ended.push_back(verdict); });
  connection.Open(QStringLiteral("tty"), {0, 0});
  connection.Send(TestFrame);
  line.Lose();
  clock.Advance(connection.SendableAtMs() - clock.NowMs()); // the next frame goes out at once
  EXPECT_THROW(connection.Send(BuildProbeFrame(2)), EComPortError);
  EXPECT_EQ(connection.Session().Frame(), TestFrame); // the echo awaited is still the first frame's
  ASSERT_EQ(ended.size(), 1u);                        // the first frame's exchange ended
  EXPECT_EQ(ended[0].kind, VerdictKind::NoReply);
  EXPECT_FALSE(tap.ExchangeOpen());                   // and the second opened none
  connection.End();
  EXPECT_EQ(ended.size(), 1u);
}

// No frame follows the one before sooner than its wire time, the 3.5
// characters that end it and the margin: one sent sooner waits for that.
TEST_F(Connection, FramesKeepTheSafeGapBetweenThem) {
  const ByteBlock a = BuildProbeFrame(1), b = BuildProbeFrame(2), c = BuildProbeFrame(3), d = BuildProbeFrame(4);
  for (const LineSetting setting : {LineSetting{0, 0}, LineSetting{0, 1}, LineSetting{2, 0}}) {
    connection.Open(QStringLiteral("tty"), setting);
    const qint64 start = clock.NowMs(), gap = SafeGapMs(8, setting);
    const size_t before = line.Written().size();
    connection.Send(a);
    connection.Send(b); // at once after a: held
    EXPECT_EQ(line.Written().size(), before + 1);
    EXPECT_EQ(connection.Session().Frame(), a);
    clock.Advance(gap - 1);
    EXPECT_EQ(line.Written().size(), before + 1);
    clock.Advance(1);
    ASSERT_EQ(line.Written().size(), before + 2);
    EXPECT_EQ(line.Written().back(), b);
    EXPECT_EQ(connection.Session().Frame(), b);
    clock.Advance(gap / 2);
    connection.Send(c); // the gap counts from b's write
    EXPECT_EQ(line.Written().size(), before + 2);
    EXPECT_EQ(connection.SendableAtMs(), start + 2 * gap);
    clock.Advance(gap - gap / 2);
    EXPECT_EQ(line.Written().back(), c);
    clock.Advance(gap);
    connection.Send(d); // a gap after c: at once
    EXPECT_EQ(line.Written().back(), d);
    connection.Send(a);
    connection.Close(); // what is held goes with the port
    clock.Advance(10 * gap);
    EXPECT_EQ(line.Written().back(), d);
    EXPECT_EQ(line.Written().size(), before + 4);
  }
  EXPECT_GT(SafeGapMs(8, {0, 0}), (WireMicroseconds(8, {0, 0}) + FrameGapMicroseconds({0, 0}) + 999) / 1000);
}

// A clock with microseconds: a write late in its millisecond still has its
// whole gap before the next, which goes at the first whole ms after it.
class MicrosecondClock : public ManualClock {
public:
  qint64 NowUs() const override { return NowMs() * 1000 + intoMs; }
  qint64 intoMs = 0; // µs into the current ms
};

TEST(ConnectionPace, TheGapCountsFromTheWriteToTheMicrosecond) {
  for (const qint64 intoMs : {0, 300, 999})
    for (const LineSetting setting : {LineSetting{0, 1}, LineSetting{2, 0}}) {
      SCOPED_TRACE(std::to_string(intoMs) + " us into the ms, at " + std::to_string(setting.baudIndex));
      MicrosecondClock clock;
      ScriptedLine line;
      LineConnection connection(line, clock);
      connection.Open(QStringLiteral("tty"), setting);
      clock.Advance(100);
      clock.intoMs = intoMs;
      const qint64 writtenUs = clock.NowUs();
      connection.Send(BuildProbeFrame(1));
      connection.Send(BuildProbeFrame(2));
      clock.intoMs = 0;
      const qint64 firstUs = writtenUs + SafeGapUs(8, setting);
      const qint64 first = (firstUs + 999) / 1000;
      EXPECT_EQ(connection.SendableAtMs(), first);
      clock.Advance(first - 1 - clock.NowMs());
      EXPECT_EQ(line.Written().size(), 1u) << "the gap is not over at " << clock.NowMs();
      clock.Advance(1);
      EXPECT_EQ(line.Written().size(), 2u);
      EXPECT_GE(clock.NowUs(), firstUs);
    }
}

// Timer10 on the connection's clock: arrivals start it, the collection is
// handed over at the 11th tick once the line is quiet, and nothing times out.
class Timer10 : public Connection {
protected:
  Timer10() { connection.Open(QStringLiteral("tty"), {0, 0}); }
  void ArriveAt(qint64 ms, const QString &bytes) {
    clock.Advance(ms - clock.NowMs());
    line.Arrive(bytes);
  }
  std::vector<qint64> handedAt;
  std::vector<QString> handed;
  WindowWaiting waiting{connection, [this] {
                          handedAt.push_back(clock.NowMs());
                          handed.push_back(connection.Session().Take());
                        }};
};

TEST_F(Timer10, HandsACollectionOverAtTheEleventhTickOfQuiet) {
  EXPECT_FALSE(waiting.IsActive()); // nothing to collect: no ticks
  ArriveAt(3, QStringLiteral("ab"));
  EXPECT_TRUE(waiting.IsActive());
  ArriveAt(95, QStringLiteral("c")); // just before the earliest handling: the quiet is waited for
  clock.Advance(1000);
  EXPECT_EQ(handedAt, std::vector<qint64>{133});
  EXPECT_EQ(handed, std::vector<QString>{QStringLiteral("abc")});
  EXPECT_FALSE(waiting.IsActive());
}

TEST_F(Timer10, NeverTimesOutAndFreezesWhileOff) {
  connection.Send(TestFrame);
  clock.Advance(60 * 60 * 1000); // an hour of silence ends nothing
  EXPECT_FALSE(waiting.IsActive());
  EXPECT_TRUE(handed.empty());
  ArriveAt(clock.NowMs() + 1, QStringLiteral("x"));
  waiting.SetEnabled(false); // a disconnect: the collection freezes
  clock.Advance(5000);
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(connection.Session().RcvPending());
  waiting.SetEnabled(true); // the next connect resumes it
  clock.Advance(5000);
  EXPECT_EQ(handed, std::vector<QString>{QStringLiteral("x")});
}

// The console program's exchange: over as soon as a whole reply is in, or
// at its deadline.
class ConsoleExchange : public Connection {
protected:
  ConsoleExchange() { connection.Open(QStringLiteral("tty"), {0, 0}); }
  void Begin() {
    exchange.Begin(TestFrame, DeviceId(1), 1000, [this](const Verdict &v) {
      verdict = v;
      endedAt = clock.NowMs();
    });
  }
  LineExchange exchange{connection};
  std::optional<Verdict> verdict;
  qint64 endedAt = -1;
};

TEST_F(ConsoleExchange, EndsAsSoonAsAWholeReplyIsIn) {
  simdev::DeviceState state;
  state.id = 1;
  const simdev::Bytes reply = simdev::Respond(simdev::Bytes(TestFrame.begin(), TestFrame.end()), state).reply;
  Begin();
  EXPECT_EQ(line.Written(), std::vector<ByteBlock>{TestFrame});
  clock.Advance(3);
  line.Arrive(Received(TestFrame)); // the echo
  clock.Advance(20);
  line.Arrive(Received(ByteBlock(reply.begin(), reply.begin() + 40)));
  EXPECT_FALSE(verdict);
  clock.Advance(5);
  line.Arrive(Received(ByteBlock(reply.begin() + 40, reply.end())));
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->kind, VerdictKind::TestOk);
  EXPECT_EQ(verdict->bytes, ByteBlock(reply.begin(), reply.end()));
  EXPECT_EQ(endedAt, 28); // no quiet time waited for
  EXPECT_FALSE(clock.Waiting());
}

TEST_F(ConsoleExchange, EndsAtItsDeadlineWithNothingButTheEcho) {
  Begin();
  clock.Advance(3);
  line.Arrive(Received(TestFrame));
  clock.Advance(500);
  EXPECT_FALSE(verdict); // the echo alone ends nothing
  clock.Advance(5000);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->kind, VerdictKind::EchoOnly);
  EXPECT_EQ(endedAt, 1000);
  EXPECT_FALSE(clock.Waiting());
}

TEST_F(ConsoleExchange, EndsAtItsDeadlineInSilence) {
  Begin();
  clock.Advance(5000);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->kind, VerdictKind::NoReply);
  EXPECT_EQ(endedAt, 1000);
}

// A device on the scripted line answering probes at its ID and setting, in
// the line's own time.
struct ScriptedDevice {
  ScriptedDevice(ScriptedLine &line, ManualClock &clock, int id, LineSetting setting) {
    line.OnWritten([&line, &clock, id, setting](const ByteBlock &frame) {
      if (frame.front() != id || !(line.Setting() == setting)) return;
      simdev::DeviceState state;
      state.id = id;
      const simdev::Bytes reply = simdev::Respond(simdev::Bytes(frame.begin(), frame.end()), state).reply;
      clock.WakeAt(clock.NowMs() + 5, [&line, reply] { line.Arrive(Received(ByteBlock(reply.begin(), reply.end()))); });
    });
  }
};

TEST_F(Connection, AWholeSearchRunsInTheLinesOwnTime) {
  ScriptedDevice device(line, clock, 3, {1, 2});
  DeviceFinder finder(connection);
  std::vector<FoundDevice> found;
  std::vector<FindEnd> ended;
  std::vector<Verdict> verdicts;
  QObject::connect(&finder, &DeviceFinder::Found, [&found](FoundDevice d) { found.push_back(d); });
  QObject::connect(&finder, &DeviceFinder::Ended, [&ended](FindEnd how) { ended.push_back(how); });
  tap.OnEnded([&verdicts](const ByteBlock &, const Verdict &verdict) { verdicts.push_back(verdict); });
  FindRequest request;
  request.portField = QStringLiteral("tty");
  request.id = DeviceId(2);
  request.lastId = 4;
  request.wholeSweep = true;
  request.deliveryMs = 0;
  finder.Start(request);
  ASSERT_TRUE(finder.Running());
  EXPECT_EQ(line.Setting(), (LineSetting{0, 0})); // the fields' setting first
  clock.Advance(10 * 60 * 1000);
  EXPECT_EQ(ended, std::vector<FindEnd>{FindEnd::Finished});
  EXPECT_EQ(found, (std::vector<FoundDevice>{{3, 1, 2}}));
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_FALSE(clock.Waiting()); // nothing left to wake
  ASSERT_FALSE(line.Written().empty());
  EXPECT_EQ(line.Written().front(), BuildProbeFrame(2)); // the fields' ID first
  // Every probe's exchange ended on record with the connection's verdict.
  ASSERT_EQ(verdicts.size(), line.Written().size());
  const auto answered = std::count_if(verdicts.begin(), verdicts.end(),
                                      [](const Verdict &v) { return v.kind == VerdictKind::TestOk; });
  EXPECT_GE(answered, 1);
  EXPECT_EQ(std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict &v) { return v.Replied(); }), answered);
}

TEST(EventLoopClock, WakesInTimeOrderFromTheEventLoopAndNotWhenCancelled) {
  EventLoopClock clock;
  std::vector<char> woken;
  QEventLoop loop;
  const qint64 now = clock.NowMs();
  clock.WakeAt(now + 30, [&] {
    woken.push_back('b');
    loop.quit();
  });
  const LineClock::WakeId cancelled = clock.WakeAt(now + 10, [&] { woken.push_back('x'); });
  clock.WakeAt(now - 5, [&] { woken.push_back('a'); }); // already past: from the event loop all the same
  EXPECT_TRUE(woken.empty());
  clock.Cancel(cancelled);
  clock.Cancel(cancelled); // once is enough
  loop.exec();
  EXPECT_EQ(woken, (std::vector<char>{'a', 'b'}));
  EXPECT_GE(clock.NowMs(), now + 30);
}

} // namespace
