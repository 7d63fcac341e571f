#include "FaultPlan.h"

#include "CollectionCut.h"
#include "device/LineAdapter.h"
#include "device/PtyDevice.h"
#include "device/ReplySchedule.h"
#include "support/EchoForms.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace soak {

namespace {

using simdev::Bytes;

// Holds a reply after its first bytes until the device is unplugged.
constexpr int HoldMs = 60 * 1000;
// Stray bytes an adapter puts ahead of its echo at most.
constexpr size_t MaxStray = 3;

int Uniform(Rng &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

int Pick(Rng &rng, std::initializer_list<double> weights) {
  return std::discrete_distribution<int>(weights)(rng);
}

// The adapter's echo as the device is told to send it: stray bytes, then
// the request with a byte changed or not.
Bytes EchoBytes(const Exchange &x) {
  if (!x.faults.echo)
    return {};
  Bytes echo = x.faults.echoStray;
  const Bytes copy = simdev::EchoOf(x.request, 0, simdev::AdapterOptions{true, {}, x.faults.echoChangedAt, 0});
  echo.insert(echo.end(), copy.begin(), copy.end());
  return echo;
}

// What the tool takes for a reply: after the adapter's echo as it was sent,
// the bytes from the first one equal to the ID on, with a holding CRC and a
// function code it reports.
bool TakenForAReply(Bytes bytes, const Bytes &echo, int id) {
  if (!echo.empty() && bytes.size() >= echo.size() && std::equal(echo.begin(), echo.end(), bytes.begin()))
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(echo.size()));
  if (bytes.empty())
    return false;
  size_t from = 0;
  while (from < bytes.size() && bytes[from] != id)
    ++from;
  if (from == bytes.size())
    from = 0;
  const auto reply = [&](size_t at) {
    const Bytes aligned(bytes.begin() + static_cast<long>(at), bytes.end());
    return aligned.size() >= 4 && aligned[0] == id && simdev::CrcHolds(aligned) &&
           (aligned[1] == simdev::ReadInputRegisters || aligned[1] == simdev::WriteMultipleRegisters);
  };
  // A whole reply behind bytes that hold the ID is found at a later start.
  for (size_t at = from; at < bytes.size(); ++at)
    if ((at == from || bytes[at] == id) && reply(at))
      return true;
  return false;
}

// The received bytes as the tool hands them over when they arrive in the
// given chunks; nothing when the cut cannot be told for sure.
std::optional<std::vector<Bytes>> CutAt(const Bytes &received, const std::vector<simdev::ReplyChunk> &chunks) {
  const auto ends = PartEnds(chunks);
  if (!ends)
    return std::nullopt;
  std::vector<Bytes> handlings;
  size_t from = 0;
  for (const size_t end : *ends) {
    handlings.emplace_back(received.begin() + static_cast<long>(from), received.begin() + static_cast<long>(end));
    from = end;
  }
  return handlings;
}

// The handlings of a reply sent on line with faults; false when the cut
// cannot be told for sure.
bool Cut(Exchange &x, const Line &line) {
  const simdev::DeviceState &s = line.state;
  const Bytes reply =
      simdev::ApplyFaults(x.request, simdev::Respond(x.request, s), s, x.faults).reply;
  const simdev::ReplyTiming timing{simdev::BaudRate(s.baud), simdev::CharacterBits(s.parity), line.burstMs,
                                   x.faults.gapMs, x.faults.gapAt};
  // What reaches the tool: the adapter's echo at once, then the reply after
  // the device's turnaround.
  x.received = EchoBytes(x);
  x.chunks.clear();
  if (!x.received.empty())
    x.chunks.push_back({std::chrono::microseconds(0), x.received.size()});
  const std::chrono::milliseconds turnaround(simdev::DeviceOptions{}.turnaroundMs);
  for (const simdev::ReplyChunk &chunk : simdev::ScheduleReply(reply.size(), timing))
    x.chunks.push_back({turnaround + chunk.at, x.received.size() + chunk.end});
  x.received.insert(x.received.end(), reply.begin(), reply.end());
  auto handlings = CutAt(x.received, x.chunks);
  if (!handlings)
    return false;
  x.handlings = std::move(*handlings);
  return true;
}

Bytes RandomBytes(Rng &rng, int low, int high) {
  Bytes bytes(static_cast<size_t>(Uniform(rng, low, high)));
  for (uint8_t &b : bytes)
    b = static_cast<uint8_t>(Uniform(rng, 0, 255));
  return bytes;
}

Bytes Garbage(Rng &rng, int id, bool withId) {
  Bytes garbage(static_cast<size_t>(Uniform(rng, 1, 8)));
  for (uint8_t &b : garbage) {
    do
      b = static_cast<uint8_t>(Uniform(rng, 0, 255));
    while (b == id);
  }
  if (withId)
    garbage[static_cast<size_t>(Uniform(rng, 0, static_cast<int>(garbage.size()) - 1))] = static_cast<uint8_t>(id);
  return garbage;
}

int DrawId(Rng &rng) {
  // IDs that are also function codes or show in the reply's data, and any other.
  static const int notable[] = {1, 2, 4, 12, 16, 18, 52, 100, 247};
  return Pick(rng, {1, 1}) == 0 ? notable[Uniform(rng, 0, static_cast<int>(std::size(notable)) - 1)] : Uniform(rng, 1, 247);
}

int DrawBaud(Rng &rng) { return Pick(rng, {20, 35, 45}); } // the faster lines more often: a shorter run

// What the device is told to do wrong for a kind of fault.
void Order(Rng &rng, Fault kind, int id, size_t requestSize, size_t replySize, simdev::DeviceFaults &f) {
  switch (kind) {
  case Fault::None: break;
  case Fault::GarbageSkipped: f.leadingGarbage = Garbage(rng, id, false); break;
  case Fault::GarbageMisleading: f.leadingGarbage = Garbage(rng, id, true); break;
  case Fault::BadCrc: f.badCrc = true; break;
  case Fault::WrongId:
    do
      f.wrongId = Uniform(rng, 0, 255);
    while (*f.wrongId == id);
    break;
  case Fault::Exception: f.exceptionCode = Uniform(rng, 1, 4); break;
  case Fault::NoReply: f.noReply = true; break;
  case Fault::GapKept:
  case Fault::GapSplit:
    f.gapAt = static_cast<size_t>(Uniform(rng, 1, static_cast<int>(replySize) - 1));
    switch (Pick(rng, {4, 3, 3})) {
    case 0: f.gapMs = Uniform(rng, 2, 10); break;
    case 1: f.gapMs = Uniform(rng, 20, 60); break;
    default: f.gapMs = Uniform(rng, 250, 300); break;
    }
    break;
  case Fault::Unplug:
    f.gapAt = static_cast<size_t>(Uniform(rng, 1, static_cast<int>(replySize) - 1));
    f.gapMs = HoldMs;
    break;
  case Fault::Echo: f.echo = true; break;
  case Fault::EchoAlone:
    f.echo = true;
    f.noReply = true;
    break;
  case Fault::StrayEcho:
    f.echo = true;
    f.echoStray = RandomBytes(rng, 1, 3);
    break;
  case Fault::ChangedEcho:
    f.echo = true;
    f.echoChangedAt = static_cast<size_t>(Uniform(rng, 0, static_cast<int>(requestSize) - 1));
    if (Pick(rng, {1, 1}) == 0)
      f.echoStray = RandomBytes(rng, 1, 3);
    break;
  case Fault::EchoFormAlone:
    do
      DrawEcho(rng, requestSize, f);
    while (f.echoStray.empty() && !f.echoChangedAt);
    f.noReply = true;
    break;
  case Fault::Starved: break; // found afterwards, never drawn
  }
}

} // namespace

