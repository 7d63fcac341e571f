// The search's reply detection: whatever arrives, in whatever pieces, after
// the echo of a probe is taken off, every ID it reports belongs to a whole
// reply in the received bytes (ID 1..247, function 0x04 with one register
// or 0x84, its checksum holding), and every frame it reports failing is one
// of a reply's shape there, of its length, whose checksum fails.
#include "FuzzInput.h"
#include "protocol/Frames.h"
#include "protocol/ProbeReplies.h"
#include "support/ReferenceCrc.h"
#include <algorithm>
#include <vector>

namespace {

// The length of the reply whose shape starts at `at` with `id`; 0: none.
size_t ShapeAt(const std::vector<uint8_t> &b, size_t at, int id) {
  if (b[at] != id) return 0;
  if (at + 5 <= b.size() && b[at + 1] == 0x84) return 5;
  if (at + 7 <= b.size() && b[at + 1] == 0x04 && b[at + 2] == 0x02) return 7;
  return 0;
}

bool CrcHoldsAt(const std::vector<uint8_t> &b, size_t at, size_t n) {
  return ReferenceModbusCrc(b.data() + at, n - 2) == (b[at + n - 2] | b[at + n - 1] << 8);
}

bool HoldsReply(const std::vector<uint8_t> &b, int id) {
  for (size_t at = 0; at < b.size(); ++at)
    if (const size_t n = ShapeAt(b, at, id); n != 0 && CrcHoldsAt(b, at, n)) return true;
  return false;
}

bool HoldsFailing(const std::vector<uint8_t> &b, int id, size_t length) {
  for (size_t at = 0; at < b.size(); ++at)
    if (ShapeAt(b, at, id) == length && !CrcHoldsAt(b, at, length)) return true;
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  // First byte: the probed ID; second: the size of each arrival (1..16).
  ProbeReplies replies;
  replies.Sent(BuildProbeFrame(data[0]));
  std::vector<uint8_t> received;
  std::vector<int> ids;
  std::vector<ProbeReplies::Heard::Failed> failing;
  const auto take = [&](const ProbeReplies::Heard &heard) {
    ids.insert(ids.end(), heard.ids.begin(), heard.ids.end());
    failing.insert(failing.end(), heard.failing.begin(), heard.failing.end());
  };
  const size_t piece = 1 + (data[1] & 0x0F);
  for (size_t at = 2; at < size; at += piece) {
    const size_t n = std::min(piece, size - at);
    received.insert(received.end(), data + at, data + at + n);
    take(replies.Add(Latin1Text(data + at, n)));
  }
  take(replies.Flush());
  for (int id : ids) {
    Require(id >= 1 && id <= 247);
    Require(HoldsReply(received, id));
  }
  for (const ProbeReplies::Heard::Failed &frame : failing) {
    Require(frame.id >= 1 && frame.id <= 247);
    Require(HoldsFailing(received, frame.id, frame.length));
  }
  return 0;
}
