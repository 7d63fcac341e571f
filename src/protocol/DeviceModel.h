// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device models the tool can set, one table: a row's position is the
// window's MODEL list index (CBModel) and the console's --model value's, and
// its setting frame's layout (Frames.cpp) follows it.
#include <iterator>
#include <optional>

enum class DeviceModel { TorvaneA1, TorvaneB2, TorvaneC3 };

struct ModelRow {
  DeviceModel model;
  const char *name; // the MODEL list's item and the service record's model
  const char *code; // the console program's --model value
};
inline constexpr ModelRow ModelRows[] = {
    {DeviceModel::TorvaneA1, "Torvane A1", "A1"},
    {DeviceModel::TorvaneB2, "Torvane B2", "B2"},
    {DeviceModel::TorvaneC3, "Torvane C3", "C3"},
};
inline constexpr int ModelCount = static_cast<int>(std::size(ModelRows));

constexpr int ModelIndex(DeviceModel model) { return static_cast<int>(model); }
// The model at a list index; none outside the table (no model chosen).
constexpr std::optional<DeviceModel> ModelAt(int index) {
  if (index < 0 || index >= ModelCount) return std::nullopt;
  return ModelRows[index].model;
}
