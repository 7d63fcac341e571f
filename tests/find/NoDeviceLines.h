#pragma once
// The lines without a device that a search must never find one on, as a
// test parameter named after each.
#include "support/LinePeer.h"

#include <gtest/gtest.h>
#include <string>

inline auto NoDeviceLines() {
  return testing::Values(LinePeer::Mode::Silent, LinePeer::Mode::Echo, LinePeer::Mode::Noise);
}

inline std::string LineName(const testing::TestParamInfo<LinePeer::Mode> &info) {
  switch (info.param) {
  case LinePeer::Mode::Silent: return "Silent";
  case LinePeer::Mode::Echo: return "EchoingAdapter";
  case LinePeer::Mode::Noise: return "Noise";
  }
  return "Unknown";
}
