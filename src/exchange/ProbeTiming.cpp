#include "exchange/ProbeTiming.h"

namespace {

int WholeMs(long long microseconds) { return static_cast<int>((microseconds + 999) / 1000); }

} // namespace

int DeliveryAllowanceMs(std::optional<int> latencyTimerMs) {
  constexpr int SystemMs = 12; // the USB frame, the system's scheduling and the event loop
  return latencyTimerMs ? *latencyTimerMs + SystemMs : DefaultDeliveryMs;
}

int CharacterBits(int parityIndex) { return parityIndex == 0 ? 10 : 11; }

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
  return (35LL * CharacterBits(line.parityIndex) * 100000 + rate - 1) / rate;
}

int QuickWaitMs(const LineSetting &line) {
  return WholeMs(WireMicroseconds(ProbeRequestBytes, line) + FrameGapMicroseconds(line));
}

int ReplyWireMs(const LineSetting &line) { return WholeMs(WireMicroseconds(ProbeReplyBytes, line)); }

int PromptWaitMs(const LineSetting &line, int deliveryMs) {
  constexpr int PromptTurnaroundMs = 50; // what most field devices take
  return WholeMs(WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line)) + PromptTurnaroundMs + deliveryMs;
}

int ThoroughWaitMs(const LineSetting &line, int maxTurnaroundMs, int deliveryMs) {
  return WholeMs(WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line)) + maxTurnaroundMs + deliveryMs;
}
