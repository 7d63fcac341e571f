#pragma once
// When each byte of a reply reaches the host, as on a real line: one
// character time per byte at the device's baud rate and framing, or in
// bursts as a USB-serial adapter delivers them.
#include <chrono>
#include <cstddef>
#include <vector>

namespace simdev {

struct ReplyChunk {
  std::chrono::microseconds at; // after the start of the reply
  size_t end;                   // bytes up to here (from the previous chunk's end) go out then
};

struct ReplyTiming {
  int baudRate = 9600;
  int characterBits = 10;
  int burstMs = 0;  // 0: byte by byte; else bytes are held back to the next multiple of this
  int gapMs = 0;    // a pause on the line ...
  size_t gapAt = 0; // ... before the byte at this offset
};

std::vector<ReplyChunk> ScheduleReply(size_t size, const ReplyTiming &timing);

} // namespace simdev
