#include "protocol/ReplyShape.h"

#include <algorithm>

namespace {

constexpr uint8_t ReadInput = 0x04, WriteMultiple = 0x10, ExceptionFlag = 0x80;
constexpr size_t ExceptionLength = 5, WriteReplyLength = 8, ReadReplyOverhead = 5;
// Every shape is a frame: nothing shorter ever counts as a whole reply.
static_assert(ExceptionLength >= MinFrameLength && WriteReplyLength >= MinFrameLength &&
              ReadReplyOverhead >= MinFrameLength);

// The length of the reply to `request` that `head` begins (its ID and
// function at least); 0 when it begins none.
size_t ReplyLength(const ByteBlock &head, const ByteBlock &request) {
  if (head.size() < 2 || request.size() < 6 || head[0] != request[0])
    return 0;
  const uint8_t function = request[1];
  if (head[1] == (function | ExceptionFlag))
    return ExceptionLength;
  if (head[1] != function)
    return 0;
  if (function == WriteMultiple)
    return WriteReplyLength;
  if (function == ReadInput) {
    const size_t count = (size_t{request[4]} << 8 | request[5]) * 2;
    return head.size() < 3 || head[2] == count ? ReadReplyOverhead + count : 0;
  }
  return 0;
}

} // namespace

bool HasReplyShape(const ByteBlock &reply, const ByteBlock &request) {
  const size_t length = ReplyLength(reply, request);
  return length > 0 && reply.size() == length;
}

bool IsReplyHead(const ByteBlock &bytes, const ByteBlock &request) {
  if (bytes.size() == 1)
    return !request.empty() && bytes[0] == request[0];
  const size_t length = ReplyLength(bytes, request);
  return length > 0 && bytes.size() < length;
}

namespace {

// A whole frame, its check holding, of an ID other than the one asked,
// anywhere in the bytes (noise may lead it).
bool HoldsOtherDevicesFrame(const ByteBlock &arrived, uint8_t id) {
  constexpr size_t ShortestFrame = 4; // an ID, a function code and the CRC
  for (size_t start = 0; start + ShortestFrame <= arrived.size(); ++start) {
    const ByteBlock tail(arrived.begin() + static_cast<long>(start), arrived.end());
    if (tail[0] != id && Check_CRC16(tail))
      return true;
  }
  return false;
}

} // namespace

Verdict FailedReply(const ByteBlock &arrived, const ByteBlock &request) {
  const uint8_t id = request.empty() ? 0 : request[0];
  const auto start = std::find(arrived.begin(), arrived.end(), id);
  if (start != arrived.end() && !request.empty()) {
    ByteBlock aligned(start, arrived.end());
    if (HasReplyShape(aligned, request))
      return {VerdictKind::CrcFailure, std::move(aligned)};
    if (IsReplyHead(aligned, request))
      return {VerdictKind::CutShort, std::move(aligned)};
    // Bytes ahead of the reply may hold the ID as well (a stray byte, an
    // echo changed beyond recognition): a whole reply that ends what arrived.
    for (auto later = std::find(start + 1, arrived.end(), id); later != arrived.end();
         later = std::find(later + 1, arrived.end(), id)) {
      const auto left = static_cast<size_t>(arrived.end() - later);
      constexpr size_t ShapingBytes = 3; // the ID, the function code, a read's byte count
      const ByteBlock head(later, later + static_cast<long>(std::min(left, ShapingBytes)));
      if (ReplyLength(head, request) == left)
        return {VerdictKind::CrcFailure, ByteBlock(later, arrived.end())};
    }
  }
  if (HoldsOtherDevicesFrame(arrived, id))
    return {VerdictKind::OtherId, arrived};
  return {VerdictKind::Garbled, arrived};
}
