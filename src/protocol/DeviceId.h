// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device IDs: the address a frame carries and a reply must start with.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The IDs a device on the line can have (0 is the broadcast address).
constexpr int LowestId = 1, HighestId = 247;

// An ID as the tool converted it. The frame carries its low byte; a reply
// must start with the whole value, so an ID outside a byte is never answered.
class DeviceId {
public:
  explicit constexpr DeviceId(int32_t value) : value_(value) {}
  constexpr int32_t Value() const { return value_; }
  constexpr uint8_t Byte() const { return static_cast<uint8_t>(value_ & 0xFF); }
  constexpr bool operator==(const DeviceId &other) const { return value_ == other.value_; }
  constexpr bool operator!=(const DeviceId &other) const { return value_ != other.value_; }

private:
  int32_t value_;
};

// The ID a frame is addressed to: its first byte.
DeviceId AddressOf(uint8_t firstByte);

// An ID field's text as the tool converts every ID field (StrToInt):
// raises EConvertError when it holds no integer.
DeviceId IdFromField(const QString &text);
// The same; none when it holds no integer.
std::optional<DeviceId> IdFromFieldQuietly(const QString &text);

// The ID a reply must carry: known, or converted only when a reply must be
// checked against it (the window's ID field, whose EConvertError the design
// raises at the handling, and only when there is something to check).
class ExpectedId {
public:
  ExpectedId(DeviceId id) : convert_([id] { return id; }) {}
  explicit ExpectedId(std::function<DeviceId()> convert) : convert_(std::move(convert)) {}
  // Raises what the conversion raises.
  DeviceId Id() const { return convert_(); }
  // None when the conversion raises EConvertError.
  std::optional<DeviceId> IdQuietly() const;

private:
  std::function<DeviceId()> convert_;
};
