// The course of a search on a simulated half-duplex line, where parity can be
// seen: devices answer after their turnaround; a probe sent while a reply is
// still to come garbles both; bytes still on their way when the line setting
// changes arrive at the next one, as a USB adapter delivers them.
#include "exchange/FindSweep.h"
#include "exchange/ProbeTiming.h"
#include "support/SearchSize.h"
#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

struct BusDevice {
  int id;
  LineSetting line;
  int replyMs = 5; // from the probe going out to the whole reply in
};

struct Arrival {
  int id;
  bool garbled;
  long long onLineFrom = 0; // a device's reply occupies the line from here to its arrival
};

struct Course {
  std::vector<FindStep> steps;
  std::vector<FoundDevice> found;
  long long endMs = 0;
};

Course Drive(FindSweep &sweep, const std::vector<BusDevice> &devices, std::multimap<long long, int> noise = {}) {
  Course run;
  long long now = 0;
  std::multimap<long long, Arrival> arrivals;
  for (const auto &[at, id] : noise) // ID 0: garbled bytes
    arrivals.emplace(at, Arrival{id, id == 0, std::numeric_limits<long long>::max()}); // never talked over
  for (;;) {
    const FindStep step = sweep.Next(now);
    run.steps.push_back(step);
    if (step.kind == FindStep::Kind::End)
      break;
    if (step.kind == FindStep::Kind::Probe) {
      // A probe on the line while a reply is on it: both are lost.
      const long long probeEnd = now + (WireMicroseconds(ProbeRequestBytes, step.line) + 999) / 1000;
      bool talkOver = false;
      for (auto &[at, arrival] : arrivals)
        if (now < at && probeEnd > arrival.onLineFrom) {
          arrival.garbled = true;
          talkOver = true;
        }
      const long long replyWire = (WireMicroseconds(ProbeReplyBytes, step.line) + 999) / 1000;
      for (const BusDevice &d : devices)
        if (!talkOver && d.id == step.id && d.line == step.line)
          arrivals.emplace(now + d.replyMs, Arrival{d.id, false, now + d.replyMs - replyWire});
    }
    long long end = now + step.waitMs;
    while (!arrivals.empty() && arrivals.begin()->first <= end) {
      const auto [at, arrival] = *arrivals.begin();
      arrivals.erase(arrivals.begin());
      if (arrival.garbled) {
        sweep.Heard(at);
        continue;
      }
      const FindSweep::Outcome outcome = sweep.Reply(arrival.id, at);
      if (outcome.found)
        run.found.push_back(*outcome.found);
      if (outcome.stepAnswered) {
        end = std::max(at, now);
        break;
      }
    }
    now = end;
  }
  run.endMs = now;
  return run;
}

FindSweep Sweep(std::optional<int> fieldId, LineSetting fields, bool whole = false, int lastId = HighestId,
                int maxTurnaroundMs = DefaultMaxTurnaroundMs) {
  return FindSweep(SweepPlan(LineOrder(fields.baudIndex, fields.parityIndex), IdOrder(fieldId, lastId)), whole,
                   maxTurnaroundMs);
}

// The search's goals, set for the nine settings of three rates and three
// parities: an empty line searched within 30 s, a factory-set device found
// within 12 s. A longer table is given as long again per setting.
constexpr long long PerNineSettings(long long ms) { return ms * LineSettingCount / 9; }

FoundDevice At(const BusDevice &d) { return {d.id, d.line.baudIndex, d.line.parityIndex}; }

struct PlacedCase {
  const char *name;
  BusDevice device;
};

void PrintTo(const PlacedCase &c, std::ostream *os) { *os << c.name; }

class DeviceAtAnySetting : public testing::TestWithParam<PlacedCase> {};

