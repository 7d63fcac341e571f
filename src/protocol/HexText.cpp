/*
 * Every display goes through CharHex one character at a time, so they differ only in the blanks
 * they add.
 */
#include "protocol/HexText.h"

namespace {

// At least two upper-case digits; received text never exceeds 0xFF.
QString CharHex(QChar c) {
  // The width 2 is a minimum, filled with zeros: code 10 gives "0A".
  return QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString HexDisplay(const QString &sStr) {
  QString hex;
  hex.reserve(sStr.size() * 2);
  for (QChar c : sStr) hex += CharHex(c);
  return hex;
}

QString OneSpace_HexDisplay(const QString &sStr) {
  if (sStr.size() == 1) return CharHex(sStr.front());
  QString hex;
  hex.reserve(sStr.size() * 3);
  for (QChar c : sStr) hex += CharHex(c) + QLatin1Char(' ');
  return hex;
}

QString ByteToHexDisplay(uint8_t iByte) { return CharHex(QChar(char16_t(iByte))); }
