/*
 * Converts bytes to hex text and back; HexBytes accepts what HexLine writes, including its
 * trailing blank.
 */
#include "device/HexBytes.h"

#include <stdexcept>

namespace simdev {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

} // namespace

std::string HexLine(const Bytes &bytes) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    line += Digits[b >> 4];
    line += Digits[b & 0x0F];
    line += ' ';
  }
  return line;
}

Bytes HexBytes(const std::string &text) {
  Bytes bytes;
  for (size_t i = 0; i < text.size();) {
    // Blanks are skipped only between pairs; one inside a pair, as in "0 1", is no digit and
    // throws.
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const int high = DigitValue(text[i]);
    // An odd digit at the end gets -1 here and is refused below.
    const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : -1;
    if (high < 0 || low < 0)
      throw std::invalid_argument("not hex byte pairs: " + text);
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    i += 2;
  }
  return bytes;
}

} // namespace simdev
