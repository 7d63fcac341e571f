/*
 * Reads the text in one pass: blanks, sign, hex prefix, then digits gathered as an unsigned
 * magnitude. The sign is applied last, and any failure leaves through Refuse, which throws.
 */
#include "protocol/IntConvert.h"
#include "protocol/Errors.h"

namespace {

[[noreturn]] void Refuse(const QString &text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

} // namespace

int32_t StrToInt(const QString &text) {
  const QStringView s(text);
  qsizetype i = 0;
  while (i < s.size() && s[i] == u' ') ++i;

  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

  bool hex = false;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Catches an empty text, blanks only, a lone sign and a bare prefix such as "0x".
  if (i == s.size()) Refuse(text); // no digits at all

  // Hex texts cover all 32 bits and wrap into the signed range ("$FFFFFFFF"
  // is -1); decimal texts must lie inside it.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  const int base = hex ? 16 : 10;
  uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const int digit = hex ? HexDigit(s[i].unicode()) : (s[i] >= u'0' && s[i] <= u'9' ? s[i].unicode() - u'0' : -1);
    if (digit < 0) Refuse(text);
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
    // Tested after every digit, so the 64-bit magnitude cannot overflow however long the text is.
    if (magnitude > limit) Refuse(text);
  }
  const uint32_t bits = static_cast<uint32_t>(magnitude);
  // Negating as unsigned keeps "-2147483648" valid: 0u - 0x80000000 is 0x80000000 again, where
  // negating a signed value would overflow.
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}
