/*
 * Pins the order in which a search tries line settings and device IDs, and how the two orders are
 * combined into blocks. LineOrder and IdOrder are checked against literal lists and by counting.
 * Their results then go into SweepPlan, whose blocks each pair one line setting with a list of
 * IDs. Expected line orders are spelled out only for the first three rates and parities, so added
 * table rows don't break them.
 */
#include "exchange/FindPlan.h"
#include <gtest/gtest.h>

#include <set>

namespace {

using Lines = std::vector<LineSetting>;

// Rows are only ever added at the end of the tables, so an order begins with
// the settings of the first three rates and parities as below whatever the
// tables hold; the rest is every other setting in table order.
Lines WithLaterRows(Lines head) {
  // The head must already hold all nine settings with both indexes at most 2, because these are
  // skipped here. A fourth parity would append {0, 3} before any {3, 0}.
  for (int baud = 0; baud < BaudCount; ++baud)
    for (int parity = 0; parity < ParityCount; ++parity)
      if (baud > 2 || parity > 2)
        head.push_back({baud, parity});
  return head;
}

TEST(LineOrder, FieldsSettingFirstThenTheOthersInListOrder) {
  EXPECT_EQ(LineOrder(1, 2), WithLaterRows({{1, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST(LineOrder, NothingChosenCountsAsTheFirstItem) {
  const Lines expected = WithLaterRows({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}});
  EXPECT_EQ(LineOrder(-1, -1), expected);
  EXPECT_EQ(LineOrder(0, 0), expected);
  // Each index falls back on its own: the missing parity becomes 0 while baud 2 is kept, so {2, 0}
  // leads and is left out further down.
  EXPECT_EQ(LineOrder(2, -1), WithLaterRows({{2, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
}

// Every row of the baud table with every row of the parity table, once.
TEST(LineOrder, EveryLineSettingOfTheTableOnce) {
  for (const LineSetting fields : {LineSetting{0, 0}, LineSetting{BaudCount - 1, ParityCount - 1}}) {
    const Lines order = LineOrder(fields.baudIndex, fields.parityIndex);
    EXPECT_EQ(order.front(), fields);
    std::set<std::pair<int, int>> seen;
    for (const LineSetting &line : order) {
      EXPECT_TRUE(IsBaudIndex(line.baudIndex) && IsParityIndex(line.parityIndex));
      seen.insert({line.baudIndex, line.parityIndex});
    }
    // The set drops duplicates, so equal sizes mean none occurred. With every index in range, the
    // full count then means no setting is missing.
    EXPECT_EQ(order.size(), seen.size());
    EXPECT_EQ(static_cast<int>(seen.size()), BaudCount * ParityCount);
  }
}

struct IdCase {
  const char *name;
  std::optional<int> fieldId;
  int lastId;
  std::vector<int> head; // the order begins so
  // Also the highest ID expected, since the order has to cover 1 to this number without gaps.
  size_t size;
};

class IdOrderCases : public testing::TestWithParam<IdCase> {};

TEST_P(IdOrderCases, FieldsIdThenOneThenTheRestNoneTwice) {
  const IdCase &c = GetParam();
  const std::vector<int> order = IdOrder(c.fieldId, c.lastId);
  // Stops the test here if the order is too short, as the iterator range below would otherwise run
  // past its end.
  ASSERT_EQ(order.size(), c.size);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + static_cast<long>(c.head.size())), c.head);
  EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), c.size); // none twice
  EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
  EXPECT_EQ(*std::max_element(order.begin(), order.end()), static_cast<int>(c.size));
}

INSTANTIATE_TEST_SUITE_P(
    Ids, IdOrderCases,
    testing::Values(IdCase{"Field12", 12, 247, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}, 247},
                    IdCase{"Field247", 247, 247, {247, 1, 2, 3}, 247},
                    IdCase{"FieldIsTheFactoryId", 1, 247, {1, 2, 3}, 247},
                    IdCase{"NoField", std::nullopt, 247, {1, 2, 3}, 247},
                    IdCase{"FieldZero", 0, 247, {1, 2, 3}, 247},
                    IdCase{"FieldAboveTheRange", 248, 247, {1, 2, 3}, 247},
                    IdCase{"ShortSweep", 3, 5, {3, 1, 2, 4, 5}, 5},
                    IdCase{"FieldBeyondAShortSweep", 12, 5, {1, 2, 3, 4, 5}, 5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SweepPlan, LikelyIdsAtEveryLineSettingBeforeTheRest) {
  const Lines lines = LineOrder(1, 1);
  const std::vector<ProbeBlock> plan = SweepPlan(lines, IdOrder(12, 5));
  const size_t n = lines.size();
  ASSERT_EQ(plan.size(), 2 * n);
  // Blocks i and n + i share a setting: the first pass over the lines takes the likely IDs, the
  // second the rest.
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(plan[i].line, lines[i]) << i;
    EXPECT_EQ(plan[i].ids, (std::vector<int>{1})) << i; // 12 is beyond this sweep
    EXPECT_EQ(plan[n + i].line, lines[i]) << i;
    EXPECT_EQ(plan[n + i].ids, (std::vector<int>{2, 3, 4, 5})) << i;
  }
}

TEST(SweepPlan, FieldsIdGoesWithTheFactoryId) {
  // IdOrder gives 4, 1, 2, 3, 5, 6 here, which is split after the 1.
  const std::vector<ProbeBlock> plan = SweepPlan({{0, 0}, {2, 2}}, IdOrder(4, 6));
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].ids, (std::vector<int>{4, 1}));
  EXPECT_EQ(plan[1].ids, (std::vector<int>{4, 1}));
  EXPECT_EQ(plan[1].line, (LineSetting{2, 2}));
  EXPECT_EQ(plan[2].ids, (std::vector<int>{2, 3, 5, 6}));
  EXPECT_EQ(plan[3].ids, (std::vector<int>{2, 3, 5, 6}));
}

// With no IDs left over, the second pass is omitted instead of adding blocks with empty ID lists:
// two blocks, not four.
TEST(SweepPlan, OnlyTheFactoryIdMakesOneBlockPerLineSetting) {
  const std::vector<ProbeBlock> plan = SweepPlan({{0, 0}, {1, 0}}, IdOrder(1, 1));
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].ids, (std::vector<int>{1}));
  EXPECT_EQ(plan[1].line, (LineSetting{1, 0}));
}

} // namespace
