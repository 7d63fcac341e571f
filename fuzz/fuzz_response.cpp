// InterpretResponse: whatever arrives, nothing is accepted that fails the
// ID or the checksum or is shorter than four bytes, and only a non-integer ID
// text raises.
#include "FuzzInput.h"
#include "protocol/Response.h"
#include "ReferenceIntText.h"
#include "protocol/Errors.h"
#include "words/OutcomeWords.h"
#include "support/ReferenceCrc.h"
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // Low nibble of the first byte: length of the ID text; the rest is received.
  const size_t idLength = std::min<size_t>(data[0] & 0x0F, size - 1);
  const QString idText = Latin1Text(data + 1, idLength);
  const QString rcvText = Latin1Text(data + 1 + idLength, size - 1 - idLength);
  const std::optional<int32_t> id = ReferenceIntText(idText);

  Verdict outcome;
  try {
    outcome = InterpretBytes(ReceivedBytes(rcvText), IdFromField(idText));
  } catch (const EConvertError &) {
    Require(!id);
    return 0;
  }
  Require(id.has_value());

  const ByteBlock &bytes = outcome.bytes;
  const bool reported = VerdictMessage(outcome.kind).has_value();
  Require(reported == (outcome.kind == VerdictKind::TestOk || outcome.kind == VerdictKind::SettingConfirmed));
  if (!outcome.Valid()) return 0;

  // Accepted: a frame of four bytes at least carries its own checksum, low
  // byte first, starts with the ID and its function code matches the verdict.
  Require(bytes.size() >= 4);
  const size_t n = bytes.size();
  Require(ReferenceModbusCrc(bytes.data(), n - 2) == (bytes[n - 2] | bytes[n - 1] << 8));
  Require(bytes[0] == *id);
  const uint8_t function = bytes[1];
  Require((outcome.kind == VerdictKind::TestOk) == (function == 0x04));
  Require((outcome.kind == VerdictKind::SettingConfirmed) == (function == 0x10));
  return 0;
}
