#pragma once
// How long bytes occupy a serial line, and the silence that ends a frame.
#include <chrono>
#include <cstddef>

namespace simdev {

using LineClock = std::chrono::steady_clock;
using LineTime = LineClock::time_point;

// One character: start bit, 8 data bits, parity bit if any, stop bit.
std::chrono::nanoseconds CharacterTime(int baudRate, int characterBits);

// Modbus RTU ends a frame after 3.5 character times of silence: characters
// closer together than this are one frame to a receiver.
std::chrono::nanoseconds FrameSilence(int baudRate, int characterBits);

// The silence a pty's reader waits for: 3.5 characters, a few ms at least,
// as the host's writes reach a pty in pieces when it is busy.
std::chrono::nanoseconds SilentInterval(int baudRate, int characterBits);

} // namespace simdev
