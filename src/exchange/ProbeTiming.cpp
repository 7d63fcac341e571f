#include "exchange/ProbeTiming.h"

namespace {

int WireMs(const LineSetting &line) {
  return static_cast<int>((WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line) + 999) / 1000);
}

} // namespace

int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

long long WireMicroseconds(int bytes, const LineSetting &line) {
  const long long bits = static_cast<long long>(bytes) * CharacterBits(line.parityIndex);
  const long long rate = BaudRate(line.baudIndex);
  return (bits * 1000000 + rate - 1) / rate;
}

int QuickWaitMs(const LineSetting &line) { return WireMs(line) + TurnaroundAllowanceMs; }

int ThoroughWaitMs(const LineSetting &line, int maxTurnaroundMs) {
  return WireMs(line) + maxTurnaroundMs + DeliveryAllowanceMs;
}
