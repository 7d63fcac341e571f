#pragma once
// The soak's random choices, all from one seeded generator: the device's
// line for a stretch of exchanges, and each exchange's fault together with
// what the tool must make of it.
#include "device/DeviceFaults.h"
#include "device/ReplySchedule.h"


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
  StrayEcho,     // 1-3 stray bytes from the adapter's switch, its echo, the reply: still OK
  ChangedEcho,   // an echo with one byte changed (stray bytes or not), the reply: still OK
  EchoFormAlone, // stray bytes and/or a changed echo, no device answering: nothing reported
  Starved,       // the device's writes fell behind its schedule: judged for safety only
};
constexpr int FaultKinds = 16;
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
  simdev::Bytes received;               // all the tool is sent back: echo, then reply
  std::vector<simdev::ReplyChunk> chunks; // when its parts are to be written
  std::vector<simdev::Bytes> handlings; // the bytes of each handling, in order
  bool valid = false;                   // to be reported exactly once
};

// The communication test, with a fault drawn at random. Faults whose outcome
// a noisy machine could change, or that by chance still form a valid reply,
// are drawn again.
Exchange DrawTest(Rng &rng, const Line &line);
// The reply to request without faults but the adapter's echo given, on line.
Exchange Clean(const simdev::Bytes &request, const Line &line, const simdev::DeviceFaults &echo = {});

// The adapter's echo in one of its forms: exact, after stray bytes, with a
// byte changed, or both.
void DrawEcho(Rng &rng, size_t requestSize, simdev::DeviceFaults &f);

// True when the device wrote x's parts as planned, none of them so late
// that the tool's quiet time could cut where the plan does not.
bool KeptSchedule(const Exchange &x, const std::vector<simdev::ReplyChunk> &writes);

// A model C3 device at `id` given the new ID `newId`, 19200 and odd parity
// confirms with the first 8 bytes of its own request.
struct PrefixPair {
  int id, newId;
};
PrefixPair DrawPrefixPair(Rng &rng);

// The frame of the communication test for a device ID.
simdev::Bytes TestRequest(int id);

} // namespace soak
