// SPDX-License-Identifier: GPL-3.0-or-later
// The line check on a scripted RS-485 line in simulated time: every byte
// takes its wire time, the adapter echoes or not and hands bytes over at
// once or in batches at its latency timer; devices answer after a jittered
// turnaround, talk over each other, refuse, or answer now and then. What the
// check counts, measures and advises is held against what the line did.
#include "exchange/CheckSummary.h"
#include "exchange/LineCheck.h"
#include "exchange/TrafficTap.h"
#include "device/DeviceProtocol.h"
#include "protocol/Bytes.h"
#include "protocol/CRC16.h"
#include "support/ScriptedLine.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <random>

namespace {

struct CheckedFarEnd {
  int baudIndex = 0;
  int latencyMs = 0; // 0: every byte handed over as it ends; else in batches every latencyMs
  bool echo = false;
  ByteBlock stray;                // ahead of each echo
  std::optional<size_t> changeAt; // this byte of each echo comes back changed
  int devices = 1;                // at ID 1; a second one answers a character after the first
  int turnaroundUs = 3000, jitterUs = 0;
  int answerEvery = 1;            // the device answers one request in this many
  std::optional<int> exception;   // it answers with this exception instead
  bool badCrc = false;            // its replies go out with their CRC failing
};

// The scripted line's far end: plays the echo and the devices' replies onto
// the wire and hands the bytes over as the adapter would.
class CheckedWire {
public:
  CheckedWire(ScriptedLine &line, ManualClock &clock, CheckedFarEnd far) : line_(line), clock_(clock), far_(std::move(far)) {
    line.SetLatency(far_.latencyMs > 0 ? std::optional(far_.latencyMs) : std::nullopt);
    line.OnWritten([this](const ByteBlock &frame) { Written(frame); });
  }
  // The turnaround each answering device took, in µs.
  const std::vector<qint64> &Turnarounds() const { return turnarounds_; }
  double CharacterUs() const { return 10e6 / BaudRate(far_.baudIndex); }

private:
  void Written(const ByteBlock &frame) {
    const double sentUs = clock_.NowMs() * 1000.0;
    const double endUs = sentUs + frame.size() * CharacterUs();
    std::map<qint64, QString> chunks; // delivery ms -> bytes
    const auto play = [&](const ByteBlock &bytes, double startUs) {
      for (size_t i = 0; i < bytes.size(); ++i)
        chunks[Delivery(startUs + (i + 1) * CharacterUs())] += QChar(bytes[i]);
    };
    if (far_.echo) {
      ByteBlock echo = far_.stray;
      echo.insert(echo.end(), frame.begin(), frame.end());
      if (far_.changeAt) echo[far_.stray.size() + *far_.changeAt] ^= 0x10;
      play(echo, sentUs);
    }
    if (requests_++ % far_.answerEvery == 0 && far_.devices > 0) {
      simdev::DeviceState state;
      state.id = 1;
      ByteBlock reply = simdev::Respond(simdev::Bytes(frame.begin(), frame.end()), state).reply;
      if (far_.exception) reply = Exception(*far_.exception);
      if (far_.badCrc) reply.back() ^= 0xFF;
      ByteBlock onWire = reply;
      if (far_.devices > 1) // a second device at the same ID a character later: a 0 bit wins on the wire
        for (size_t i = 1; i < onWire.size(); ++i) onWire[i] &= reply[i - 1];
      const qint64 turnaround = far_.turnaroundUs + Jitter();
      turnarounds_.push_back(turnaround);
      play(onWire, endUs + turnaround);
    }
    for (const auto &[ms, bytes] : chunks)
      clock_.WakeAt(ms, [this, text = bytes] { line_.Arrive(text); });
  }
  qint64 Delivery(double byteEndUs) const {
    const qint64 endMs = static_cast<qint64>(std::ceil(byteEndUs / 1000.0));
    if (far_.latencyMs == 0) return endMs;
    return (endMs + far_.latencyMs - 1) / far_.latencyMs * far_.latencyMs;
  }
  int Jitter() { return far_.jitterUs > 0 ? std::uniform_int_distribution<int>(0, far_.jitterUs)(rng_) : 0; }
  static ByteBlock Exception(int code) {
    ByteBlock frame{0x01, 0x84, static_cast<uint8_t>(code)};
    const uint16_t crc = CRC16_Word(frame.data(), 3);
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    return frame;
  }

