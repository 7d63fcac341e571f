#pragma once
// Interpretation of one collected response: alignment on the ID byte,
// ID check, frame check (IsCheckedFrame: four bytes at least, CRC) and the
// function code.
#include "protocol/DeviceId.h"
#include "protocol/Verdict.h"

// A whole valid reply as TestOk, SettingConfirmed, Exception or
// OtherFunction; CrcFailure when the bytes from the ID on are no checked frame;
// OtherId (no bytes) when no byte is the ID. Leading bytes before the first
// byte equal to `id` are skipped; with no such byte nothing is skipped.
Verdict InterpretBytes(const ByteBlock &received, DeviceId id);
