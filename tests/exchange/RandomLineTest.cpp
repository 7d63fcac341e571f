// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random lines in the line's own time: one to four devices at
// distinct IDs, each at a setting of its own drawing, answering after a
// turnaround plus jitter within the slowest the search waits for, some
// joining the line late, now and then one whose every reply fails its CRC;
// an adapter that may echo (with stray bytes and changed bytes) and hand
// bytes over at a USB latency timer of 1..16 ms. For every draw: every device
// that was on the line when its ID and setting were probed is found there,
// as heard only garbled exactly when its replies fail, nothing is listed that
// is not on the line, a communication test is OK only where a device is (not
// at an ID without one, nor at a parity the device does not use), and every
// device's setting is confirmed (one whose replies fail: its test hears a
// CRC failure).
//
// A failing draw prints its seed. UART_RANDOM_LINE_SEED=n replays draw n
// alone, every frame on the line logged on standard error;
// UART_RANDOM_LINE_DRAWS=n runs draws 1..n (default 400).
#include "exchange/DeviceFinder.h"
#include "exchange/LineExchange.h"
#include "support/SimulatedLine.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

struct Draw {
  simdev::LineOptions line;
  int lastId = 0, maxTurnaroundMs = 0;
  std::string text; // how the draw reads, for its failure message
};

Draw DrawLine(unsigned seed) {
  std::mt19937 rng(seed);
  const auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  Draw draw;
  draw.line.seed = seed;
  draw.lastId = pick(4, 16);
  draw.maxTurnaroundMs = std::vector<int>{100, 250, DefaultMaxTurnaroundMs}[static_cast<size_t>(pick(0, 2))];
  std::set<int> ids;
  const int count = pick(1, 4);
  while (static_cast<int>(ids.size()) < count) ids.insert(pick(1, draw.lastId));
  std::ostringstream text;
  text << "last ID " << draw.lastId << ", max turnaround " << draw.maxTurnaroundMs << " ms;";
  for (const int id : ids) {
    simdev::StationOptions device;
    device.state = {id, pick(0, BaudCount - 1), pick(0, ParityCount - 1), pick(0, ModelCount - 1)};
    device.jitterMs = pick(0, 20);
    device.turnaroundMs = pick(0, draw.maxTurnaroundMs - device.jitterMs);
    device.joinMs = pick(0, 3) == 0 ? pick(1, 10000) : 0;
    draw.line.stations.push_back(device);
    text << " device " << id << " at " << device.state.baud << "/" << device.state.parity << " model "
         << device.state.model << ", " << device.turnaroundMs << "+" << device.jitterMs << " ms, joins at "
         << *device.joinMs << " ms;";
  }
  // Drawn apart, so that the draws before it stay as they were.
  std::mt19937 garbling(~seed);
  for (simdev::StationOptions &device : draw.line.stations)
    if (std::uniform_int_distribution<int>(0, 5)(garbling) == 0) {
      device.badCrcEvery = 1;
      text << " device " << device.state.id << "'s replies fail their CRC;";
    }
  simdev::AdapterOptions &adapter = draw.line.adapter;
  adapter.echo = pick(0, 1) == 1;
  if (adapter.echo) {
    for (int i = pick(0, 3); i > 0; --i) adapter.stray.push_back(static_cast<uint8_t>(pick(0, 255)));
    adapter.corruptEchoOneIn = static_cast<unsigned>(pick(0, 1) == 1 ? pick(2, 20) : 0);
  }
  adapter.usbMs = pick(0, 3) == 0 ? 0 : pick(1, 16);
  text << " echo " << adapter.echo << ", " << adapter.stray.size() << " stray, one echo in " << adapter.corruptEchoOneIn
       << " changed, USB " << adapter.usbMs << " ms";
  draw.text = text.str();
  return draw;
}

using Place = std::tuple<int, int, int>; // ID, baud index, parity index

Place PlaceOf(const simdev::DeviceState &s) { return {s.id, s.baud, s.parity}; }
LineSetting SettingOf(const simdev::DeviceState &s) { return {s.baud, s.parity}; }

