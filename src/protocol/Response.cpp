#include "protocol/Response.h"
#include "protocol/IntConvert.h"

#include <algorithm>

ResponseOutcome InterpretBytes(const ByteBlock &received, int32_t id) {
  // A reply behind leading noise still lines up on its ID.
  auto start = std::find(received.begin(), received.end(), id);
  if (start == received.end())
    start = received.begin();
  if (start == received.end() || *start != id)
    return {};

  ResponseOutcome outcome;
  outcome.bytes.assign(start, received.end());
  if (!IsCheckedFrame(outcome.bytes)) return outcome;
  switch (outcome.bytes[1]) {
  case 0x04: outcome.verdict = ResponseVerdict::TestOk; break;
  case 0x10: outcome.verdict = ResponseVerdict::SettingDone; break;
  default: outcome.verdict = ResponseVerdict::OtherCode; break;
  }
  return outcome;
}

ResponseOutcome InterpretResponse(const QString &rcvText, const QString &idText) {
  const int32_t id = StrToInt(idText);
  return InterpretBytes(ReceivedBytes(rcvText), id);
}
