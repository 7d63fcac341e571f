#pragma once
// Renders received text (one character per byte) as hex text.
#include <QString>
#include <cstdint>

QString HexDisplay(const QString &sStr);          // "0104AB"
QString OneSpace_HexDisplay(const QString &sStr); // "01 04 AB " (one char: "0A")
QString ByteToHexDisplay(uint8_t iByte);          // "0A"
