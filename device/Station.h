#pragma once
// One device on the line: its settings, its turnaround and what it makes of
// the frames that reach it. When its reply goes out is its own affair; whether
// the reply survives the line is the bus's.
#include "device/DeviceFaults.h"
#include "device/WireTime.h"

#include <optional>
#include <random>

namespace simdev {

// The host's port as the line sees it: its baud rate, and its parity index
// where the line can tell it. A pty cannot: its characters then take 10 bits
// and every device takes them at its own parity.
struct HostPort {
  int baudRate = 9600; // 0: a rate the pty cannot name
  std::optional<int> parity{};
  int CharacterBits() const { return simdev::CharacterBits(parity.value_or(0)); }
  bool operator==(const HostPort &o) const { return baudRate == o.baudRate && parity == o.parity; }
  bool operator!=(const HostPort &o) const { return !(*this == o); }
};

struct StationOptions {
  DeviceState state;
  int turnaroundMs = 3; // from the end of the request to the start of the reply
  int jitterMs = 0;     // plus up to this much, drawn from the line's seed
  int ignoreEvery = 0;  // every this many'th request it hears goes unanswered; 0: none
  int badCrcEvery = 0;  // every this many'th reply goes out with its CRC failing; 0: none
  DeviceFaults faults{}; // its echo setting is the adapter's business, not the device's
  // When it is plugged into the line, in ms from the line's start: it joins
  // after joinMs and leaves after leaveMs; nothing: only when told (Bus::Join,
  // Bus::Leave). Off the line it hears nothing; a reply it has begun still
  // goes out.
  std::optional<int> joinMs = 0;
  std::optional<int> leaveMs{};
  Confirmation confirmation = Confirmation::Standard;
};

// A reply as it goes out: each byte with the line time of its last bit.
struct StationReply {
  Bytes bytes;
  LineTime start;
  std::vector<LineTime> ends;
};

class Station {
public:
  // start: the line time its join and leave delays count from.
  Station(const StationOptions &options, LineTime start);

  const DeviceState &State() const { return state_; }
  // Every frame that reached it intact at its own rate while it listened.
  const std::vector<Bytes> &Heard() const { return heard_; }
  // A device busy answering, from the end of the request to the end of its
  // reply, hears nothing.
  bool Listening(LineTime at) const { return at >= busyUntil_; }
  // Characters at another rate or parity are garbage to it, and its own to such a host.
  bool Understands(const HostPort &host) const {
    return host.baudRate == BaudRate(state_.baud) && (!host.parity || *host.parity == state_.parity);
  }
  // Plugged in over the whole of [from, to].
  bool OnLine(LineTime from, LineTime to) const { return from >= joins_ && to < leaves_; }
  void Join(LineTime at) {
    joins_ = at;
    leaves_ = LineTime::max();
  }
  void Leave(LineTime at) { leaves_ = at; }

  // A frame that ended at 'end' reached it, and it knew the frame had ended
  // at 'known' (the silence after it, or its length); the reply it starts,
  // if any, after its turnaround and not before 'known'.
  std::optional<StationReply> Hear(const Bytes &frame, LineTime end, LineTime known, std::mt19937 &rng);
  // Its reply has left: settings the reply confirmed take effect.
  void ReplySent() { state_ = next_; }

private:
  StationOptions options_;
  DeviceState state_, next_;
  std::vector<Bytes> heard_;
  int ignoreCount_ = 0, replyCount_ = 0;
  LineTime busyUntil_{};
  LineTime joins_, leaves_;
};

} // namespace simdev
