/*
 * Sorts received bytes in one pass: find the ID, copy from there to the end, check that copy, then
 * choose the kind by function code.
 */
#include "protocol/Response.h"

#include <algorithm>

Verdict InterpretBytes(const ByteBlock &received, DeviceId id) {
  // A reply behind leading noise still lines up on its ID.
  const auto isId = [id](uint8_t b) { return b == id.Value(); };
  auto start = std::find_if(received.begin(), received.end(), isId);
  if (start == received.end())
    return {VerdictKind::OtherId, {}};

  Verdict verdict{VerdictKind::CrcFailure, ByteBlock(start, received.end())};
  const ByteBlock &bytes = verdict.bytes;
  if (!IsCheckedFrame(bytes)) return verdict;
  // IsCheckedFrame accepts nothing under four bytes, so bytes[1] exists here.
  if (bytes[1] == 0x04) verdict.kind = VerdictKind::TestOk;
  else if (bytes[1] == 0x10) verdict.kind = VerdictKind::SettingConfirmed;
  else if ((bytes[1] & 0x80) != 0 && bytes.size() == 5) verdict.kind = VerdictKind::Exception;
  else verdict.kind = VerdictKind::OtherFunction;
  return verdict;
}