const char *Name(Fault fault) {
  switch (fault) {
  case Fault::None: return "clean";
  case Fault::GarbageSkipped: return "garbage skipped";
  case Fault::GarbageMisleading: return "garbage with the ID";
  case Fault::BadCrc: return "bad CRC";
  case Fault::WrongId: return "wrong ID";
  case Fault::Exception: return "exception";
  case Fault::NoReply: return "no reply";
  case Fault::GapKept: return "gap, kept whole";
  case Fault::GapSplit: return "gap, split";
  case Fault::Unplug: return "unplugged";
  case Fault::Echo: return "echo";
  case Fault::EchoAlone: return "echo alone";
  case Fault::StrayEcho: return "stray bytes, echo";
  case Fault::ChangedEcho: return "changed echo";
  case Fault::EchoFormAlone: return "stray/changed echo alone";
  case Fault::Starved: return "device starved";
  }
  return "?";
}

Bytes TestRequest(int id) {
  return simdev::WithCrc({static_cast<uint8_t>(id), simdev::ReadInputRegisters, 0x00, 0x00, 0x00, 0x2C});
}

Line DrawLine(Rng &rng) {
  Line line;
  line.state = {DrawId(rng), DrawBaud(rng), Uniform(rng, 0, 2), Uniform(rng, 0, 2)};
  // Up to 25 ms between bursts, which never cuts a reply.
  static const int bursts[] = {0, 4, 8, 16, 25};
  line.burstMs = bursts[Pick(rng, {4, 1, 1, 2, 2})];
  return line;
}

