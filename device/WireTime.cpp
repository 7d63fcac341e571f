/*
 * Integer nanosecond arithmetic, each function building on the one before it.
 */
#include "device/WireTime.h"

#include <algorithm>

namespace simdev {

std::chrono::nanoseconds CharacterTime(int baudRate, int characterBits) {
  return std::chrono::nanoseconds(1000000000LL * characterBits / baudRate);
}

std::chrono::nanoseconds FrameSilence(int baudRate, int characterBits) {
  return CharacterTime(baudRate, characterBits) * 7 / 2;
}

std::chrono::nanoseconds SilentInterval(int baudRate, int characterBits) {
  // At 9600 baud and 10 bits, 3.5 characters take about 3.65 ms, so 5 ms wins.
  return std::max<std::chrono::nanoseconds>(FrameSilence(baudRate, characterBits), std::chrono::milliseconds(5));
}

} // namespace simdev
