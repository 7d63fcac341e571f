#include "CollectionCut.h"

namespace soak {

namespace {

using std::chrono::milliseconds;

// A collection is handed over no earlier than ten 10 ms ticks after its
// first arrival, and only after two tick intervals without arrivals. Bytes
// well inside the first ticks, or closely following others, stay in it;
// bytes after a pause far longer than the whole window start a new one.
constexpr milliseconds SurelyInsideWindow{70};
constexpr milliseconds SurelyNoPause{12};
constexpr milliseconds SurelyNewCollection{200};

} // namespace

std::optional<std::vector<size_t>> PartEnds(const std::vector<simdev::ReplyChunk> &chunks) {
  std::vector<size_t> ends;
  if (chunks.empty())
    return ends;
  auto partStart = chunks.front().at;
  for (size_t i = 1; i < chunks.size(); ++i) {
    const auto pause = chunks[i].at - chunks[i - 1].at;
    if (chunks[i].at - partStart <= SurelyInsideWindow || pause <= SurelyNoPause)
      continue;
    if (pause < SurelyNewCollection)
      return std::nullopt;
    ends.push_back(chunks[i - 1].end);
    partStart = chunks[i].at;
  }
  ends.push_back(chunks.back().end);
  return ends;
}

} // namespace soak
