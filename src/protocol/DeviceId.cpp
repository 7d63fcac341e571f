// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/DeviceId.h"
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"

DeviceId AddressOf(uint8_t firstByte) { return DeviceId(firstByte); }

ExpectedId ExpectedId::FromField(const QString &text) {
  ExpectedId expected;
  expected.text_ = text;
  return expected;
}

DeviceId ExpectedId::Id() const { return id_ ? *id_ : DeviceId(StrToInt(text_)); }

std::optional<DeviceId> ExpectedId::IdQuietly() const {
  try {
    return Id();
  } catch (const EConvertError &) {
    return std::nullopt;
  }
}
