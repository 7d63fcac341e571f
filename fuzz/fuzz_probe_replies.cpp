// The search's reply detection: whatever arrives, in whatever pieces, after
// the echo of a probe is taken off, every ID it reports belongs to a whole
// reply in the received bytes (ID 1..247, function 0x04 with one register
// or 0x84, its checksum holding).
#include "FuzzInput.h"
#include "protocol/Frames.h"
#include "protocol/ProbeReplies.h"
#include "support/ReferenceCrc.h"
#include <algorithm>
#include <vector>

namespace {

bool WholeReplyAt(const std::vector<uint8_t> &b, size_t at, int id) {
  if (b[at] != id) return false;
  size_t n = 0;
  if (at + 5 <= b.size() && b[at + 1] == 0x84) n = 5;
  if (at + 7 <= b.size() && b[at + 1] == 0x04 && b[at + 2] == 0x02) n = 7;
  return n != 0 && ReferenceModbusCrc(b.data() + at, n - 2) == (b[at + n - 2] | b[at + n - 1] << 8);
}

bool HoldsReply(const std::vector<uint8_t> &b, int id) {
  for (size_t at = 0; at < b.size(); ++at)
    if (WholeReplyAt(b, at, id)) return true;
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
  const size_t piece = 1 + (data[1] & 0x0F);
  for (size_t at = 2; at < size; at += piece) {
    const size_t n = std::min(piece, size - at);
    received.insert(received.end(), data + at, data + at + n);
    for (int id : replies.Add(Latin1Text(data + at, n)).ids) ids.push_back(id);
  }
  for (int id : ids) {
    Require(id >= 1 && id <= 247);
    Require(HoldsReply(received, id));
  }
  return 0;
}