// Fields: ID 12 at 9600/NONE; IDs up to 40.
TEST_P(DeviceAtAnySetting, FoundOnlyAtItsOwnIdBaudAndParity) {
  const BusDevice &device = GetParam().device;
  FindSweep sweep = Sweep(12, {0, 0}, true, 40);
  const Course run = Drive(sweep, {device});
  EXPECT_EQ(run.found, std::vector<FoundDevice>{At(device)});
  EXPECT_EQ(run.steps.back().kind, FindStep::Kind::End);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceAtAnySetting,
    testing::Values(PlacedCase{"FieldsIdAtFieldsSettingAnsweringAtOnce", {12, {0, 0}, 2}},
                    PlacedCase{"FactoryIdAt9600EvenAfter300Ms", {1, {0, 1}, 300}},
                    PlacedCase{"FactoryIdAt38400OddAfter500Ms", {1, {2, 2}, 500}},
                    PlacedCase{"Id5At9600After20Ms", {5, {0, 0}, 20}},
                    PlacedCase{"Id5At9600After40MsTalkedOver", {5, {0, 0}, 40}},
                    PlacedCase{"Id9At9600After300Ms", {9, {0, 0}, 300}},
                    PlacedCase{"Id40At19200EvenAfter120Ms", {40, {1, 1}, 120}},
                    PlacedCase{"Id2At38400After135Ms", {2, {2, 0}, 135}},
                    PlacedCase{"Id7At19200OddAfter500Ms", {7, {1, 2}, 500}}),
    [](const auto &info) { return std::string(info.param.name); });

// Several devices on one line: each is listed once, at its own setting.
TEST(FindSweep, EveryDeviceOfALineOnceAtItsSetting) {
  const std::vector<BusDevice> devices{{5, {0, 0}, 20}, {20, {0, 0}, 40}, {9, {0, 0}, 300}, {1, {2, 1}, 3}};
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, true, 30);
  const Course run = Drive(sweep, devices);
  std::vector<FoundDevice> expected;
  for (const BusDevice &d : devices)
    expected.push_back(At(d));
  std::vector<FoundDevice> found = run.found;
  const auto order = [](const FoundDevice &a, const FoundDevice &b) { return a.id < b.id; };
  std::sort(found.begin(), found.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(found, expected);
}

// A device slower than the search waits for answers at the next setting:
// it is never listed there.
TEST(FindSweep, SlowReplyArrivingAfterALineChangeIsNoFindThere) {
  for (const BusDevice device : {BusDevice{1, {2, 0}, 135}, BusDevice{1, {0, 0}, 150}, BusDevice{3, {1, 1}, 400}}) {
    FindSweep sweep = Sweep(std::nullopt, {0, 0}, true, 8, 100);
    const Course run = Drive(sweep, {device});
    for (const FoundDevice &found : run.found)
      EXPECT_EQ(found, At(device)) << "device " << device.id;
  }
}

TEST(FindSweep, ReplyOutOfNowhereIsRecheckedAndNoFind) {
  FindSweep sweep = Sweep(12, {0, 0}, false, 20);
  // 77 was never probed; 12 was (its replies come while other probes are in
  // flight), but no device answers it again.
  const Course run = Drive(sweep, {}, {{5, 77}, {100, 12}, {1300, 12}});
  EXPECT_TRUE(run.found.empty());
  std::vector<int> rechecked;
  for (const FindStep &step : run.steps)
    if (step.confirming)
      rechecked.push_back(step.id);
  EXPECT_EQ(rechecked, (std::vector<int>{77, 12})); // each once
  EXPECT_EQ(sweep.Done(), sweep.Total());
}

