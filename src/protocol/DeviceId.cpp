// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/DeviceId.h"
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"

// Makes device IDs from a frame's first byte or an ID field's text; the quiet forms turn
// EConvertError into no value and let other exceptions through.
DeviceId AddressOf(uint8_t firstByte) { return DeviceId(firstByte); }

DeviceId IdFromField(const QString &text) { return DeviceId(StrToInt(text)); }

std::optional<DeviceId> IdFromFieldQuietly(const QString &text) {
  return ExpectedId([&text] { return IdFromField(text); }).IdQuietly();
}

std::optional<DeviceId> ExpectedId::IdQuietly() const {
  try {
    return Id();
  } catch (const EConvertError &) {
    return std::nullopt;
  }
}
