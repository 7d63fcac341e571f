#include "protocol/Response.h"
#include "protocol/HexText.h"
#include "protocol/Qb_lib02.h"
#include "protocol/IntConvert.h"

namespace {

// Drops the bytes (digit pairs) before the first one equal to the ID, so a
// reply behind leading noise still lines up; with no such byte, nothing.
QString AlignOnId(const QString &hex, int32_t id) {
  if (id < 0 || id > 0xFF) return hex;
  const QString idHex = ByteToHexDisplay(static_cast<uint8_t>(id));
  for (qsizetype pos = 0; pos + 1 < hex.size(); pos += 2) {
    if (QStringView(hex).mid(pos, 2) == idHex) return hex.mid(pos);
  }
  return hex;
}

ByteBlock DecodePairs(const QString &hex) {
  ByteBlock bytes;
  bytes.reserve(static_cast<size_t>(hex.size() / 2));
  for (qsizetype pos = 0; pos + 1 < hex.size(); pos += 2) bytes.push_back(HexToByte(hex.mid(pos, 2)));
  return bytes;
}

} // namespace

ResponseOutcome InterpretResponse(const QString &rcvText, const QString &idText) {
  const int32_t id = StrToInt(idText);
  const QString hex = AlignOnId(HexDisplay(rcvText), id);
  if (HexToByte(hex.left(2)) != id) return {};

  ResponseOutcome outcome;
  outcome.bytes = DecodePairs(hex);
  if (!Check_CRC16(outcome.bytes)) return outcome;
  switch (outcome.bytes[1]) {
  case 0x04: outcome.verdict = ResponseVerdict::TestOk; break;
  case 0x10: outcome.verdict = ResponseVerdict::SettingDone; break;
  default: outcome.verdict = ResponseVerdict::OtherCode; break;
  }
  return outcome;
}