// Suspects go out latest first, as many together as the line carries
// before the first one's reply could come; each is waited for as long as
// its reply needs, once for the group, not once each.
TEST(FindSweep, BytesHeardAreRecheckedLatestProbeFirstEachAsLongAsItsReplyNeeds) {
  // Quick probes at 9600/NONE after the first pass; garbled bytes then.
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 247);
  long long now = 0;
  std::vector<std::pair<int, long long>> sent;
  FindStep step = sweep.Next(now);
  while (!(step.kind == FindStep::Kind::Probe && step.id > 1)) { // the first pass
    now += step.waitMs;
    step = sweep.Next(now);
  }
  while (sent.size() < 100) { // a hundred quick probes, all at 9600/NONE
    ASSERT_EQ(step.line, (LineSetting{0, 0}));
    if (step.kind == FindStep::Kind::Probe)
      sent.emplace_back(step.id, now);
    now += step.waitMs;
    step = sweep.Next(now);
  }
  const int nextInPlan = step.id + 1; // the step in hand is out already
  const long long heardAt = sent.back().second;
  sweep.Heard(heardAt);
  const LineSetting line{0, 0};
  const int reach = ThoroughWaitMs(line, DefaultMaxTurnaroundMs, DefaultDeliveryMs);
  std::vector<std::pair<int, int>> expected; // ID and wait, the latest probe first
  std::vector<int> talkedOver;               // sent while the bytes may have been on the line
  for (auto s = sent.rbegin(); s != sent.rend() && heardAt - s->second <= reach; ++s) {
    const long long ago = heardAt - s->second;
    expected.emplace_back(s->first, static_cast<int>(std::min<long long>(
                                        reach + DefaultDeliveryMs, ago + ReplyWireMs(line) + DefaultDeliveryMs + 10 + ago / 8)));
    if (ago <= DefaultDeliveryMs + ReplyWireMs(line) + QuickWaitMs(line))
      talkedOver.insert(talkedOver.begin(), s->first);
  }
  ASSERT_GT(expected.size(), 30u);
  ASSERT_GE(talkedOver.size(), 2u);
  std::vector<std::pair<int, int>> rechecked;
  for (step = sweep.Next(now); step.confirming || step.kind == FindStep::Kind::Listen; step = sweep.Next(now)) {
    if (step.confirming)
      rechecked.emplace_back(step.id, step.waitMs);
    now += step.waitMs;
  }
  std::vector<int> ids, expectedIds;
  for (const auto &[id, wait] : rechecked)
    ids.push_back(id);
  long long oneByOne = 0, together = 0;
  for (const auto &[id, wait] : expected) {
    expectedIds.push_back(id);
    oneByOne += wait;
  }
  EXPECT_EQ(ids, expectedIds);
  ASSERT_EQ(rechecked.size(), expected.size());
  // From each one's probe to the end of its group's wait (the first wait
  // longer than a quick probe's), at least the wait its reply needs.
  for (size_t p = 0; p < rechecked.size(); ++p) {
    long long covered = 0;
    for (size_t q = p; q < rechecked.size(); ++q) {
      covered += rechecked[q].second;
      if (rechecked[q].second > QuickWaitMs(line))
        break;
    }
    EXPECT_GE(covered, expected[p].second) << "ID " << rechecked[p].first;
    together += rechecked[p].second;
  }
  EXPECT_LT(3 * together, oneByOne);
  // Then the probes nobody heard go out again, quickly, and the plan goes on.
  std::vector<int> again;
  for (; again.size() < talkedOver.size(); step = sweep.Next(now)) {
    EXPECT_EQ(step.waitMs, QuickWaitMs(line));
    again.push_back(step.id);
    now += step.waitMs;
  }
  EXPECT_EQ(again, talkedOver);
  EXPECT_EQ(step.id, nextInPlan);
}

// A device answering later than the next probes is talked over; its
// garbled reply is explained by rechecks down to its ID's group, the latest
// first, and no further once its reply names it.
TEST(FindSweep, BytesExplainedByARecheckLeaveTheOlderIds) {
  const BusDevice device{40, {0, 0}, 100};
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 60);
  const Course run = Drive(sweep, {device});
  EXPECT_EQ(run.found, std::vector<FoundDevice>{At(device)});
  std::vector<int> rechecked;
  for (const FindStep &step : run.steps)
    if (step.confirming)
      rechecked.push_back(step.id);
  ASSERT_FALSE(rechecked.empty());
  EXPECT_EQ(rechecked.back(), device.id); // its confirmation ends the search
  const std::vector<int> before(rechecked.begin(), rechecked.end() - 1);
  EXPECT_TRUE(std::is_sorted(before.rbegin(), before.rend())) << "the latest probe first";
  ASSERT_FALSE(before.empty());
  EXPECT_GE(before.back(), device.id - 2) << "rechecks went on far below the device's ID";
  for (const int id : rechecked)
    EXPECT_LE(id, 60);
}

