#pragma once
// Interpretation of one collected response: alignment on the ID byte,
// ID check, frame check (IsCheckedFrame: four bytes at least, CRC) and the
// function code.
#include "protocol/Frames.h"
#include <QString>
#include <cstdint>

enum class ResponseVerdict {
  Dropped,     // ID mismatch or failed frame check: no message
  TestOk,      // valid reply with function 0x04
  SettingDone, // valid reply with function 0x10
  OtherCode,   // valid frame with any other function code: no message
};

struct ResponseOutcome {
  ResponseVerdict verdict = ResponseVerdict::Dropped;
  ByteBlock bytes; // the aligned frame (empty on an ID mismatch)
};

// Leading bytes before the first byte equal to `id` are skipped; with no
// such byte nothing is skipped.
ResponseOutcome InterpretBytes(const ByteBlock &received, int32_t id);

// rcvText holds one character per received byte. The ID text is converted
// first; its failure raises EConvertError.
ResponseOutcome InterpretResponse(const QString &rcvText, const QString &idText);
