// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How closely frames may follow each other on an RS-485 line: a frame's
// time on the wire, the 3.5 characters of silence that end it, and a margin
// so that the silence the devices see is never shorter.
#include "serial/LineSetting.h"

// Start bit, eight data bits, the parity bit when there is one, stop bit.
int CharacterBits(int parityIndex);
// Microseconds that `bytes` characters take on the line.
long long WireMicroseconds(int bytes, const LineSetting &line);
// The silence that ends a frame: 3.5 characters, 1.75 ms above 19200 baud.
long long FrameGapMicroseconds(const LineSetting &line);

// What the silence after a frame needs on top of the 3.5 characters: a USB
// adapter puts a write on the line at its next 1 ms USB frame, so a write
// can reach the line up to 1 ms later than the one after it; and the
// machine may start a write a little after its time was taken (0.5 ms
// more). A write is timed to the microsecond, so the clock's whole ms take
// nothing from it, and a timer running late only lengthens the silence.
constexpr long long SafeGapMarginUs = 1500;

// From writing a frame of `bytes` characters to writing the next: its wire
// time, the 3.5 characters and the margin.
long long SafeGapUs(int bytes, const LineSetting &line);
// The same in whole ms, rounded up.
int SafeGapMs(int bytes, const LineSetting &line);