// A frame of ID 5's reply shape whose CRC fails names ID 5; the device is
// listed, heard only garbled, when the recheck of ID 5 alone hears one again,
// not on the first one nor on one heard while other probes are out.
TEST(FindSweep, AFailingFrameListsItsIdOnlyWhenItsRecheckAloneHearsOneAgain) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 40);
  long long now = 0;
  FindStep step = sweep.Next(now);
  while (!(step.kind == FindStep::Kind::Probe && step.id == 6 && !step.confirming)) { // past ID 5's quick probe
    now += step.waitMs;
    step = sweep.Next(now);
  }
  // ID 5's head, no whole frame: its recheck, alone.
  const auto heard = [&](std::vector<int> failing) {
    const FindSweep::Outcome outcome = sweep.Heard(now + 1, {5}, failing);
    EXPECT_FALSE(outcome.found && !outcome.stepAnswered);
    return outcome;
  };
  EXPECT_FALSE(heard({}).found);
  const auto recheckOfFive = [&] {
    do {
      now += step.waitMs;
      step = sweep.Next(now);
    } while (!(step.confirming && step.id == 5) && step.kind != FindStep::Kind::End);
    return step.kind == FindStep::Kind::Probe;
  };
  ASSERT_TRUE(recheckOfFive());
  // The first failing frame, during it: no find, but ID 5 goes alone once more.
  EXPECT_FALSE(heard({5}).found);
  ASSERT_TRUE(recheckOfFive());
  // Another ID's failing frame is none of ID 5's.
  EXPECT_FALSE(heard({7}).found);
  const FindSweep::Outcome outcome = heard({7, 5});
  ASSERT_TRUE(outcome.found);
  EXPECT_EQ(*outcome.found, (FoundDevice{5, 0, 0}));
  EXPECT_TRUE(outcome.stepAnswered);
  EXPECT_EQ(sweep.Found(), (std::vector<FoundDevice>{{5, 0, 0}}));
}

// Heard while quick probes follow each other (one sent again included),
// failing frames name the ID in flight again and again, and list nothing.
TEST(FindSweep, FailingFramesAmongQuickProbesListNothing) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, true, 40);
  long long now = 0;
  int heard = 0;
  for (FindStep step = sweep.Next(now); step.kind != FindStep::Kind::End; step = sweep.Next(now)) {
    if (step.kind == FindStep::Kind::Probe && !step.confirming && step.waitMs == QuickWaitMs(step.line)) {
      EXPECT_FALSE(sweep.Heard(now + 1, {step.id}, {step.id}).found) << "ID " << step.id;
      ++heard;
    }
    now += step.waitMs;
  }
  EXPECT_GT(heard, 40);
  EXPECT_TRUE(sweep.Found().empty());
}

TEST(FindSweep, BytesSoonAfterALineChangeSendTheSearchBackToTheSettingBefore) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 3);
  long long now = 0;
  FindStep step = sweep.Next(now);
  const LineSetting first = step.line;
  int lastIdThere = step.id;
  do { // to the first step at the second setting
    now += step.waitMs;
    step = sweep.Next(now);
  } while (!step.newBlock);
  sweep.Heard(now); // within the reach of the first setting's last probe
  std::vector<std::pair<int, bool>> backThere; // IDs rechecked at the first setting
  int steps = 0;
  for (now += step.waitMs; (step = sweep.Next(now)).kind != FindStep::Kind::End; now += step.waitMs) {
    ASSERT_LT(++steps, 1000) << "the search must end";
    if (step.line == first && step.confirming)
      backThere.emplace_back(step.id, step.confirming);
  }
  EXPECT_EQ(backThere, (std::vector<std::pair<int, bool>>{{lastIdThere, true}}));
}

