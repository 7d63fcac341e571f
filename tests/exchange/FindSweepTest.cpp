// The course of a search against a simulated bus, where parity can be seen:
// each step lasts its wait unless a reply answers it first.
#include "exchange/FindSweep.h"
#include <gtest/gtest.h>

#include <map>

namespace {

struct BusDevice {
  int id;
  LineSetting line;
  int replyMs = 5; // from the probe going out to the whole reply in
};

struct Noise {
  long long atMs;
  int id; // a whole reply with this ID out of nowhere
};

struct Course {
  std::vector<FindStep> steps;
  std::vector<FoundDevice> found;
  std::vector<int> doneAtFind;
  long long endMs = 0;
};

Course Drive(FindSweep &sweep, const std::vector<BusDevice> &devices, std::vector<Noise> noise = {}) {
  Course run;
  long long now = 0;
  std::multimap<long long, int> arrivals; // time -> ID
  for (const Noise &n : noise)
    arrivals.emplace(n.atMs, n.id);
  for (;;) {
    const FindStep step = sweep.Next();
    run.steps.push_back(step);
    if (step.kind == FindStep::Kind::End)
      break;
    if (step.newBlock) // the port is opened afresh: what was under way is gone
      for (auto it = arrivals.begin(); it != arrivals.end();)
        it = it->first < now ? arrivals.erase(it) : std::next(it);
    if (step.kind == FindStep::Kind::Probe)
      for (const BusDevice &d : devices)
        if (d.id == step.id && d.line == step.line)
          arrivals.emplace(now + d.replyMs, d.id);
    long long end = now + step.waitMs;
    while (!arrivals.empty() && arrivals.begin()->first <= end) {
      const auto [at, id] = *arrivals.begin();
      arrivals.erase(arrivals.begin());
      const FindSweep::Outcome outcome = sweep.Reply(id);
      if (outcome.found) {
        run.found.push_back(*outcome.found);
        run.doneAtFind.push_back(sweep.Done());
      }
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

FindSweep Sweep(std::optional<int> fieldId, LineSetting fields, bool whole = false, int lastId = HighestId) {
  return FindSweep(SweepPlan(LineOrder(fields.baudIndex, fields.parityIndex), IdOrder(fieldId, lastId)), whole);
}

struct PlacedCase {
  const char *name;
  BusDevice device;
  int doneAtFind; // probes of the plan sent when it is found
};

class DeviceAtAnySetting : public testing::TestWithParam<PlacedCase> {};

// Fields: ID 12 at 9600/NONE.
TEST_P(DeviceAtAnySetting, FoundWithItsOwnIdBaudAndParity) {
  const PlacedCase &c = GetParam();
  FindSweep sweep = Sweep(12, {0, 0});
  const Course run = Drive(sweep, {c.device});
  ASSERT_EQ(run.found.size(), 1u);
  EXPECT_EQ(run.found[0], (FoundDevice{c.device.id, c.device.line.baudIndex, c.device.line.parityIndex}));
  EXPECT_EQ(run.doneAtFind[0], c.doneAtFind);
  EXPECT_EQ(run.steps.back().kind, FindStep::Kind::End); // the first find ends it
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceAtAnySetting,
    testing::Values(PlacedCase{"FieldsIdAtFieldsSetting", {12, {0, 0}}, 1},
                    PlacedCase{"FactoryIdAtFieldsSetting", {1, {0, 0}}, 2},
                    PlacedCase{"FactoryIdAt9600Even", {1, {0, 1}}, 4},
                    PlacedCase{"FactoryIdAt9600Odd", {1, {0, 2}}, 6},
                    PlacedCase{"FactoryIdAt38400Odd", {1, {2, 2}}, 18},
                    PlacedCase{"Id5At9600Even", {5, {0, 1}}, 18 + 245 + 4},
                    PlacedCase{"Id2At19200Even", {2, {1, 1}}, 18 + 4 * 245 + 1},
                    PlacedCase{"Id247AtTheLastSetting", {247, {2, 2}}, 2223}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FindSweep, NothingAnsweringTakesTheEstimatedTimeWellWithinAMinute) {
  FindSweep sweep = Sweep(12, {0, 0});
  EXPECT_EQ(sweep.Total(), 2223);
  // 247 probes at each setting: 26 + 2 x 28 (9600), 18 + 2 x 19 (19200),
  // 14 + 2 x 15 (38400) ms; 100 ms of listening after each of 18 blocks.
  EXPECT_EQ(sweep.MsLeft(), 46754);
  long long before = sweep.MsLeft();
  int probes = 0;
  for (FindStep step = sweep.Next(); step.kind != FindStep::Kind::End; step = sweep.Next()) {
    ASSERT_EQ(sweep.MsLeft() + step.waitMs, before) << probes;
    before = sweep.MsLeft();
    probes += step.kind == FindStep::Kind::Probe;
  }
  EXPECT_EQ(probes, 2223);
  EXPECT_EQ(sweep.Done(), 2223);
  EXPECT_EQ(sweep.MsLeft(), 0);
}

TEST(FindSweep, LateReplyIsConfirmedByOneMoreProbeAtItsId) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 5);
  const Course run = Drive(sweep, {{3, {0, 0}, 50}});
  ASSERT_EQ(run.found.size(), 1u);
  EXPECT_EQ(run.found[0], (FoundDevice{3, 0, 0}));
  // Phase one: ID 1 and listening at each of nine settings; then at 9600/NONE
  // IDs 2, 3, 4, and 3 again.
  ASSERT_EQ(run.steps.size(), 18u + 4u + 1u);
  const std::vector<std::pair<int, bool>> tail{{2, false}, {3, false}, {4, false}, {3, true}};
  for (size_t i = 0; i < tail.size(); ++i) {
    const FindStep &step = run.steps[18 + i];
    EXPECT_EQ(step.kind, FindStep::Kind::Probe);
    EXPECT_EQ(std::pair(step.id, step.confirming), tail[i]) << i;
  }
  EXPECT_EQ(run.steps[21].waitMs, 26 + 250);
  EXPECT_EQ(run.doneAtFind[0], 9 + 3);
}

TEST(FindSweep, LateReplyAfterTheLastProbeOfASettingIsCaughtWhileListening) {
  FindSweep sweep = Sweep(std::nullopt, {0, 0}, false, 3);
  const Course run = Drive(sweep, {{1, {1, 0}, 50}});
  ASSERT_EQ(run.found.size(), 1u);
  EXPECT_EQ(run.found[0], (FoundDevice{1, 1, 0}));
  // 19200/NONE is the fourth setting: probe 1, listen, probe 1 again.
  ASSERT_EQ(run.steps.size(), 3u * 2 + 3 + 1);
  EXPECT_EQ(run.steps[6].kind, FindStep::Kind::Probe);
  EXPECT_EQ(run.steps[7].kind, FindStep::Kind::Listen);
  EXPECT_TRUE(run.steps[8].confirming);
  EXPECT_EQ(run.steps[8].id, 1);
}

TEST(FindSweep, ReplyForAnIdNotYetProbedOrNotConfirmedIsNoFind) {
  FindSweep sweep = Sweep(12, {0, 0}, false, 20);
  // 77 was never probed; 12 was, but no device answers it again.
  const Course run = Drive(sweep, {}, {{5, 77}, {30, 12}, {400, 12}});
  EXPECT_TRUE(run.found.empty());
  ASSERT_GE(run.steps.size(), 4u);
  EXPECT_EQ(run.steps[0].id, 12);
  EXPECT_EQ(run.steps[1].id, 1);
  EXPECT_EQ(run.steps[2].id, 12);
  EXPECT_TRUE(run.steps[2].confirming);
  int confirmations = 0;
  for (const FindStep &step : run.steps)
    confirmations += step.confirming;
  EXPECT_EQ(confirmations, 1); // the second noise reply for 12 asks nothing more
  EXPECT_EQ(sweep.Done(), sweep.Total());
}

TEST(FindSweep, WholeSweepFindsEveryDeviceAndGoesToTheEnd) {
  FindSweep sweep = Sweep(1, {0, 0}, true, 10);
  const Course run = Drive(sweep, {{1, {0, 0}}, {9, {2, 1}}, {4, {1, 2}, 60}});
  const std::vector<FoundDevice> expected{{1, 0, 0}, {4, 1, 2}, {9, 2, 1}};
  EXPECT_EQ(run.found, expected);
  EXPECT_EQ(sweep.Done(), 90);
  EXPECT_EQ(sweep.Total(), 90);
}

TEST(FindSweep, WholeSweepChosenWhileRunningGoesOnAfterTheFirstFind) {
  FindSweep sweep = Sweep(1, {0, 0}, false, 4);
  sweep.SetWholeSweep(true);
  const Course run = Drive(sweep, {{1, {0, 0}}, {1, {0, 1}}});
  EXPECT_EQ(run.found.size(), 2u);
  EXPECT_EQ(sweep.Done(), 36);
}

TEST(FindSweep, RepliesAfterTheEndChangeNothing) {
  FindSweep sweep = Sweep(1, {0, 0}, false, 4);
  const Course run = Drive(sweep, {{1, {0, 0}}});
  ASSERT_EQ(run.found.size(), 1u);
  EXPECT_FALSE(sweep.Reply(1).found);
  EXPECT_EQ(sweep.Next().kind, FindStep::Kind::End);
  EXPECT_EQ(sweep.MsLeft(), 0);
}

} // namespace
