#pragma once
// Turns fuzzer bytes into the texts the tool handles, and checks properties.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A property that must hold; libFuzzer keeps the input that breaks it.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

// One character per byte, code = byte value: how received bytes arrive.
inline QString Latin1Text(const uint8_t *data, size_t size) {
  return QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Pairs of bytes as arbitrary 16-bit codes, so typed text beyond Latin-1 is
// covered too; an odd last byte is dropped.
inline QString Utf16Text(const uint8_t *data, size_t size) {
  QString text;
  for (size_t i = 0; i + 1 < size; i += 2) text += QChar(char16_t(data[i] | data[i + 1] << 8));
  return text;
}
