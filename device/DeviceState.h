#pragma once
// What the simulated field device holds and the wire it talks on.
#include <cstdint>
#include <vector>

namespace simdev {

using Bytes = std::vector<uint8_t>;

// Indices as the frames carry them: baud as in BaudRates below;
// parity 0 = none, 1 = even, 2 = odd; model 0 = "Torvane A1",
// 1 = "Torvane B2", 2 = "Torvane C3".
struct DeviceState {
  int id = 1;
  int baud = 0;
  int parity = 0;
  int model = 0;
  bool operator==(const DeviceState &o) const {
    return id == o.id && baud == o.baud && parity == o.parity && model == o.model;
  }
  bool operator!=(const DeviceState &o) const { return !(*this == o); }
};

// The device's own table of baud rates, by baud index: it is a peer of the
// tool, not a user of the tool's table.
inline constexpr int BaudRates[] = {9600, 19200, 38400};
inline constexpr int BaudCount = static_cast<int>(sizeof BaudRates / sizeof BaudRates[0]);

bool ValidId(int id);       // 1..247, the Modbus unicast addresses
bool ValidBaud(int index);  // an index of BaudRates
bool ValidIndex(int index); // 0..2 for parity and model
bool Valid(const DeviceState &state);

int BaudRate(int baudIndex); // the table's rate; 0 for another index
// Bits one character occupies on the line: start, 8 data, parity, 1 stop.
int CharacterBits(int parityIndex);

} // namespace simdev