// Finds, then tests and sets every device, on one line; failures are
// reported against the draw's seed.
void RunDraw(unsigned seed, bool log = false) {
  const Draw draw = DrawLine(seed);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (UART_RANDOM_LINE_SEED=" + std::to_string(seed) +
               " replays it): " + draw.text);
  ManualClock clock;
  SimulatedLine line(draw.line, clock, log);
  LineConnection connection(line, clock);
  const std::optional<int> latency = line.LatencyTimerMs();

  std::map<Place, VerdictKind> found; // how each answered
  bool ended = false;
  {
    DeviceFinder finder(connection);
    QObject::connect(&finder, &DeviceFinder::Found, [&](FoundDevice d, FindAnswer answer) {
      EXPECT_TRUE(found.insert({{d.id, d.baudIndex, d.parityIndex}, answer.how}).second)
          << "listed twice: ID " << d.id;
    });
    QObject::connect(&finder, &DeviceFinder::Ended, [&](FindEnd how) {
      EXPECT_EQ(how, FindEnd::Finished);
      ended = true;
    });
    FindRequest request;
    request.portField = QStringLiteral("tty");
    request.wholeSweep = true;
    request.lastId = draw.lastId;
    request.maxTurnaroundMs = draw.maxTurnaroundMs;
    request.deliveryMs = DeliveryAllowanceMs(latency);
    finder.Start(request);
    ASSERT_TRUE(RunUntil(clock, [&] { return ended; }, 60 * 60 * 1000));
  }

  std::set<Place> onTheLine;
  for (const simdev::StationOptions &device : draw.line.stations) {
    const Place place = PlaceOf(device.state);
    onTheLine.insert(place);
    // Probed at its ID and setting once it had joined: it is there to be found.
    const bool probed = std::any_of(line.Writes().begin(), line.Writes().end(), [&](const SimulatedLine::Written &w) {
      return w.atMs >= *device.joinMs && w.setting == SettingOf(device.state) &&
             w.frame == BuildProbeFrame(static_cast<uint8_t>(device.state.id));
    });
    if (probed) {
      EXPECT_EQ(found.count(place), 1u) << "device " << device.state.id << " not found";
    }
    // A device is heard only garbled exactly when its replies fail.
    if (found.count(place) == 1) {
      EXPECT_EQ(found.at(place) == VerdictKind::FindGarbled, device.badCrcEvery == 1)
          << "device " << device.state.id << " listed as " << static_cast<int>(found.at(place));
    }
  }
  for (const auto &[place, how] : found)
    EXPECT_EQ(onTheLine.count(place), 1u) << "listed, not on the line: ID " << std::get<0>(place)
                                          << (how == VerdictKind::FindGarbled ? ", heard only garbled" : "");

  // Every device has joined by now: tests and settings as the console program sends them.
  clock.Advance(10000);
  LineExchange exchange(connection);
  const auto exchangeAt = [&](const LineSetting &setting, const ByteBlock &frame, int id) {
    connection.Open(QStringLiteral("tty"), setting);
    std::optional<Verdict> verdict;
    exchange.Begin(frame, DeviceId(id), LineExchange::ReplyWaitMs, [&](const Verdict &v) { verdict = v; });
    EXPECT_TRUE(RunUntil(clock, [&] { return verdict.has_value(); }, 10000));
    clock.Advance(draw.maxTurnaroundMs + 100); // the line quiet again
    connection.Close();
    return verdict.value_or(Verdict{});
  };
  const int unused = draw.lastId + 1;
  int newId = unused;
  for (const simdev::StationOptions &device : draw.line.stations) {
    const LineSetting setting = SettingOf(device.state);
    const int id = device.state.id;
    EXPECT_NE(exchangeAt(setting, BuildRequestFrame(DeviceId(unused)), unused).kind, VerdictKind::TestOk)
        << "OK at ID " << unused << ", where no device is";
    const LineSetting otherParity{setting.baudIndex, (setting.parityIndex + 1) % ParityCount};
    EXPECT_NE(exchangeAt(otherParity, BuildRequestFrame(DeviceId(id)), id).kind, VerdictKind::TestOk)
        << "OK from device " << id << " at a parity it does not use";
    if (device.badCrcEvery == 1) {
      const Verdict failed = exchangeAt(setting, BuildRequestFrame(DeviceId(id)), id);
      EXPECT_EQ(failed.kind, VerdictKind::CrcFailure) << "device " << id << ": " << static_cast<int>(failed.kind);
      continue;
    }
    EXPECT_EQ(exchangeAt(setting, BuildRequestFrame(DeviceId(id)), id).kind, VerdictKind::TestOk) << "device " << id;
    // It moves to a free ID at its setting, confirms that and answers there.
    ++newId;
    const ByteBlock set =
        BuildSetFrame(*ModelAt(device.state.model), DeviceId(id), DeviceId(newId), setting.baudIndex, setting.parityIndex);
    EXPECT_EQ(exchangeAt(setting, set, id).kind, VerdictKind::SettingConfirmed) << "device " << id << "'s setting";
    EXPECT_EQ(exchangeAt(setting, BuildRequestFrame(DeviceId(newId)), newId).kind, VerdictKind::TestOk)
        << "device " << id << " at its new ID " << newId;
  }
}

unsigned EnvNumber(const char *name, unsigned otherwise) {
  const char *text = std::getenv(name);
  return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : otherwise;
}


TEST(RandomLine, EveryDeviceFoundWhereItIsNothingElseAndEveryExchangeJudgedRight) {
  if (const unsigned seed = EnvNumber("UART_RANDOM_LINE_SEED", 0)) {
    RunDraw(seed, true);
    return;
  }
  const unsigned draws = EnvNumber("UART_RANDOM_LINE_DRAWS", 400);
  for (unsigned seed = 1; seed <= draws && !HasFailure(); ++seed)
    RunDraw(seed);
}

} // namespace
