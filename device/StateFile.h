#pragma once
// Keeps the device's settings in a small text file ("id=1" and so on, one
// per line) so that a setting change survives a restart.
#include "device/DeviceState.h"

#include <optional>
#include <string>

namespace simdev {

// The state the file holds; nothing when it is missing or not a valid state.
std::optional<DeviceState> LoadState(const std::string &path);
// Writes the file anew; false when it cannot be written.
bool SaveState(const std::string &path, const DeviceState &state);

} // namespace simdev
