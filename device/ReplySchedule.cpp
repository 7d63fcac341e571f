/*
 * Turns a reply's length and line timing into write times, with bytes due at the same microsecond
 * sharing a chunk.
 */
#include "device/ReplySchedule.h"

namespace simdev {

std::vector<ReplyChunk> ScheduleReply(size_t size, const ReplyTiming &timing) {
  using std::chrono::microseconds;
  std::vector<ReplyChunk> chunks;
  const long long burstUs = 1000LL * timing.burstMs;
  for (size_t i = 0; i < size; ++i) {
    // A byte is there once its last bit is.
    long long due = static_cast<long long>(i + 1) * timing.characterBits * 1000000LL / timing.baudRate;
    if (timing.gapMs > 0 && i >= timing.gapAt)
      due += 1000LL * timing.gapMs;
    // Rounds up to the burst grid: 1041 us, the first byte at 9600 baud and 10 bits, becomes 16000
    // with burstMs 16.
    if (burstUs > 0)
      due = (due + burstUs - 1) / burstUs * burstUs;
    if (!chunks.empty() && chunks.back().at.count() == due)
      chunks.back().end = i + 1;
    else
      chunks.push_back({microseconds(due), i + 1});
  }
  return chunks;
}

} // namespace simdev