// Bytes still held when the line left a setting came while its last
// probes were on the line: nobody heard those, so the setting is visited
// again and they go out again there, quickly.
TEST(FindSweep, ProbesTalkedOverAsTheLineLeftASettingGoOutAgainThere) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 20);
  const LineSetting left{0, 0};
  long long now = 0;
  std::vector<std::pair<int, long long>> sent; // the quick probes at the setting left
  FindStep step = sweep.Next(now);
  for (; !(step.newBlock && !sent.empty()); step = sweep.Next(now)) {
    if (step.kind == FindStep::Kind::Probe && step.line == left && step.id > 1)
      sent.emplace_back(step.id, now);
    now += step.waitMs;
  }
  ASSERT_GT(sent.size(), 10u);
  const long long heardAt = sent[sent.size() - 3].second + 2; // the bytes came then, held until the change
  sweep.Heard(heardAt, {}, {}, true);
  std::vector<int> talkedOver;
  for (const auto &[id, at] : sent)
    if (at >= heardAt - DefaultDeliveryMs - ReplyWireMs(left) - QuickWaitMs(left))
      talkedOver.push_back(id);
  std::vector<int> again; // sent at the setting left, not as rechecks
  int steps = 0;
  for (now += step.waitMs; (step = sweep.Next(now)).kind != FindStep::Kind::End; now += step.waitMs) {
    ASSERT_LT(++steps, 1000) << "the search must end";
    if (step.kind == FindStep::Kind::Probe && step.line == left && !step.confirming) {
      EXPECT_EQ(step.waitMs, QuickWaitMs(left));
      again.push_back(step.id);
    }
  }
  EXPECT_EQ(again, talkedOver);
}

// Drives a sweep through the first pass and `count` quick probes after it;
// the step after them, at *now.
FindStep AfterQuickProbes(FindSweep &sweep, int count, long long *now) {
  FindStep step = sweep.Next(*now);
  for (int quick = 0; quick < count; step = sweep.Next(*now)) {
    quick += step.kind == FindStep::Kind::Probe && step.id > 1;
    *now += step.waitMs;
  }
  return step;
}

// From an ID's next recheck among `after` to the end of its group's wait:
// how long its reply could come in; -1 when it is not rechecked again.
long long WaitedAfterNextRecheck(const std::vector<FindStep> &after, int id, const LineSetting &line) {
  const auto again = std::find_if(after.begin(), after.end(), [&](const FindStep &s) { return s.confirming && s.id == id; });
  if (again == after.end())
    return -1;
  long long covered = 0;
  for (auto s = again; s != after.end(); ++s) {
    covered += s->waitMs;
    if (s->waitMs > QuickWaitMs(line))
      break;
  }
  return covered;
}

// A recheck explains only bytes that came within its wait after its
// probe: bytes later than that (a device slower than the bytes it was
// rechecked for) have it rechecked again, waiting as long as they need.
TEST(FindSweep, BytesLaterAfterARecheckThanItWaitedHaveItRecheckedAgain) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 247);
  const LineSetting line{0, 0};
  long long now = 0;
  FindStep step = AfterQuickProbes(sweep, 60, &now);
  sweep.Heard(now - 1); // the latest probes' suspects wait briefly, the older ones in groups
  // The first group's first recheck, and from its probe to the end of the
  // group's wait.
  while (!(step.confirming && step.waitMs == QuickWaitMs(line))) {
    now += step.waitMs;
    step = sweep.Next(now);
  }
  const int id = step.id;
  const long long rechecked = now;
  while (step.waitMs <= QuickWaitMs(line)) {
    now += step.waitMs;
    step = sweep.Next(now);
  }
  const long long waited = now + step.waitMs - rechecked;
  const int reach = ThoroughWaitMs(line, DefaultMaxTurnaroundMs, DefaultDeliveryMs);
  ASSERT_LT(waited + 100, reach);
  // Bytes 100 ms after the group's wait, while the rechecks go on.
  const long long late = rechecked + waited + 100;
  for (now += step.waitMs; now < late; now += step.waitMs)
    step = sweep.Next(now);
  sweep.Heard(now);
  const long long ago = now - rechecked;
  std::vector<FindStep> after;
  int steps = 0;
  for (step = sweep.Next(now); step.kind != FindStep::Kind::End && step.line == line; step = sweep.Next(now)) {
    ASSERT_LT(++steps, 1000);
    after.push_back(step);
    now += step.waitMs;
  }
  // Rechecked again, as long as the late bytes need.
  EXPECT_GE(WaitedAfterNextRecheck(after, id, line), ago) << "ID " << id;
}

