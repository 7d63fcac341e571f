#pragma once
// The order of a search for a device whose ID and line setting are unknown:
// which line settings and IDs are probed, in which blocks, and how long the
// search still takes.
#include "protocol/DeviceId.h"
#include "serial/LineSetting.h"
#include "serial/LineTable.h"
#include <optional>
#include <vector>

// A device found, or the probe being tried: list indices as the connection
// fields have them (0 = 9600/NONE, 1 = 19200/EVEN, 2 = 38400/ODD).
struct FoundDevice {
  int id = 0;
  int baudIndex = 0;
  int parityIndex = 0;
};
bool operator==(const FoundDevice &a, const FoundDevice &b);

// Every line setting of the line table: the fields' first, then the others
// in table order, baud before parity. An index outside the table counts as
// the first row.
std::vector<LineSetting> LineOrder(int baudIndex, int parityIndex);

// IDs 1..lastId: the fields' ID (when it is one of them), then 1, the usual
// factory ID, then the rest upwards; none twice.
std::vector<int> IdOrder(std::optional<int> fieldId, int lastId = HighestId);

// IDs probed at one line setting in one go, on a port opened for it.
struct ProbeBlock {
  LineSetting line;
  std::vector<int> ids;
  bool thorough = false; // each probe waits for the slowest device
};

// The likely IDs (the leading part of `ids` up to and including ID 1) at
// every line setting first, each probe waiting for the slowest device, so
// that a factory-set device is found within seconds whatever its line
// setting and turnaround; then the rest at every line setting, quickly.
std::vector<ProbeBlock> SweepPlan(const std::vector<LineSetting> &lines, const std::vector<int> &ids);
