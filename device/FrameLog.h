#pragma once
// The device's log on standard error: one stamped line per frame.
#include "device/DeviceState.h"

namespace simdev {

// "12:00:00.123 RX 01 04 ..."
void LogFrame(const char *what, const Bytes &bytes);

} // namespace simdev