// A device found by a group's last recheck cuts the group's wait short:
// the others have waited only until then, and bytes that came later after
// their probes have them rechecked again.
TEST(FindSweep, AFindCuttingAGroupShortLeavesItsOthersWaitedOnlyUntilThen) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, true, 247);
  const LineSetting line{0, 0};
  long long now = 0;
  FindStep step = AfterQuickProbes(sweep, 60, &now);
  sweep.Heard(now - 1);
  while (!(step.confirming && step.waitMs == QuickWaitMs(line))) { // the first group
    now += step.waitMs;
    step = sweep.Next(now);
  }
  int other = 0; // the one before the last
  long long rechecked = 0;
  while (step.waitMs <= QuickWaitMs(line)) {
    other = step.id;
    rechecked = now;
    now += step.waitMs;
    step = sweep.Next(now);
  }
  ASSERT_GT(step.waitMs, 80);
  // The last one's device answers at once, whole.
  const FindSweep::Outcome outcome = sweep.Reply(step.id, now + 5);
  ASSERT_TRUE(outcome.found && outcome.stepAnswered);
  now += 5;
  step = sweep.Next(now);
  // Bytes a little later, after those probes were on the line.
  const long long heardAt = now + 60;
  while (now + step.waitMs < heardAt) {
    now += step.waitMs;
    step = sweep.Next(now);
  }
  sweep.Heard(heardAt);
  const long long ago = heardAt - rechecked;
  std::vector<FindStep> after;
  for (int steps = 0; step.kind != FindStep::Kind::End && step.line == line && steps < 1000; ++steps) {
    after.push_back(step);
    now += step.waitMs;
    step = sweep.Next(now);
  }
  EXPECT_GE(WaitedAfterNextRecheck(after, other, line), ago) << "ID " << other;
}

// A whole reply naming an ID not in flight has it rechecked alone. Bytes
// heard as that recheck went out talked it over; bytes heard while it waits
// may be its reply talked over by another's: either way it proves nothing,
// and the ID's next reply has it rechecked again.
TEST(FindSweep, ARecheckThatHeardBytesLeavesItsIdToBeRecheckedAgain) {
  for (const int heardAfterMs : {1, 60}) {
    SCOPED_TRACE(heardAfterMs);
    FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 40);
    long long now = 0;
    FindStep step = sweep.Next(now);
    const auto to = [&](const auto &until) {
      int steps = 0;
      do {
        now += step.waitMs;
        step = sweep.Next(now);
      } while (!until(step) && step.kind != FindStep::Kind::End && ++steps < 1000);
      return until(step);
    };
    ASSERT_TRUE(to([](const FindStep &s) { return s.kind == FindStep::Kind::Probe && s.id == 8 && !s.confirming; }));
    sweep.Reply(5, now + 1); // ID 5's probe is out a few quick probes ago
    const auto recheckOfFive = [](const FindStep &s) { return s.confirming && s.id == 5; };
    ASSERT_TRUE(to(recheckOfFive));
    ASSERT_GT(step.waitMs, heardAfterMs);
    sweep.Heard(now + heardAfterMs);
    // A later reply, while another ID's probe is out.
    ASSERT_TRUE(to([](const FindStep &s) { return s.kind == FindStep::Kind::Probe && s.id != 5; }));
    sweep.Reply(5, now + 1);
    EXPECT_TRUE(to(recheckOfFive));
  }
}