simdev::DeviceState DrawSettings(Rng &rng, const Line &now) {
  simdev::DeviceState next = now.state;
  while (next == now.state) // a change the device can be seen to take
    next = {DrawId(rng), DrawBaud(rng), Uniform(rng, 0, 2), now.state.model};
  return next;
}

void DrawEcho(Rng &rng, size_t requestSize, simdev::DeviceFaults &f) {
  f = {};
  f.echo = true;
  const int form = Pick(rng, {1, 1, 1, 1}); // exact, stray bytes, a byte changed, both
  if (form == 1 || form == 3)
    f.echoStray = RandomBytes(rng, 1, 3);
  if (form >= 2)
    f.echoChangedAt = static_cast<size_t>(Uniform(rng, 0, static_cast<int>(requestSize) - 1));
}

PrefixPair DrawPrefixPair(Rng &rng) {
  const auto &[id, newId] = C3PrefixPairs[static_cast<size_t>(Uniform(rng, 0, static_cast<int>(C3PrefixPairs.size()) - 1))];
  return {id, newId};
}

bool KeptSchedule(const Exchange &x, const std::vector<simdev::ReplyChunk> &writes) {
  // The longest pause the plan keeps whole is 25 ms, the quiet time 30 ms.
  constexpr std::chrono::milliseconds Slack{4};
  if (writes.size() != x.chunks.size())
    return false;
  for (size_t i = 1; i < writes.size(); ++i) {
    if (writes[i].end != x.chunks[i].end || writes[i].at - writes[i - 1].at > x.chunks[i].at - x.chunks[i - 1].at + Slack)
      return false;
  }
  return true;
}

Exchange Clean(const Bytes &request, const Line &line, const simdev::DeviceFaults &echo) {
  Exchange x;
  x.request = request;
  x.faults = echo;
  x.valid = true;
  if (!Cut(x, line) || x.handlings.size() != 1)
    throw std::logic_error("a clean reply is not one response on this line: the plan is wrong");
  return x;
}

Exchange DrawTest(Rng &rng, const Line &line) {
  const int id = line.state.id;
  const size_t replySize = simdev::Respond(TestRequest(id), line.state).reply.size();
  for (;;) {
    Exchange x;
    x.request = TestRequest(id);
    // clean, garbage skipped / misleading, bad CRC, wrong ID, exception,
    // no reply, gap, unplug, echo with and without a reply, the echo after
    // stray bytes or changed with a reply, and either without one
    static const Fault kinds[] = {Fault::None,        Fault::GarbageSkipped, Fault::GarbageMisleading, Fault::BadCrc,
                                  Fault::WrongId,     Fault::Exception,      Fault::NoReply,           Fault::GapKept,
                                  Fault::Unplug,      Fault::Echo,           Fault::EchoAlone,         Fault::StrayEcho,
                                  Fault::ChangedEcho, Fault::EchoFormAlone};
    x.fault = kinds[Pick(rng, {18, 10, 8, 8, 8, 8, 6, 20, 2, 6, 4, 6, 6, 6})];
    Order(rng, x.fault, id, x.request.size(), replySize, x.faults);
    if (!Cut(x, line))
      continue;
    if (x.fault == Fault::GapKept && x.handlings.size() > 1)
      x.fault = Fault::GapSplit;
    if (x.fault == Fault::Unplug)
      x.handlings.resize(1); // the rest never comes
    x.valid = x.fault == Fault::None || x.fault == Fault::GarbageSkipped || x.fault == Fault::GarbageMisleading ||
              x.fault == Fault::GapKept ||
              x.fault == Fault::Echo || x.fault == Fault::StrayEcho || x.fault == Fault::ChangedEcho;
    // A reply's head no longer than an echo with its stray bytes may be held
    // as the echo's start and judged with the rest: not what a split is about.
    if (x.fault == Fault::GapSplit && x.handlings.front().size() <= x.request.size() + MaxStray)
      continue;
    bool takenForAReply = false;
    for (const Bytes &h : x.handlings)
      takenForAReply = takenForAReply || TakenForAReply(h, EchoBytes(x), id);
    // A fault must be what the exchange is about: a coincidence that makes
    // it harmless, or a plan that does not hold, is drawn again.
    if (x.valid ? x.handlings.size() == 1 && takenForAReply : !takenForAReply)
      return x;
  }
}

} // namespace soak
