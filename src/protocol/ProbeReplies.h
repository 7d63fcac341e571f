#pragma once
// Picks whole replies to a probe (a read of one input register) out of the
// bytes received, wherever they start: the normal reply
// ID 04 02 hi lo CRC CRC and the exception reply ID 84 code CRC CRC with a
// code a device gives (01..08; not a gateway's 0A or 0B), each with an ID
// 1..247 and its CRC holding. Anything else is line noise.
#include "protocol/Frames.h"
#include <QString>
#include <vector>

class ProbeReplies {
public:
  // Adds received characters (one per byte) and returns the IDs of the
  // replies they complete, in order of arrival. The bytes of a reply are
  // used once; a reply cut short is completed by later characters.
  std::vector<int> Add(const QString &received);
  // Forgets what was received: a new line setting starts clean.
  void Clear() { bytes_.clear(); }

private:
  ByteBlock bytes_; // from the earliest byte that may still begin a reply
};