TEST(FindSweep, NothingAnsweringTakesTheEstimatedTime) {
  FindSweep sweep = Sweep(12, {0, 0});
  EXPECT_EQ(sweep.Total(), SearchProbes());
  const long long estimate = sweep.MsLeft();
  long long now = 0, before = estimate;
  for (FindStep step = sweep.Next(now); step.kind != FindStep::Kind::End; step = sweep.Next(now)) {
    ASSERT_EQ(sweep.MsLeft() + step.waitMs, before);
    now += step.waitMs;
    before = sweep.MsLeft();
  }
  EXPECT_EQ(now, estimate);
  EXPECT_EQ(sweep.Done(), SearchProbes());
  EXPECT_EQ(sweep.MsLeft(), 0);
  EXPECT_LE(estimate, PerNineSettings(30000));
}

TEST(FindSweep, FactoryIdIsFoundWithinTheGoalAtAnySetting) {
  for (int baud = 0; baud < BaudCount; ++baud)
    for (int parity = 0; parity < ParityCount; ++parity) {
      FindSweep sweep = Sweep(12, {0, 0});
      const Course run = Drive(sweep, {{1, {baud, parity}, 300}});
      ASSERT_EQ(run.found.size(), 1u);
      EXPECT_LE(run.endMs, PerNineSettings(12000)) << baud << "/" << parity;
    }
}

TEST(FindSweep, WholeSweepChosenWhileRunningGoesOnAfterTheFirstFind) {
  FindSweep sweep = Sweep(1, {0, 0}, false, 4);
  sweep.SetWholeSweep(true);
  const Course run = Drive(sweep, {{1, {0, 0}}, {1, {0, 1}}});
  EXPECT_EQ(run.found, (std::vector<FoundDevice>{{1, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(sweep.Done(), SearchProbes(4));
}

TEST(FindSweep, RepliesAfterTheEndChangeNothing) {
  FindSweep sweep = Sweep(1, {0, 0}, false, 4);
  const Course run = Drive(sweep, {{1, {0, 0}}});
  ASSERT_EQ(run.found.size(), 1u);
  EXPECT_FALSE(sweep.Reply(1, run.endMs + 10000).found);
  EXPECT_EQ(sweep.Next(run.endMs).kind, FindStep::Kind::End);
  EXPECT_EQ(sweep.MsLeft(), 0);
}

} // namespace

namespace {

// The adapter heard a reply at the setting left and hands it over after the
// change to another baud rate, whole, while the same ID is probed there: no
// find at the new setting; the device is looked for where it answered.
TEST(FindSweepAcrossAChange, AReplyHandedOverLateIsNoFindAtTheNextRate) {
  constexpr int Delivery = 28;
  const LineSetting left{1, 2}, next{2, 0};
  FindSweep sweep({{left, {2}}, {next, {2, 3}}}, true, 100, Delivery);
  const FindStep first = sweep.Next(0);
  ASSERT_EQ(first.kind, FindStep::Kind::Probe);
  const FindStep changed = sweep.Next(first.waitMs);
  ASSERT_TRUE(changed.newBlock);
  ASSERT_EQ(changed.line, next);
  ASSERT_EQ(changed.id, 2);
  EXPECT_FALSE(sweep.Reply(2, first.waitMs + Delivery / 2).found);
  // What follows: ID 2 rechecked at the setting left, where it answers.
  long long now = first.waitMs + Delivery / 2;
  bool foundWhereItAnswered = false;
  for (FindStep step = sweep.Next(now); step.kind != FindStep::Kind::End; step = sweep.Next(now)) {
    if (step.kind == FindStep::Kind::Probe && step.id == 2 && step.line == left) {
      const FindSweep::Outcome outcome = sweep.Reply(2, now + 5);
      foundWhereItAnswered = foundWhereItAnswered || (outcome.found && outcome.found->baudIndex == left.baudIndex &&
                                                      outcome.found->parityIndex == left.parityIndex);
    }
    now += step.waitMs;
  }
  EXPECT_TRUE(foundWhereItAnswered);
  for (const FoundDevice &found : sweep.Found())
    EXPECT_FALSE(found.baudIndex == next.baudIndex) << "listed at the rate it was only handed over at";
}

} // namespace
