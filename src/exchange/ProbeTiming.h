#pragma once
// How long the search's probes wait, from the line speed: the request's time
// on the wire, the device's turnaround, the reply's time on the wire and the
// adapter's delivery delay.
#include "exchange/FindPlan.h"

constexpr int ProbeRequestBytes = 8; // read of one input register
constexpr int ProbeReplyBytes = 7;   // its normal reply, the longer of the two
// A quick probe gives the device this long to begin its reply; a slower one
// is talked over by the next probe and rechecked by what is heard.
constexpr int TurnaroundAllowanceMs = 10;
// A USB adapter hands received bytes over in batches (FTDI: every 16 ms).
constexpr int DeliveryAllowanceMs = 20;
// The slowest device the search waits for unless told otherwise.
constexpr int DefaultMaxTurnaroundMs = 500;

// Start bit, eight data bits, the parity bit when there is one, stop bit.
int CharacterBits(int parityIndex);
// Microseconds that `bytes` characters take on the line.
long long WireMicroseconds(int bytes, const LineSetting &line);

// The wait after a quick probe: request + turnaround allowance + reply,
// whole ms rounded up.
int QuickWaitMs(const LineSetting &line);
// The wait after a thorough probe, long enough for the slowest device's
// reply to be in: request + maxTurnaroundMs + reply + delivery. Bytes heard
// later than this after a probe are no reply to it.
int ThoroughWaitMs(const LineSetting &line, int maxTurnaroundMs);
