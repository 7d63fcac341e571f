#pragma once
// Reads what comes back on the search's line, piece by piece: the echo of
// our own probes (by the one echo rule: up to three stray bytes ahead of it,
// most of its bytes as sent), whole replies to a probe (a read of one input
// register: ID 04 02 hi lo CRC CRC, or the exception reply ID 84 code CRC
// CRC with a code a device gives, 01..08, not a gateway's 0A or 0B; each
// with an ID 1..247 and its CRC holding) wherever they start, and
// everything else, which is noise; among the noise, frames of a reply's shape
// whose CRC fails are told. A USB adapter may deliver an echo after
// the next probes have gone out, so the echoes of the last probes are
// awaited. Bytes that may still begin an echo or a reply are held until they
// prove to be one or not; a reply is never cut.
#include "protocol/Frames.h"
#include <QString>
#include <deque>
#include <vector>

class ProbeReplies {
public:
  struct Heard {
    std::vector<int> ids; // IDs of the whole replies completed, in order of arrival
    std::vector<int> refusing; // those of them whose reply was an exception reply
    bool noise = false;   // bytes that are neither echo nor reply were dropped
    // IDs whose reply those bytes begin as (ID, then 04 or 84) before they
    // fail: the likely senders of a garbled reply.
    std::vector<int> heads;
    // Whole frames of a reply's shape among them (ID 04 02 and four bytes, or
    // ID 84 code and two) whose CRC fails, in order of arrival: a reply
    // garbled on its way, or a collision that looks like one.
    struct Failed {
      int id;
      size_t length;
    };
    std::vector<Failed> failing;
  };

  // A probe went out: its echo may come.
  void Sent(const ByteBlock &probe);
  // Received characters (one per byte).
  Heard Add(const QString &received);
  // How many bytes are held that may still begin an echo or a reply.
  size_t Held() const { return bytes_.size(); }
  // They did not become one in time: what they are heard as, noise. The
  // echoes awaited stay awaited.
  Heard Flush();
  // A new line setting. The adapter heard the probes at the setting they
  // went out at, so their echoes may still come, whole, and an echo begun
  // (its probe's ID in as sent) stays held. Anything else held (a reply's
  // beginning, bytes that could only be stray or changed ones) cannot end
  // at the new setting: it is dropped. True
  // when bytes were dropped: noise heard at the setting left.
  bool LineChanged();

private:
  bool EchoAt(size_t at, size_t *end, bool *partial);
  // begunAsSent: the echo's first byte (its probe's ID) is in, as sent.
  bool MayBecomeEcho(size_t at, bool begunAsSent = false) const;
  // Bytes from begin to end are dropped: noise, and the heads among them.
  void Dropped(size_t begin, size_t end, Heard *heard) const;
  ByteBlock bytes_; // from the earliest byte that may still begin an echo or a reply
  std::deque<ByteBlock> echoes_; // probes whose echo may still come, oldest first
};
