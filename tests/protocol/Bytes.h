#pragma once
// Test helpers: frames written as hex text, received text as bytes.
#include "protocol/Frames.h"
#include "device/HexBytes.h"
#include <QString>

inline ByteBlock Bytes(const QString &hex) { return simdev::HexBytes(hex.toStdString()); }

// The communication test to ID 1.
inline const ByteBlock TestFrame = Bytes("01 04 00 00 00 2C F1 D7");

inline QString Received(const ByteBlock &bytes) {
  return QString::fromLatin1(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
