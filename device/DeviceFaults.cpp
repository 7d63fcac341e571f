/*
 * Rewrites the answer a device would give, in an order that matters: the content first, then the
 * CRC, then the bytes ahead of it.
 */
#include "device/DeviceFaults.h"

namespace simdev {

Answer ApplyFaults(const Bytes &request, Answer answer, const DeviceState &before, const DeviceFaults &faults) {
  if (answer.reply.empty())
    return answer;
  if (faults.noReply)
    return {{}, before};
  if (faults.keepSettings)
    answer.next = before;
  // A non-empty reply means the request had an ID and a function to read.
  if (faults.exceptionCode)
    answer = {ExceptionReply(request[0], request[1], static_cast<uint8_t>(*faults.exceptionCode)), before};
  if (faults.wrongId) {
    answer.reply[0] = static_cast<uint8_t>(*faults.wrongId);
    answer.reply = WithCrc(Bytes(answer.reply.begin(), answer.reply.end() - 2));
  }
  // Must follow the wrong ID, whose new CRC would undo it.
  if (faults.badCrc)
    answer.reply.back() ^= 0xFF;
  answer.reply.insert(answer.reply.begin(), faults.leadingGarbage.begin(), faults.leadingGarbage.end());
  return answer;
}

} // namespace simdev
