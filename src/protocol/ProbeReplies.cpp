#include "protocol/ProbeReplies.h"

#include "protocol/DeviceId.h"

#include <algorithm>

namespace {

constexpr uint8_t ReadInput = 0x04, ReadInputError = 0x84, OneRegisterBytes = 2;
constexpr size_t NormalLength = 7, ExceptionLength = 5;
constexpr size_t KeptAtMost = 256; // a noisy line never grows the buffer
// The exception codes a device gives itself (01 illegal function .. 08
// memory parity error). 0A and 0B are a gateway's, which would answer for
// every ID behind it, so they prove no device.
constexpr uint8_t LowestDeviceException = 0x01, HighestDeviceException = 0x08;

enum class Shape { None, Partial, Whole };

// What the bytes from `at` on can be, and the length of the reply there.
Shape ShapeAt(const ByteBlock &b, size_t at, size_t *length) {
  const size_t left = b.size() - at;
  if (b[at] < LowestId || b[at] > HighestId)
    return Shape::None;
  if (left < 2)
    return Shape::Partial;
  if (b[at + 1] == ReadInputError) {
    if (left >= 3 && (b[at + 2] < LowestDeviceException || b[at + 2] > HighestDeviceException))
      return Shape::None;
    *length = ExceptionLength;
  } else if (b[at + 1] == ReadInput) {
    if (left >= 3 && b[at + 2] != OneRegisterBytes)
      return Shape::None;
    *length = NormalLength;
  } else {
    return Shape::None;
  }
  if (left < *length)
    return Shape::Partial;
  const ByteBlock frame(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + *length));
  return Check_CRC16(frame) ? Shape::Whole : Shape::None;
}

} // namespace

std::vector<int> ProbeReplies::Add(const QString &received) {
  for (QChar c : received)
    bytes_.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));

  std::vector<int> ids;
  size_t keepFrom = bytes_.size();
  for (size_t at = 0; at < bytes_.size();) {
    size_t length = 0;
    const Shape shape = ShapeAt(bytes_, at, &length);
    if (shape == Shape::Whole) {
      ids.push_back(bytes_[at]);
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(at + length));
      at = 0;
      keepFrom = bytes_.size();
      continue;
    }
    if (shape == Shape::Partial)
      keepFrom = std::min(keepFrom, at);
    ++at;
  }
  keepFrom = std::max(keepFrom, bytes_.size() > KeptAtMost ? bytes_.size() - KeptAtMost : size_t{0});
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(keepFrom));
  return ids;
}
