/*
 * Writes a frame to standard error as hex, stamped with the local time to the millisecond.
 */
#include "device/FrameLog.h"

#include "device/HexBytes.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace simdev {

void LogFrame(const char *what, const Bytes &bytes) {
  // Read once, so that the seconds and the milliseconds belong to the same moment.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::fprintf(stderr, "%s.%03ld %s %s\n", stamp, ms, what, HexLine(bytes).c_str());
}

} // namespace simdev
