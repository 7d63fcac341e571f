#include "protocol/ReplyShape.h"

namespace {

constexpr uint8_t ReadInput = 0x04, WriteMultiple = 0x10, ExceptionFlag = 0x80;
constexpr size_t ExceptionLength = 5, WriteReplyLength = 8, ReadReplyOverhead = 5;

} // namespace

bool HasReplyShape(const ByteBlock &reply, const ByteBlock &request) {
  if (reply.size() < 3 || request.size() < 6 || reply[0] != request[0])
    return false;
  const uint8_t function = request[1];
  if (reply[1] == (function | ExceptionFlag))
    return reply.size() == ExceptionLength;
  if (reply[1] != function)
    return false;
  if (function == WriteMultiple)
    return reply.size() == WriteReplyLength;
  if (function == ReadInput) {
    const size_t count = (size_t{request[4]} << 8 | request[5]) * 2;
    return reply[2] == count && reply.size() == ReadReplyOverhead + count;
  }
  return false;
}
