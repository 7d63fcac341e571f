#include "protocol/EchoRule.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

size_t Differences(const uint8_t *a, const uint8_t *b, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i)
    count += a[i] != b[i] ? 1 : 0;
  return count;
}

// More than half of a frame of `length` bytes came back unchanged.
bool MostlyEqual(size_t differences, size_t length) { return 2 * differences < length; }

} // namespace

EchoMatch FindEcho(const ByteBlock &received, const ByteBlock &sent, size_t from) {
  if (sent.empty() || from > received.size())
    return {};
  const size_t n = sent.size(), size = received.size() - from;
  const uint8_t *const head = received.data() + from;
  const size_t lastStart = std::min(MaxStrayBytes, size);
  std::optional<std::pair<size_t, size_t>> best; // differences, stray bytes
  for (size_t k = 0; k <= lastStart && k + n <= size; ++k) {
    const size_t differences = Differences(head + k, sent.data(), n);
    if (differences > 0 && Check_CRC16(ByteBlock(head + k, head + k + n)))
      continue; // a frame of its own, not our frame changed
    if (MostlyEqual(differences, n) && (!best || differences < best->first))
      best = {differences, k};
  }
  if (best)
    return {EchoMatch::Kind::Whole, from + best->second + n, best->first};
  if (size <= MaxStrayBytes)
    return {EchoMatch::Kind::Partial, 0};
  for (size_t k = 0; k <= lastStart; ++k) {
    const size_t arrived = size - k; // what would be the echo's start
    if (arrived >= n)
      continue;
    // Most of what came is as sent and most of the whole may still be; with
    // more than one byte changed, it also starts as the frame does.
    const size_t differences = Differences(head + k, sent.data(), arrived);
    if (MostlyEqual(differences, arrived) && MostlyEqual(differences, n) &&
        (differences <= 1 || head[k] == sent[0]))
      return {EchoMatch::Kind::Partial, 0};
  }
  return {};
}

bool IsWriteFrame(const ByteBlock &frame) {
  constexpr uint8_t WriteFunction = 0x10;
  return frame.size() >= 2 && frame[1] == WriteFunction;
}
