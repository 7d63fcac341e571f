/*
 * Adds up how long a probe waits, rounding the wire time up to whole milliseconds before the fixed
 * allowances are added.
 */
#include "exchange/ProbeTiming.h"

namespace {

int WholeMs(long long microseconds) { return static_cast<int>((microseconds + 999) / 1000); }

} // namespace

// A 16 ms latency timer gives 28 ms, the same as the default.
int DeliveryAllowanceMs(std::optional<int> latencyTimerMs) {
  constexpr int SystemMs = 12; // the USB frame, the system's scheduling and the event loop
  return latencyTimerMs ? *latencyTimerMs + SystemMs : DefaultDeliveryMs;
}

int QuickWaitMs(const LineSetting &line) { return SafeGapMs(ProbeRequestBytes, line); }

int ReplyWireMs(const LineSetting &line) { return WholeMs(WireMicroseconds(ProbeReplyBytes, line)); }

int PromptWaitMs(const LineSetting &line, int deliveryMs) {
  constexpr int PromptTurnaroundMs = 50; // what most field devices take
  // At 9600 baud without parity, 15 characters take 15625 us, so 16 + 50 + 28 = 94 ms.
  return WholeMs(WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line)) + PromptTurnaroundMs + deliveryMs;
}

int ThoroughWaitMs(const LineSetting &line, int maxTurnaroundMs, int deliveryMs) {
  return WholeMs(WireMicroseconds(ProbeRequestBytes + ProbeReplyBytes, line)) + maxTurnaroundMs + deliveryMs;
}
