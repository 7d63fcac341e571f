#pragma once
// How long the search's probes wait, from the line speed: the request's time
// on the wire, the silence that ends a frame, the device's turnaround, the
// reply's time on the wire and the adapter's delivery delay.
#include "exchange/FindPlan.h"
#include "exchange/LinePace.h"
#include <optional>

constexpr int ProbeRequestBytes = 8; // read of one input register
constexpr int ProbeReplyBytes = 7;   // its normal reply, the longer of the two
constexpr int ProbeExceptionBytes = 5; // its exception reply
// Where the port's latency timer cannot be read: as for a USB adapter that
// hands received bytes over every 16 ms, FTDI's default.
constexpr int DefaultDeliveryMs = 28;
// How late received bytes reach the search: the adapter's latency timer
// and a little for the system; the fixed allowance where it is unknown.
int DeliveryAllowanceMs(std::optional<int> latencyTimerMs);
// The slowest device the search waits for unless told otherwise.
constexpr int DefaultMaxTurnaroundMs = 500;

// The wait after a quick probe: the line's safe gap after it (LinePace).
// The next probe goes out right after it; a device answering meanwhile is
// talked over, and the bytes heard are rechecked.
int QuickWaitMs(const LineSetting &line);
// The reply's time on the wire, whole ms rounded up.
int ReplyWireMs(const LineSetting &line);
// The wait after the ID field's ID in the first pass: a device that answers
// within 50 ms, as most do, is heard before the next probe (ID 1) goes out.
int PromptWaitMs(const LineSetting &line, int deliveryMs);
// The wait after a thorough probe, long enough for the slowest device's
// reply to be in: request + maxTurnaroundMs + reply + delivery. Bytes heard
// later than this after a probe are no reply to it.
int ThoroughWaitMs(const LineSetting &line, int maxTurnaroundMs, int deliveryMs);
