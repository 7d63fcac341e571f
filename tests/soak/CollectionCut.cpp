#include "CollectionCut.h"

#include <algorithm>

namespace soak {

namespace {

using std::chrono::milliseconds;

// A collection is handed over at the 11th 10 ms tick after its first
// arrival at the earliest, and only after 30 ms without arrivals. Bytes well
// inside the earliest moment, or at most 25 ms after others, stay in it;
// bytes that come long after the moment it is surely handed over, even on a
// loaded machine, start a new one.
constexpr milliseconds SurelyInsideWindow{70};
constexpr milliseconds NeverCut{25};
constexpr milliseconds Earliest{110};
constexpr milliseconds QuietAndTick{40};
constexpr milliseconds LoadedMachine{100};

} // namespace

std::optional<std::vector<size_t>> PartEnds(const std::vector<simdev::ReplyChunk> &chunks) {
  std::vector<size_t> ends;
  if (chunks.empty())
    return ends;
  auto partStart = chunks.front().at;
  for (size_t i = 1; i < chunks.size(); ++i) {
    const auto previous = chunks[i - 1].at;
    if (chunks[i].at - partStart <= SurelyInsideWindow || chunks[i].at - previous <= NeverCut)
      continue;
    const auto handedOver = std::max<std::chrono::microseconds>(partStart + Earliest, previous + QuietAndTick);
    if (chunks[i].at < handedOver + LoadedMachine)
      return std::nullopt;
    ends.push_back(chunks[i - 1].end);
    partStart = chunks[i].at;
  }
  ends.push_back(chunks.back().end);
  return ends;
}

} // namespace soak
