/*
 * Checks when collected text is handed over, with time moved by hand so that no test has to wait.
 * The collector reads the time through a function from ManualClock and is driven by two calls,
 * Append for arrivals and Tick for the timer. DueAt plays a timeline of both in time order and
 * reports the first tick that returns true, after which Take fetches the text. The remaining tests
 * call the collector directly to look at its countdown and pending state between those steps.
 */
#include "protocol/ResponseCollector.h"
#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock the test moves by hand.
struct ManualClock {
  qint64 now = 0;
  ResponseCollector::Now Reader() {
    // The function keeps a pointer to this clock, so the clock must outlive the collector and stay
    // where it is. The tests declare it first for that reason.
    return [this] { return now; };
  }
  void Set(int ms) { now = ms; }
};

// Arrivals and ticks at given milliseconds; an arrival and a tick at the same
// moment: the arrival first. Returns the moment of the tick at which the
// collection was due, or -1.
struct Timeline {
  const char *name;
  std::vector<int> arrivals;
  std::vector<int> ticks;
  int dueAt;
};

// The end is included when a step lands on it: Every(25, 3, 253) gives 3, 28 and so on up to 253.
// The step must be positive, or the loop would not end.
std::vector<int> Every(int stepMs, int fromMs, int toMs) {
  std::vector<int> at;
  for (int t = fromMs; t <= toMs; t += stepMs) at.push_back(t);
  return at;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both lists must be in ascending order, since the arrival index only moves forward. Arrivals
// after the tick that was due are not played.
int DueAt(const Timeline &line, QString *taken = nullptr) {
  ManualClock clock;
  ResponseCollector c(clock.Reader());
  size_t a = 0;
  for (const int tick : line.ticks) {
    // An arrival at the very moment of the tick is appended first, which is what makes 80 ms and a
    // tick at 110 ms exactly 30 ms of quiet.
    for (; a < line.arrivals.size() && line.arrivals[a] <= tick; ++a) {
      clock.Set(line.arrivals[a]);
      c.Append(QStringLiteral("x"));
    }
    clock.Set(tick);
    if (c.Tick()) {
      if (taken) *taken = c.Take();
      return tick;
    }
  }
  return -1;
}

class CollectionTimelines : public testing::TestWithParam<Timeline> {};

TEST_P(CollectionTimelines, AreHandedOverWhenDue) { EXPECT_EQ(DueAt(GetParam()), GetParam().dueAt); }

// Three limits show in the rows. Ten ticks count down after the first arrival, so 3 ms is due at
// the eleventh tick, 110. The last arrival must also be 30 ms old: 95 + 30 = 125, hence the tick
// at 130. A line that never falls quiet is due one second after its first arrival: 5 + 1000 =
// 1005, hence 1010.
INSTANTIATE_TEST_SUITE_P(
    Moments, CollectionTimelines,
    testing::Values(
        // Ticks every 10 ms from 10 ms on; the first arrival at 3 ms.
        Timeline{"QuietReplyOnTheEleventhTick", {3}, Every(10, 10, 300), 110},
        Timeline{"ArrivalFiftyMillisecondsLaterJoins", {3, 53}, Every(10, 10, 300), 110},
        Timeline{"ArrivalJustBeforeTheEarliestWaitsForQuiet", {3, 95}, Every(10, 10, 300), 130},
        Timeline{"TwentyNineQuietMillisecondsAreTooFew", {3, 81}, Every(10, 10, 300), 120},
        Timeline{"ThirtyQuietMillisecondsAreEnough", {3, 80}, Every(10, 10, 300), 110},
        Timeline{"BurstsTwentyFiveMillisecondsApartStayTogether", Every(25, 3, 253), Every(10, 10, 400), 290},
        // After a stall the ticks bunch up: three ticks within 3 ms are no
        // 30 ms of quiet.
        Timeline{"BunchedTicksAreNoQuiet", {3, 101, 128}, Joined(Every(10, 10, 100), {125, 126, 127, 140, 150, 158, 170}), 158},
        Timeline{"ChatteringLineIsHandledAfterOneSecond", Every(10, 5, 2000), Every(10, 10, 2000), 1010},
        Timeline{"NothingWithoutArrivals", {}, Every(10, 10, 300), -1}),
    [](const testing::TestParamInfo<Timeline> &info) { return std::string(info.param.name); });

TEST(ResponseCollector, StartsTheCountdownAtTheFirstArrivalOnly) {
  ManualClock clock;
  ResponseCollector c(clock.Reader());
  c.Append(QStringLiteral("ab"));
  EXPECT_TRUE(c.RcvPending());
  EXPECT_EQ(c.RcvIdleCount(), 10);
  // Five ticks take the count from 10 to 5. The next arrival must leave it at 5; a restart would
  // show 10 again.
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(c.Tick());
  c.Append(QStringLiteral("c"));
  EXPECT_EQ(c.RcvIdleCount(), 5);
  EXPECT_EQ(c.RcvText(), QStringLiteral("abc"));
}

TEST(ResponseCollector, EverythingCollectedIsHandedOverOnce) {
  QString taken;
  ASSERT_EQ(DueAt({"", {3, 4, 40}, Every(10, 10, 300), 110}, &taken), 110);
  EXPECT_EQ(taken, QStringLiteral("xxx"));
}

TEST(ResponseCollector, ArrivalsDuringAHandlingStartANewCollection) {
  ManualClock clock;
  ResponseCollector c(clock.Reader());
  c.Append(QStringLiteral("first"));
  // With 200 ms gone the line has long been quiet, so only the countdown holds the text back: ten
  // ticks are refused and the eleventh succeeds.
  clock.Set(200);
  for (int k = 0; k < 10; ++k) ASSERT_FALSE(c.Tick());
  ASSERT_TRUE(c.Tick());
  // The successful tick already ends the pending state, before Take is called. Text arriving from
  // then on therefore starts its own countdown at 10 and does not mix with the text being handled.
  EXPECT_FALSE(c.RcvPending());
  const QString handled = c.Take();
  c.Append(QStringLiteral("second")); // while the message is open
  EXPECT_TRUE(c.RcvPending());
  EXPECT_EQ(handled, QStringLiteral("first"));
  EXPECT_EQ(c.RcvText(), QStringLiteral("second"));
  EXPECT_EQ(c.RcvIdleCount(), 10);
}

TEST(ResponseCollector, AnEmptyArrivalStartsNothing) {
  ManualClock clock;
  ResponseCollector c(clock.Reader());
  c.Append(QString());
  EXPECT_FALSE(c.RcvPending());
  EXPECT_FALSE(c.Tick());
}

} // namespace
