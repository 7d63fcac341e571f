#pragma once
// Frames as hex text, for the device's log, its --garbage option and tests.
#include "device/DeviceState.h"

#include <string>

namespace simdev {

// Two upper-case digits and a blank after each byte: "01 04 ".
std::string HexLine(const Bytes &bytes);

// The bytes of a hex text, pairs of digits with or without blanks between
// them ("01 04 58", "0104"). Throws std::invalid_argument for anything else.
Bytes HexBytes(const std::string &text);

} // namespace simdev
