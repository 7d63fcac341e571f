/*
 * Range checks and line figures for the device's settings; BaudRate checks the index before it
 * reads the table.
 */
#include "device/DeviceState.h"

namespace simdev {

bool ValidId(int id) { return id >= 1 && id <= 247; }
bool ValidBaud(int index) { return index >= 0 && index < BaudCount; }
bool ValidIndex(int index) { return index >= 0 && index <= 2; }
bool Valid(const DeviceState &s) {
  return ValidId(s.id) && ValidBaud(s.baud) && ValidIndex(s.parity) && ValidIndex(s.model);
}

int BaudRate(int baudIndex) { return ValidBaud(baudIndex) ? BaudRates[baudIndex] : 0; }

// Without parity there is no parity bit, which leaves 10.
int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

} // namespace simdev
