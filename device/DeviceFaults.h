#pragma once
// Faults the simulated device can be told to commit, for tests of the host.
#include "device/DeviceProtocol.h"

#include <optional>

namespace simdev {

struct DeviceFaults {
  Bytes leadingGarbage;              // sent before the reply
  bool badCrc = false;               // last CRC byte inverted
  std::optional<int> wrongId;        // reply carries this ID (CRC made to match)
  std::optional<int> exceptionCode;  // exception reply with this code, nothing adopted
  bool noReply = false;              // request ignored: no reply, nothing adopted
  bool keepSettings = false;         // a setting confirmed but not adopted, as by a
                                     // device that takes it only after a power cycle
  int delayMs = 0;                   // extra wait before the reply
  int gapMs = 0;                     // pause inside the reply ...
  size_t gapAt = 0;                  // ... before the byte at this offset
  bool echo = false;                 // every frame sent straight back first, as a
                                     // half-duplex adapter without echo suppression does
  Bytes echoStray;                   // with echo: bytes ahead of it, from the adapter's switch
  std::optional<size_t> echoChangedAt; // with echo: this byte of it comes back changed
};

// The answer as the faults change its content; only an answer the device
// would give is changed, silence stays silence. Timing faults are the
// transport's.
Answer ApplyFaults(const Bytes &request, Answer answer, const DeviceState &before, const DeviceFaults &faults);

} // namespace simdev
