#pragma once
// The soak's random choices, all from one seeded generator: the device's
// line for a stretch of exchanges, and each exchange's fault together with
// what the tool must make of it.
#include "device/DeviceFaults.h"

#include <random>
#include <vector>

namespace soak {

enum class Fault {
  None,              // a clean reply
  GarbageSkipped,    // noise without the ID byte before the reply: still OK
  GarbageMisleading, // noise holding the ID byte: the reply is dropped
  BadCrc,
  WrongId,
  Exception, // function code | 0x80
  NoReply,
  GapKept,  // a pause that leaves the reply one response: still OK
  GapSplit, // a pause that makes two responses, neither OK
  Unplug,   // the device gone in mid-reply
  Echo,      // the adapter sends the request back before the reply: still OK
  EchoAlone, // the adapter's echo and no device answering: nothing reported
};
constexpr int FaultKinds = 12;
const char *Name(Fault fault);

using Rng = std::mt19937_64;

// The device as it is for a stretch of exchanges.
struct Line {
  simdev::DeviceState state;
  int burstMs = 0; // 0: byte by byte at line speed; else USB-style bursts
};

// A device for a fresh stretch; on every line a clean reply is one response.
Line DrawLine(Rng &rng);
// Other settings for the present device, as its SETTING command gives them;
// model and timing stay.
simdev::DeviceState DrawSettings(Rng &rng, const Line &now);

struct Exchange {
  Fault fault = Fault::None;
  simdev::Bytes request;                // the frame the tool must send
  simdev::DeviceFaults faults;          // told to the device beforehand
  std::vector<simdev::Bytes> handlings; // the bytes of each handling, in order
  bool valid = false;                   // to be reported exactly once
};

// The communication test, with a fault drawn at random. Faults whose outcome
// a noisy machine could change, or that by chance still form a valid reply,
// are drawn again.
Exchange DrawTest(Rng &rng, const Line &line);
// The reply to request without faults, on line.
Exchange Clean(const simdev::Bytes &request, const Line &line);

// The frame of the communication test for a device ID.
simdev::Bytes TestRequest(int id);

} // namespace soak
