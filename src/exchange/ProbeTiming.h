#pragma once
// How long one probe of the search waits, from the line speed: the
// request's time on the wire, the device's turnaround and the reply's time
// on the wire.
#include "exchange/FindPlan.h"

constexpr int ProbeRequestBytes = 8; // read of one input register
constexpr int ProbeReplyBytes = 7;   // its normal reply, the longer of the two
// Most devices answer within a few milliseconds; a slower one answers
// during the next probes and is caught by its own ID byte.
constexpr int TurnaroundAllowanceMs = 10;
// A device that has shown itself late is given this much to answer again.
constexpr int ConfirmAllowanceMs = 250;
// After the last probe at a line setting, for a late reply to come in.
constexpr int LateReplyWaitMs = 100;

int BaudRate(int baudIndex); // 9600, 19200 or 38400
// Start bit, eight data bits, the parity bit when there is one, stop bit.
int CharacterBits(int parityIndex);
// Microseconds that `bytes` characters take on the line.
long long WireMicroseconds(int bytes, const LineSetting &line);

// The wait after a probe: request + turnaround allowance + reply, whole ms
// rounded up.
int ProbeWaitMs(const LineSetting &line);
// The wait after a confirmation probe.
int ConfirmWaitMs(const LineSetting &line);
