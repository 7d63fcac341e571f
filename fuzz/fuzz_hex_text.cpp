// Hex parsers and renderers against independent references.
#include "FuzzInput.h"
#include "protocol/HexText.h"
#include "protocol/Qb_lib02.h"
#include <cstdio>

namespace {

// Digit value: a..z fold to upper case; anything not 0-9/A-F counts as 0.
unsigned ReferenceDigit(char16_t c) {
  if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  const char16_t digits[] = u"0123456789ABCDEF";
  for (unsigned v = 0; v < 16; ++v)
    if (digits[v] == c) return v;
  return 0;
}

unsigned ReferenceParse(const QString &text, qsizetype maxDigits) {
  if (text.size() > maxDigits) return 0;
  unsigned value = 0;
  for (qsizetype k = 0; k < text.size(); ++k) value = value * 16 + ReferenceDigit(text[k].unicode());
  return value;
}

QString ReferenceGroup(char16_t code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(code));
  return QString::fromLatin1(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const QString text = data[0] & 1 ? Utf16Text(data + 1, size - 1) : Latin1Text(data + 1, size - 1);

  // Parsers work on their own copy: the caller's text is left as it was.
  const QString before = text;
  Require(HexToByte(text) == ReferenceParse(text, 2));
  Require(HexToWord(text) == ReferenceParse(text, 4));
  Require(text == before);
  for (QChar c : text) {
    const char16_t code = c.unicode();
    QChar folded = c;
    Require(HexCharValue(folded) == ReferenceDigit(code));
    Require(folded.unicode() == (code >= u'a' && code <= u'z' ? code - 32 : code));
  }

  QString joined, spaced;
  for (QChar c : text) {
    joined += ReferenceGroup(c.unicode());
    spaced += ReferenceGroup(c.unicode()) + QLatin1Char(' ');
  }
  if (text.size() == 1) spaced = joined;
  Require(HexDisplay(text) == joined);
  Require(OneSpace_HexDisplay(text) == spaced);
  Require(ByteToHexDisplay(data[0]) == ReferenceGroup(data[0]));

  // Received text (codes 0..255) survives rendering and parsing back.
  const QString received = Latin1Text(data + 1, size - 1);
  const QString hex = HexDisplay(received);
  Require(hex.size() == 2 * received.size());
  for (qsizetype i = 0; i < received.size(); ++i) Require(HexToByte(hex.mid(2 * i, 2)) == received[i].unicode());
  return 0;
}
