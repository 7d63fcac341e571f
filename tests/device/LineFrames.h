#pragma once
// Devices and frames the line tests are built from.
#include "device/Bus.h"
#include "device/DeviceProtocol.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace linetest {

inline simdev::StationOptions Device(int id, int turnaroundMs, int baud = 0, int model = 0, int parity = 0) {
  simdev::StationOptions station;
  station.state = {id, baud, parity, model};
  station.turnaroundMs = turnaroundMs;
  return station;
}

// A read of input registers, as the host sends it.
inline simdev::Bytes Read(int id, int first, int count) {
  return simdev::WithCrc({static_cast<uint8_t>(id), simdev::ReadInputRegisters, 0, static_cast<uint8_t>(first), 0,
                          static_cast<uint8_t>(count)});
}

// The genuine reply of a device in this state.
inline simdev::Bytes ReplyOf(const simdev::Bytes &request, const simdev::DeviceState &state) {
  return simdev::Respond(request, state).reply;
}

// Nothing in these bytes could start a reply: no byte is a unit ID.
inline bool NoReplyCanStartIn(const simdev::Bytes &bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](uint8_t b) { return simdev::ValidId(b); });
}

inline simdev::Bytes Joined(simdev::Bytes a, const simdev::Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Line time for tests played in process: a whole millisecond, as USB frames count.
inline const simdev::LineTime T0 = simdev::LineTime{} + std::chrono::hours(1);

// Bytes the host received in one go.
struct Delivery {
  simdev::LineTime at;
  simdev::Bytes bytes;
};

// Plays the line event by event up to 'until' while the host's port is as given.
inline std::vector<Delivery> Play(simdev::Bus &bus, simdev::LineTime until, const simdev::HostPort &port) {
  std::vector<Delivery> deliveries;
  for (std::optional<simdev::LineTime> next; (next = bus.NextEvent()) && *next <= until;) {
    simdev::Bytes bytes = bus.Advance(*next, port);
    if (!bytes.empty())
      deliveries.push_back({*next, std::move(bytes)});
  }
  return deliveries;
}

inline simdev::Bytes Concatenated(const std::vector<Delivery> &deliveries) {
  simdev::Bytes all;
  for (const Delivery &d : deliveries)
    all.insert(all.end(), d.bytes.begin(), d.bytes.end());
  return all;
}

} // namespace linetest
