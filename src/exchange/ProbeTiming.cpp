#include "exchange/ProbeTiming.h"

int BaudRate(int baudIndex) { return 9600 << (baudIndex >= 0 && baudIndex < LineSettingCount ? baudIndex : 0); }

int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

long long WireMicroseconds(int bytes, const LineSetting &line) {
  const long long bits = static_cast<long long>(bytes) * CharacterBits(line.parityIndex);
  const long long rate = BaudRate(line.baudIndex);
  return (bits * 1000000 + rate - 1) / rate;
}

int ProbeWaitMs(const LineSetting &line) {
  const long long wire = WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line);
  return static_cast<int>((wire + 999) / 1000) + TurnaroundAllowanceMs;
}

int ConfirmWaitMs(const LineSetting &line) { return ProbeWaitMs(line) + ConfirmAllowanceMs; }
