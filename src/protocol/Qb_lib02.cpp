/*
 * Evaluates hex text digit by digit, with HexToByte narrowing what HexToWord computes.
 */
#include "protocol/Qb_lib02.h"

uint8_t HexCharValue(QChar &c) {
  const char16_t code = c.unicode();
  if (code >= u'a' && code <= u'z') c = QChar(char16_t(code - 32));
  const char16_t folded = c.unicode();
  if (folded >= u'0' && folded <= u'9') return static_cast<uint8_t>(folded - u'0');
  if (folded >= u'A' && folded <= u'F') return static_cast<uint8_t>(folded - u'A' + 10);
  return 0;
}

uint8_t HexToByte(QString text) {
  if (text.size() > 2) return 0;
  // Two digits give at most 0xFF, so the cast loses nothing.
  return static_cast<uint8_t>(HexToWord(text));
}

uint16_t HexToWord(QString text) {
  if (text.size() > 4) return 0;
  uint16_t value = 0;
  // Folding changes only this function's own copy; "1G" gives 16.
  for (QChar &c : text) value = static_cast<uint16_t>(value * 16 + HexCharValue(c));
  return value;
}
