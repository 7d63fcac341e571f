// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device models the tool sets up: one table. The window's MODEL list,
// the service record's model column, the console program's --model values
// and help, its bash completion and manual pages, and the setting frame all
// follow it. A row's position is the model index (the MODEL list's index),
// so a row is only ever added at the end. The simulated device keeps a table
// of its own: it is an independent peer.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

struct ModelRow {
  const char *name;     // the MODEL list's item and the service record's model
  const char *code;     // the console's --model value
  uint16_t setRegister; // the register the setting frame writes from
  bool paddedValues;    // each value followed by a 0x00 byte: byte count 6, not 3
};
inline constexpr ModelRow ModelRows[] = {
    {"Torvane A1", "A1", 0xC170, false},
    {"Torvane B2", "B2", 0xC028, true},
    {"Torvane C3", "C3", 0xC003, false},
};
inline constexpr int ModelCount = static_cast<int>(std::size(ModelRows));

constexpr bool IsModelIndex(int index) { return index >= 0 && index < ModelCount; }

// A model the tool can set: a row of the table, by its position.
enum class DeviceModel : int {};
constexpr int ModelIndex(DeviceModel model) { return static_cast<int>(model); }
// The model at a list index; none outside the table (no model chosen).
constexpr std::optional<DeviceModel> ModelAt(int index) {
  if (!IsModelIndex(index)) return std::nullopt;
  return static_cast<DeviceModel>(index);
}
// The model of a console code ("B2"), as the table spells it.
constexpr std::optional<DeviceModel> ModelCoded(std::string_view code) {
  for (int i = 0; i < ModelCount; ++i)
    if (code == ModelRows[i].code) return static_cast<DeviceModel>(i);
  return std::nullopt;
}
