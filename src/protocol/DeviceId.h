// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device IDs: the address a frame carries and a reply must start with.
#include <QString>
#include <cstdint>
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

// The ID a reply must carry: known, or the ID field as the operator typed it,
// converted only when a reply must be checked against it (EConvertError then,
// as the handling raises it).
class ExpectedId {
public:
  ExpectedId(DeviceId id) : id_(id) {}
  static ExpectedId FromField(const QString &text);
  // Raises EConvertError when the field holds no integer.
  DeviceId Id() const;
  // None when the field holds no integer.
  std::optional<DeviceId> IdQuietly() const;

private:
  ExpectedId() = default;
  std::optional<DeviceId> id_;
  QString text_;
};
