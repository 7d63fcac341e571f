#pragma once
// Test helpers: frames written as hex text, received text as bytes.
#include "Main/Frames.h"
#include <QString>
#include <QStringList>

inline ByteBlock Bytes(const QString &hex) {
  ByteBlock block;
  for (const QString &pair : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    block.push_back(static_cast<uint8_t>(pair.toUInt(nullptr, 16)));
  return block;
}

inline QString Received(const ByteBlock &bytes) {
  return QString::fromLatin1(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
