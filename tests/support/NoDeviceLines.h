#pragma once
// The lines without a device that a search must never find one on, as a
// test parameter named after each.
#include "support/LinePeer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

inline auto NoDeviceLines() {
  return testing::Values(LinePeer::Mode::Silent, LinePeer::Mode::Echo, LinePeer::Mode::Noise);
}

inline std::string ModeName(LinePeer::Mode mode) {
  switch (mode) {
  case LinePeer::Mode::Silent: return "Silent";
  case LinePeer::Mode::Echo: return "EchoingAdapter";
  case LinePeer::Mode::Noise: return "Noise";
  }
  return "Unknown";
}

inline std::string LineName(const testing::TestParamInfo<LinePeer::Mode> &info) { return ModeName(info.param); }

// Failures and test lists name the line, not its bytes.
inline void PrintTo(LinePeer::Mode mode, std::ostream *out) { *out << ModeName(mode); }