  ScriptedLine &line_;
  ManualClock &clock_;
  CheckedFarEnd far_;
  int requests_ = 0;
  std::vector<qint64> turnarounds_;
  std::mt19937 rng_{7};
};

struct CheckRun {
  std::vector<CheckExchange> exchanges;
  CheckSummary summary;
  std::vector<CheckEnd> ended;
  std::vector<qint64> truth; // the devices' turnarounds
  double characterUs = 0;
};

CheckRun RunCheck(const CheckedFarEnd &far, int count) {
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection(line, clock);
  CheckedWire wire(line, clock, far);
  connection.Open(QStringLiteral("tty"), {far.baudIndex, 0});
  LineCheck check(connection);
  CheckRun run;
  QObject::connect(&check, &LineCheck::Ended, [&run](CheckEnd how) { run.ended.push_back(how); });
  CheckRequest request;
  request.count = count;
  check.Start(request);
  clock.Advance(count * 2000LL);
  run.exchanges = check.Exchanges();
  run.summary = Summarize(run.exchanges, connection.Known());
  run.truth = wire.Turnarounds();
  run.characterUs = wire.CharacterUs();
  return run;
}

std::vector<CheckAdvice> AdviceOf(const CheckSummary &summary) {
  std::vector<CheckAdvice> codes;
  for (const CheckAdviceLine &line : summary.advice) codes.push_back(line.advice);
  return codes;
}

std::vector<qint64> SortedUs(std::vector<qint64> values) {
  std::sort(values.begin(), values.end());
  return values;
}

// The figures against the device's own turnarounds: never below them, and
// above them by no more than the adapter's delivery and the clock's ms.
void ExpectFiguresWithin(const CheckRun &run, double slackUs) {
  ASSERT_TRUE(run.summary.turnaround);
  const std::vector<qint64> truth = SortedUs(run.truth);
  const TurnaroundFigures &measured = *run.summary.turnaround;
  const std::pair<qint64, qint64> pairs[] = {{measured.minUs, truth.front()},
                                              {measured.medianUs, Percentile(truth, 50)},
                                              {measured.p95Us, Percentile(truth, 95)},
                                              {measured.maxUs, truth.back()}};
  for (const auto &[figure, real] : pairs) {
    EXPECT_GE(figure, real);
    EXPECT_LE(figure, real + slackUs);
  }
  int inBars = 0;
  for (const HistogramBar &bar : run.summary.histogram) inBars += bar.count;
  EXPECT_EQ(inBars, run.summary.Answered());
  EXPECT_LE(run.summary.histogram.size(), static_cast<size_t>(HistogramBars));
}

TEST(LineCheck, AJitteredDeviceIsMeasuredWithinOneCharacterWithoutBatching) {
  CheckedFarEnd far;
  far.turnaroundUs = 20000;
  far.jitterUs = 10000;
  const CheckRun run = RunCheck(far, 100);
  EXPECT_EQ(run.ended, std::vector<CheckEnd>{CheckEnd::Finished});
  EXPECT_EQ(run.summary.total, 100);
  EXPECT_EQ(run.summary.Answered(), 100);
  ExpectFiguresWithin(run, run.characterUs);
  // The slowest, 30 ms, and half again: a search is done with 50 ms.
  ASSERT_EQ(run.summary.advice.size(), 1u);
  EXPECT_EQ(run.summary.advice[0].advice, CheckAdvice::SearchNeedsLess);
  EXPECT_EQ(run.summary.advice[0].value, 50);
}

TEST(LineCheck, AJitteredDeviceBehindABatchingAdapterIsMeasuredWithinItsLatencyAndAMs) {
  CheckedFarEnd far;
  far.baudIndex = 2;
  far.latencyMs = 16;
  far.turnaroundUs = 2000;
  far.jitterUs = 30000;
  const CheckRun run = RunCheck(far, 100);
  EXPECT_EQ(run.summary.Answered(), 100);
  EXPECT_EQ(run.summary.latencyTimerMs, 16);
  EXPECT_EQ(run.summary.adapterDelayMs, 16);
  ExpectFiguresWithin(run, 17000);
  EXPECT_EQ(AdviceOf(run.summary), (std::vector<CheckAdvice>{CheckAdvice::SearchNeedsLess, CheckAdvice::LowerLatency}));
}

// Each way a line goes wrong is counted as what arrived and advised on.
struct CheckedLine {
  const char *name;
  CheckedFarEnd far;
  std::map<CheckKind, int> counts;
  int echoes, strayEchoes, changedEchoes;
  std::vector<CheckAdvice> advice;
};

void PrintTo(const CheckedLine &c, std::ostream *os) { *os << c.name; }

class CheckedLineCases : public testing::TestWithParam<CheckedLine> {};

TEST_P(CheckedLineCases, AreCountedAndAdvised) {
  const CheckedLine &c = GetParam();
  const CheckRun run = RunCheck(c.far, 30);
  EXPECT_EQ(run.summary.total, 30);
  EXPECT_EQ(run.summary.counts, c.counts);
  EXPECT_EQ(run.summary.echoes, c.echoes);
  EXPECT_EQ(run.summary.strayEchoes, c.strayEchoes);
  EXPECT_EQ(run.summary.changedEchoes, c.changedEchoes);
  EXPECT_EQ(AdviceOf(run.summary), c.advice);
}

CheckedFarEnd FarEndWith(std::function<void(CheckedFarEnd &)> change) {
  CheckedFarEnd far;
  change(far);
  return far;
}

const CheckKind AllOk = CheckKind::Answered;
const CheckAdvice Less = CheckAdvice::SearchNeedsLess;

INSTANTIATE_TEST_SUITE_P(
    CheckedLines, CheckedLineCases,
    testing::Values(
        CheckedLine{"PlainLine", {}, {{AllOk, 30}}, 0, 0, 0, {Less}},
        CheckedLine{"EchoingAdapter", FarEndWith([](CheckedFarEnd &f) { f.echo = true; }), {{AllOk, 30}}, 30, 0, 0, {Less}},
        CheckedLine{"StrayBytesBeforeTheEcho", FarEndWith([](CheckedFarEnd &f) {
                   f.echo = true;
                   f.stray = Bytes("00 FF");
                 }),
                 {{AllOk, 30}}, 30, 30, 0, {Less}},
        CheckedLine{"ChangedEchoes", FarEndWith([](CheckedFarEnd &f) {
                   f.echo = true;
                   f.changeAt = 3;
                 }),
                 {{AllOk, 30}}, 30, 0, 30, {CheckAdvice::Wiring, Less}},
        CheckedLine{"TwoDevicesAtOnce", FarEndWith([](CheckedFarEnd &f) { f.devices = 2; }), {{CheckKind::Garbled, 30}}, 0, 0, 0,
                 {CheckAdvice::Collisions}},
        CheckedLine{"OneTimeInThree", FarEndWith([](CheckedFarEnd &f) { f.answerEvery = 3; }),
                 {{AllOk, 10}, {CheckKind::NoReply, 20}}, 0, 0, 0, {CheckAdvice::NowAndThen, Less}},
        CheckedLine{"OnlyExceptions", FarEndWith([](CheckedFarEnd &f) { f.exception = 2; }), {{CheckKind::Exception, 30}}, 0, 0, 0,
                 {CheckAdvice::Refuses, Less}},
        // Replies failing their CRC behind an echo with stray bytes: in one
        // batch with the echo, or after the echo was handed over alone.
        CheckedLine{"CrcFailuresBehindStrayBytesAndTheEchoThroughUsb", FarEndWith([](CheckedFarEnd &f) {
                   f.echo = true;
                   f.stray = Bytes("FF 00 7F");
                   f.latencyMs = 16;
                   f.badCrc = true;
                 }),
                 {{CheckKind::Crc, 30}}, 30, 30, 0, {CheckAdvice::Wiring}},
        CheckedLine{"SlowCrcFailuresAfterStrayBytesAndAChangedEcho", FarEndWith([](CheckedFarEnd &f) {
                   f.echo = true;
                   f.stray = Bytes("01 00 7F"); // the ID among them
                   f.changeAt = 6;
                   f.turnaroundUs = 200000;
                   f.badCrc = true;
                 }),
                 {{CheckKind::Crc, 30}}, 30, 30, 30, {CheckAdvice::Wiring}},
        CheckedLine{"NoDevice", FarEndWith([](CheckedFarEnd &f) { f.devices = 0; }), {{CheckKind::NoReply, 30}}, 0, 0, 0,
                 {CheckAdvice::NoDevice}},
        CheckedLine{"NoDeviceBehindAnEchoingAdapter", FarEndWith([](CheckedFarEnd &f) {
                   f.devices = 0;
                   f.echo = true;
                 }),
                 {{CheckKind::EchoOnly, 30}}, 30, 0, 0, {CheckAdvice::NoDevice}}),
    [](const testing::TestParamInfo<CheckedLine> &info) { return std::string(info.param.name); });

// Stopping: after the exchange in flight, or at once leaving it out; every
// exchange ends on record either way.
TEST(LineCheck, StopsAfterTheExchangeInFlightOrAtOnce) {
  for (const bool atOnce : {false, true}) {
    ScriptedLine line;
    ManualClock clock;
    TrafficTap tap;
    LineConnection connection(line, clock);
    connection.SetTap(&tap);
    int ended = 0;
    tap.OnEnded([&ended](const ByteBlock &, const Verdict &) { ++ended; });
    CheckedWire wire(line, clock, FarEndWith([](CheckedFarEnd &f) { f.turnaroundUs = 50000; }));
    connection.Open(QStringLiteral("tty"), {0, 0});
    LineCheck check(connection);
    std::vector<CheckEnd> how;
    QObject::connect(&check, &LineCheck::Ended, [&how](CheckEnd end) { how.push_back(end); });
    CheckRequest request;
    check.Start(request);
    clock.Advance(400); // the third exchange is in flight
    ASSERT_EQ(check.Exchanges().size(), 2u);
    if (atOnce) check.StopNow();
    else check.Stop();
    clock.Advance(5000);
    EXPECT_EQ(how, std::vector<CheckEnd>{CheckEnd::Stopped});
    EXPECT_EQ(check.Exchanges().size(), atOnce ? 2u : 3u);
    EXPECT_EQ(line.Written().size(), 3u);
    EXPECT_EQ(ended, 3);
    EXPECT_FALSE(clock.Waiting());
  }
}

TEST(LineCheck, SpacesRequestsByTheInterval) {
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection(line, clock);
  CheckedWire wire(line, clock, {});
  connection.Open(QStringLiteral("tty"), {0, 0});
  LineCheck check(connection);
  CheckRequest request;
  request.count = 4;
  request.intervalMs = 500;
  check.Start(request);
  clock.Advance(10000);
  std::vector<qint64> at;
  for (const CheckExchange &e : check.Exchanges()) at.push_back(e.atMs);
  EXPECT_EQ(at, (std::vector<qint64>{0, 500, 1000, 1500}));
}

TEST(LineCheck, APortLostEndsIt) {
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection(line, clock);
  CheckedWire wire(line, clock, {});
  connection.Open(QStringLiteral("tty"), {0, 0});
  LineCheck check(connection);
  std::vector<CheckEnd> how;
  QObject::connect(&check, &LineCheck::Ended, [&how](CheckEnd end) { how.push_back(end); });
  check.Start({});
  clock.Advance(100);
  line.Lose();
  clock.Advance(1000);
  EXPECT_EQ(how, std::vector<CheckEnd>{CheckEnd::PortLost});
  EXPECT_FALSE(check.Running());
  EXPECT_FALSE(check.Exchanges().empty());
}

} // namespace
