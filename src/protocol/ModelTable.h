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
