#include "protocol/ProbeReplies.h"
#include "protocol/DeviceId.h"
#include "protocol/EchoRule.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr uint8_t ReadInput = 0x04, ReadInputError = 0x84, OneRegisterBytes = 2;
constexpr size_t NormalLength = 7, ExceptionLength = 5;
constexpr size_t KeptAtMost = 256; // a noisy line never grows the buffer
// Quick probes follow each other faster than a USB adapter delivers their
// echoes; the echoes of this many probes are awaited.
constexpr size_t EchoesAwaited = 64;
// The exception codes a device gives itself (01 illegal function .. 08
// memory parity error). 0A and 0B are a gateway's, which would answer for
// every ID behind it, so they prove no device.
constexpr uint8_t LowestDeviceException = 0x01, HighestDeviceException = 0x08;

enum class Shape { None, Partial, Whole, Failed };

// What the bytes from `at` on can be, and the length of the reply there
// (Failed: of its shape, its CRC failing).
Shape ReplyAt(const ByteBlock &b, size_t at, size_t *length) {
  const size_t left = b.size() - at;
  if (b[at] < LowestId || b[at] > HighestId)
    return Shape::None;
  if (left < 2)
    return Shape::Partial;
  if (b[at + 1] == ReadInputError) {
    if (left >= 3 && (b[at + 2] < LowestDeviceException || b[at + 2] > HighestDeviceException))
      return Shape::None;
    *length = ExceptionLength;
  } else if (b[at + 1] == ReadInput) {
    if (left >= 3 && b[at + 2] != OneRegisterBytes)
      return Shape::None;
    *length = NormalLength;
  } else {
    return Shape::None;
  }
  if (left < *length)
    return Shape::Partial;
  const ByteBlock frame(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + *length));
  return IsCheckedFrame(frame) ? Shape::Whole : Shape::Failed;
}

} // namespace

void ProbeReplies::Sent(const ByteBlock &probe) {
  echoes_.push_back(probe);
  if (echoes_.size() > EchoesAwaited)
    echoes_.pop_front();
}

// The echo of an awaited probe (stray bytes included) starting at `at`: its
// end, and the older probes are no longer awaited. `partial`: the bytes from
// `at` on may still become one.
bool ProbeReplies::EchoAt(size_t at, size_t *end, bool *partial) {
  // Probes differ in a few bytes only: the closest copy names the probe.
  std::optional<std::pair<EchoMatch, size_t>> best;
  for (size_t k = 0; k < echoes_.size(); ++k) {
    const EchoMatch match = FindEcho(bytes_, echoes_[k], at);
    if (match.kind == EchoMatch::Kind::Whole && (!best || match.changed < best->first.changed))
      best = {match, k};
    *partial = *partial || match.kind == EchoMatch::Kind::Partial;
  }
  if (!best) {
    *partial = *partial || MayBecomeEcho(at);
    return false;
  }
  *end = best->first.end;
  echoes_.erase(echoes_.begin(), echoes_.begin() + static_cast<long>(best->second) + 1);
  return true;
}

// Fewer bytes than an awaited echo (with stray bytes) are at the echo's
// place: they are its start when they would be the echo were the rest to
// come as sent. Held until its length is in, the echo rule decides.
bool ProbeReplies::MayBecomeEcho(size_t at, bool begunAsSent) const {
  const size_t arrived = bytes_.size() - at;
  for (const ByteBlock &echo : echoes_)
    for (size_t stray = 0; stray <= MaxStrayBytes && stray <= arrived; ++stray) {
      if (arrived - stray >= echo.size() || (begunAsSent && (stray == arrived || bytes_[at + stray] != echo[0])))
        continue;
      ByteBlock completed(bytes_.begin() + static_cast<long>(at), bytes_.end());
      completed.insert(completed.end(), echo.begin() + static_cast<long>(arrived - stray), echo.end());
      if (FindEcho(completed, echo).kind == EchoMatch::Kind::Whole)
        return true;
    }
  return false;
}

// A frame of a reply's shape that starts among the dropped bytes may end
// among the bytes still held: the last bytes of a reply are held as the
// stray bytes an echo may follow.
void ProbeReplies::Dropped(size_t begin, size_t end, Heard *heard) const {
  if (begin >= end)
    return;
  heard->noise = true;
  for (size_t at = begin; at < end && at + 1 < bytes_.size(); ++at) {
    const uint8_t id = bytes_[at], function = bytes_[at + 1];
    if (id >= LowestId && id <= HighestId && (function == ReadInput || function == ReadInputError) &&
        std::find(heard->heads.begin(), heard->heads.end(), id) == heard->heads.end())
      heard->heads.push_back(id);
    if (size_t length = 0; ReplyAt(bytes_, at, &length) == Shape::Failed)
      heard->failing.push_back({id, length});
  }
}

ProbeReplies::Heard ProbeReplies::Add(const QString &received) {
  const ByteBlock arrived = ReceivedBytes(received);
  bytes_.insert(bytes_.end(), arrived.begin(), arrived.end());

  Heard heard;
  size_t from = 0; // bytes before it are used or dropped
  for (;;) {
    size_t keepFrom = bytes_.size(), end = 0, length = 0;
    bool echoMayBegin = false, used = false;
    for (size_t at = from; at < bytes_.size() && !used; ++at) {
      bool partial = false;
      const Shape reply = ReplyAt(bytes_, at, &length);
      if (reply == Shape::Whole) {
        heard.ids.push_back(bytes_[at]);
        if (bytes_[at + 1] == ReadInputError)
          heard.refusing.push_back(bytes_[at]);
        end = at + length;
      } else if (!EchoAt(at, &end, &partial)) {
        if (reply == Shape::Partial || partial)
          keepFrom = std::min(keepFrom, at);
        echoMayBegin = echoMayBegin || (at == from && partial);
        continue;
      }
      // Up to three stray bytes ahead of an echo are taken with it.
      Dropped(from, at, &heard);
      from = end;
      used = true;
    }
    if (used)
      continue;
    if (echoMayBegin)
      keepFrom = from; // stray bytes and the start of an echo, maybe
    Dropped(from, keepFrom, &heard);
    keepFrom = std::max(keepFrom, bytes_.size() > KeptAtMost ? bytes_.size() - KeptAtMost : size_t{0});
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(keepFrom));
    return heard;
  }
}

ProbeReplies::Heard ProbeReplies::Flush() {
  Heard heard;
  Dropped(0, bytes_.size(), &heard);
  bytes_.clear();
  return heard;
}

bool ProbeReplies::LineChanged() {
  if (bytes_.empty() || MayBecomeEcho(0, true))
    return false;
  bytes_.clear();
  return true;
}
