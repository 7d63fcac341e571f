#include "device/DeviceState.h"

namespace simdev {

namespace {
constexpr int Rates[] = {9600, 19200, 38400};
}

bool ValidId(int id) { return id >= 1 && id <= 247; }
bool ValidIndex(int index) { return index >= 0 && index <= 2; }
bool Valid(const DeviceState &s) {
  return ValidId(s.id) && ValidIndex(s.baud) && ValidIndex(s.parity) && ValidIndex(s.model);
}

int BaudRate(int baudIndex) { return ValidIndex(baudIndex) ? Rates[baudIndex] : 0; }

int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

} // namespace simdev
