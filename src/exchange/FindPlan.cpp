/*
 * Builds the order of a device search as plain lists: LineOrder and IdOrder each put the
 * connection fields' values first, and SweepPlan crosses such lists into blocks. No state is kept
 * between calls.
 */
#include "exchange/FindPlan.h"


#include <algorithm>
#include <tuple>

bool operator==(const FoundDevice &a, const FoundDevice &b) {
  return a.id == b.id && a.baudIndex == b.baudIndex && a.parityIndex == b.parityIndex;
}

namespace {
int BaudInTable(int index) { return IsBaudIndex(index) ? index : 0; }
int ParityInTable(int index) { return IsParityIndex(index) ? index : 0; }
} // namespace

std::vector<LineSetting> LineOrder(int baudIndex, int parityIndex) {
  const LineSetting fields{BaudInTable(baudIndex), ParityInTable(parityIndex)};
  std::vector<LineSetting> order{fields};
  for (int baud = 0; baud < BaudCount; ++baud)
    for (int parity = 0; parity < ParityCount; ++parity)
      if (!(LineSetting{baud, parity} == fields))
        order.push_back({baud, parity});
  return order;
}

std::vector<int> IdOrder(std::optional<int> fieldId, int lastId) {
  // Clamped first, so the list is never empty: a lastId of 0 still gives ID 1.
  lastId = std::clamp(lastId, LowestId, HighestId);
  std::vector<int> order;
  if (fieldId && *fieldId >= LowestId && *fieldId <= lastId)
    order.push_back(*fieldId);
  // With no field ID, the front is LowestId after the first push, which the rising id never equals
  // again.
  for (int id = LowestId; id <= lastId; ++id)
    if (order.empty() || id != order.front())
      order.push_back(id);
  return order;
}

std::vector<ProbeBlock> SweepPlan(const std::vector<LineSetting> &lines, const std::vector<int> &ids) {
  const auto factory = std::find(ids.begin(), ids.end(), LowestId);
  // IDs 5, 1, 2, 3 split into 5, 1 (thorough) and 2, 3 (quick); without LowestId all are thorough.
  const auto likelyEnd = factory == ids.end() ? ids.end() : factory + 1;
  std::vector<ProbeBlock> plan;
  for (const auto &[from, to, thorough] :
       {std::tuple{ids.begin(), likelyEnd, true}, std::tuple{likelyEnd, ids.end(), false}}) {
    if (from == to)
      continue;
    for (const LineSetting &line : lines)
      plan.push_back({line, std::vector<int>(from, to), thorough});
  }
  return plan;
}
