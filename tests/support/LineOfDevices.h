#pragma once
// A whole simulated RS-485 line from a list of devices (ID, baud index,
// turnaround) behind an adapter: how the finder's tests and benchmark set
// one up.
#include "device/Bus.h"

#include <vector>

struct LineDevice {
  int id, baud, turnaroundMs;
};

inline simdev::LineOptions LineOf(const std::vector<LineDevice> &devices, const simdev::AdapterOptions &adapter = {}) {
  simdev::LineOptions line;
  for (const LineDevice &d : devices) {
    simdev::StationOptions station;
    station.state.id = d.id;
    station.state.baud = d.baud;
    station.turnaroundMs = d.turnaroundMs;
    line.stations.push_back(station);
  }
  line.adapter = adapter;
  return line;
}
