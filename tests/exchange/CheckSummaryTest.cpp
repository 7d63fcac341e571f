// SPDX-License-Identifier: GPL-3.0-or-later
// What a line check adds up to: percentiles, the histogram's bars and the
// advice that only figures calling for it give.
#include "exchange/CheckSummary.h"
#include "exchange/ProbeTiming.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckSummary, PercentilesAreNearestRank) {
  std::vector<qint64> values;
  for (qint64 v = 1; v <= 20; ++v) values.push_back(v * 1000);
  EXPECT_EQ(Percentile(values, 50), 10000);
  EXPECT_EQ(Percentile(values, 95), 19000);
  EXPECT_EQ(Percentile(values, 100), 20000);
  EXPECT_EQ(Percentile({7}, 95), 7);
}

TEST(CheckSummary, HistogramTakesARoundWidthAndAFewBars) {
  const std::vector<HistogramBar> bars = Histogram({2100, 2300, 2350, 3900, 4400, 7990}, HistogramBars);
  ASSERT_EQ(bars.size(), 6u); // 1 ms bars from 2 ms
  EXPECT_EQ(bars.front().fromUs, 2000);
  EXPECT_EQ(bars.back().toUs, 8000);
  std::vector<int> counts;
  for (const HistogramBar &bar : bars) counts.push_back(bar.count);
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 1, 0, 0, 1}));
  const std::vector<HistogramBar> one = Histogram({5000, 5000}, HistogramBars);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].count, 2);
}

CheckExchange Answered(qint64 turnaroundUs) {
  CheckExchange exchange;
  exchange.verdict.kind = VerdictKind::TestOk;
  exchange.turnaroundUs = turnaroundUs;
  return exchange;
}

TEST(CheckSummary, ASlowDeviceNeedsALongerSearch) {
  const CheckSummary summary = Summarize({Answered(300000), Answered(420000)}, {});
  ASSERT_EQ(summary.advice.size(), 1u);
  EXPECT_EQ(summary.advice[0].advice, CheckAdvice::SearchNeedsMore);
  EXPECT_EQ(summary.advice[0].value, 630); // 420 ms and half again, in steps of 10
  EXPECT_EQ(summary.adapterDelayMs, DefaultDeliveryMs); // no latency timer known: the allowance
}

TEST(CheckSummary, ATypicalDeviceCallsForNoSearchAdvice) {
  const CheckSummary summary = Summarize({Answered(80000), Answered(150000)}, {AdapterEcho::Plain, 1});
  EXPECT_TRUE(summary.advice.empty()); // a 1 ms latency timer is not worth lowering either
}

TEST(CheckSummary, EveryKindHasOneCode) {
  QStringList codes;
  for (const CheckKindRow &row : CheckKinds()) codes << KindCode(row.kind);
  EXPECT_EQ(codes.size(), 9);
  EXPECT_EQ(codes.removeDuplicates(), 0);
  EXPECT_FALSE(codes.contains(QString()));
}

} // namespace
