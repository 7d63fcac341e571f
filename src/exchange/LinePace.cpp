// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LinePace.h"
#include "serial/LineTable.h"

int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

// Rounded up: 8 characters of 10 bits at 9600 baud are 80 bits, 8334 us. The 64-bit product keeps
// long frames from overflowing.
long long WireMicroseconds(int bytes, const LineSetting &line) {
  const long long bits = static_cast<long long>(bytes) * CharacterBits(line.parityIndex);
  const long long rate = BaudRate(line.baudIndex);
  return (bits * 1000000 + rate - 1) / rate;
}

long long FrameGapMicroseconds(const LineSetting &line) {
  constexpr long long FastLineGapUs = 1750;
  if (BaudRate(line.baudIndex) > 19200)
    return FastLineGapUs;
  const long long rate = BaudRate(line.baudIndex);
  // 3.5 characters as 35 tenths, hence 100000: 10 bits at 9600 baud give 3646 us.
  return (35LL * CharacterBits(line.parityIndex) * 100000 + rate - 1) / rate;
}

long long SafeGapUs(int bytes, const LineSetting &line) {
  return WireMicroseconds(bytes, line) + FrameGapMicroseconds(line) + SafeGapMarginUs;
}

// 8334 + 3646 + 1500 = 13480 us becomes 14 ms.
int SafeGapMs(int bytes, const LineSetting &line) { return static_cast<int>((SafeGapUs(bytes, line) + 999) / 1000); }
