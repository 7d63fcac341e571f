#pragma once
// The command line of device-simulator.
#include "device/Bus.h"
#include "device/PtyDevice.h"

#include <optional>
#include <string>
#include <vector>

namespace simdev {

struct DeviceArgs {
  DeviceOptions options; // logging on
  std::string linkPath;  // empty: no link to the slave
  // Settings given on the command line; they win over a state file.
  std::optional<int> id, baud, parity, model;
  // The line model, asked for by any of its options: the devices given with
  // --device (none: the one device of the options above) and the adapter.
  bool onLine = false;
  LineOptions line;
};

// Parses the arguments after the program name; nothing, with a reason in
// *error, when they are not valid.
std::optional<DeviceArgs> ParseDeviceArgs(const std::vector<std::string> &args, std::string *error);

// The state to start in: the file's (if any) or the defaults, then what the
// command line gives.
DeviceState StartState(const DeviceArgs &args, const std::optional<DeviceState> &fromFile);

// The line to run when args.onLine: every device commits the faults given,
// the adapter echoes when --echo is given.
LineOptions LineFor(const DeviceArgs &args);

std::string DeviceUsage();

// How --device names a way of confirming a setting: "standard", "request", "changed".
std::string ConfirmationName(Confirmation confirmation);

} // namespace simdev
