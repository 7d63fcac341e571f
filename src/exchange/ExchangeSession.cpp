#include "exchange/ExchangeSession.h"
#include "exchange/ProbeTiming.h"
#include "protocol/EchoRule.h"
#include "protocol/ReplyShape.h"

#include <algorithm>
#include <utility>

namespace {

ByteBlock Joined(ByteBlock head, const ByteBlock &tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// `bytes` are the first bytes of `frame`, not all of them.
bool IsHeadOf(const ByteBlock &bytes, const ByteBlock &frame) {
  return bytes.size() < frame.size() && std::equal(bytes.begin(), bytes.end(), frame.begin());
}

} // namespace

ExchangeSession::ExchangeSession(ResponseCollector::Now now) : collector_(now), now_(std::move(now)) {}

void ExchangeSession::Sent(const ByteBlock &frame) {
  const qint64 now = now_();
  repeated_ = !sent_.empty() && frame == sent_ && now - sentAt_ < ReplyWaitMs;
  sent_ = frame;
  sentAt_ = now;
  echoAwaited_ = true;
  over_ = false;
  heard_ = Heard::Nothing;
  held_.clear();
}

void ExchangeSession::Append(const QString &text) {
  collector_.Append(text);
  lastArrival_ = now_();
}

QString ExchangeSession::Take() {
  collectedUntil_ = lastArrival_;
  return collector_.Take();
}

QString ExchangeSession::Cut() {
  collectedUntil_ = lastArrival_;
  return collector_.Cut();
}

void ExchangeSession::Learn(AdapterEcho echo) {
  if (known_.echo == echo) return;
  known_.echo = echo;
  if (learned_) learned_(echo);
}

std::optional<DeviceId> ExchangeSession::IdOf(const ExpectedId &id, bool quiet) const {
  if (quiet) return id.IdQuietly();
  return id.Id();
}

Verdict ExchangeSession::AsAnswer(Verdict verdict) const {
  const bool ownFunction = verdict.bytes.size() >= 2 && sent_.size() >= 2 && verdict.bytes[1] == sent_[1];
  if (!ownFunction && (verdict.kind == VerdictKind::TestOk || verdict.kind == VerdictKind::SettingConfirmed))
    verdict.kind = VerdictKind::OtherFunction;
  return verdict;
}

Verdict ExchangeSession::Reply(const ByteBlock &bytes, DeviceId id) const {
  const Verdict first = AsAnswer(InterpretBytes(bytes, id));
  if (first.Valid() && !IsOwnFrame(first.bytes))
    return first;
  // Unrecognised bytes (an echo changed beyond recognition) ahead of the reply.
  for (size_t start = 1; start < bytes.size(); ++start) {
    if (bytes[start] != id.Value())
      continue;
    const ByteBlock tail(bytes.begin() + static_cast<long>(start), bytes.end());
    if (tail == sent_ || !HasReplyShape(tail, sent_))
      continue;
    const Verdict later = AsAnswer(InterpretBytes(tail, id));
    if (later.Valid())
      return later;
  }
  return first;
}

Verdict ExchangeSession::Confirmed(DeviceId id) const { return InterpretBytes(sent_, id); }

bool ExchangeSession::SecondCopyInTime(qint64 until) const {
  // On the wire the echo and the copy follow each other with a frame's gap
  // between; the host can only hear them later than that, never sooner.
  const long long earliestUs =
      WireMicroseconds(static_cast<int>(2 * sent_.size()), line_) + FrameGapMicroseconds(line_);
  return (until - sentAt_) * 1000 >= earliestUs;
}

// Bytes that came after the echo: a reply, a second copy of a write, or the
// start of one.
void ExchangeSession::AfterEcho(const ByteBlock &bytes, const ByteBlock &all, const ExpectedId &id, bool quiet,
                                Assessment &a) const {
  const bool write = IsWriteFrame(sent_) && !over_;
  const std::optional<DeviceId> known = IdOf(id, quiet);
  if (!known) return;
  Verdict verdict = Reply(bytes, *known);
  a.tail = verdict.bytes;
  if (IsOwnFrame(verdict.bytes)) {
    if (!write) return; // a copy of a read is never its reply
    a.learned = AdapterEcho::Echoes;
    if (!repeated_ && SecondCopyInTime(a.until)) a.verdict = verdict;
    return;
  }
  if (write && !verdict.Valid() && IsHeadOf(bytes, sent_)) {
    a.hold = bytes; // a second copy on its way
    return;
  }
  a.judged = bytes;
  // A reply that merely looks like a changed echo is still a reply.
  if (!verdict.Valid()) {
    const Verdict whole = Reply(all, *known);
    if (whole.Valid() && !IsOwnFrame(whole.bytes)) verdict = whole;
  }
  if (verdict.Valid() && IsWriteFrame(sent_)) a.learned = AdapterEcho::Echoes; // a copy, then a reply
  a.verdict = verdict;
}

ExchangeSession::Assessment ExchangeSession::Assess(const QString &collection, const ExpectedId &id, bool quiet,
                                                    qint64 until) const {
  Assessment a;
  a.until = until;
  const ByteBlock all = Joined(held_, ReceivedBytes(collection));
  const bool write = IsWriteFrame(sent_);
  if (!echoAwaited_) {
    if (write) {
      AfterEcho(all, all, id, quiet, a);
      return a;
    }
    const std::optional<DeviceId> known = IdOf(id, quiet);
    if (!known) return a;
    const Verdict verdict = Reply(all, *known);
    a.tail = verdict.bytes;
    a.judged = all; // after an echo handed over alone: named by its shape as behind one
    if (!IsOwnFrame(verdict.bytes)) a.verdict = verdict;
    return a;
  }
  const EchoMatch echo = FindEcho(all, sent_);
  switch (echo.kind) {
  case EchoMatch::Kind::Partial: {
    // A short valid reply can be the head of its own request (a setting
    // confirmation); anything else waits for the rest of the echo.
    if (const std::optional<DeviceId> known = id.IdQuietly()) {
      const Verdict verdict = Reply(all, *known);
      if (verdict.Valid() && !IsOwnFrame(verdict.bytes)) {
        a.verdict = verdict;
        a.tail = verdict.bytes;
        a.provisional = true;
        if (verdict.bytes.size() == all.size()) a.learned = AdapterEcho::Plain; // nothing ahead of it
        return a;
      }
    }
    a.hold = all;
    return a;
  }
  case EchoMatch::Kind::Whole: {
    a.echoIn = true;
    if (!write) a.learned = AdapterEcho::Echoes; // a near-copy of a read first
    const ByteBlock after(all.begin() + static_cast<long>(echo.end), all.end());
    if (!after.empty()) {
      AfterEcho(after, all, id, quiet, a);
      return a;
    }
    const bool exact = echo.changed == 0;
    if (write && exact && known_.echo == AdapterEcho::Plain) {
      if (const std::optional<DeviceId> known = IdOf(id, quiet)) {
        a.verdict = Confirmed(*known);
        a.tail = a.verdict.bytes;
      }
      return a;
    }
    a.heard = write && exact ? Heard::Copy : Heard::Echo;
    return a;
  }
  case EchoMatch::Kind::None: break;
  }
  // No echo ahead: bytes held as the echo's start proved to be none.
  const std::optional<DeviceId> known = IdOf(id, quiet);
  if (!known) return a;
  const Verdict verdict = Reply(all, *known);
  a.tail = verdict.bytes;
  a.judged = all;
  if (IsOwnFrame(verdict.bytes)) {
    // Our own frame behind more stray bytes than an adapter makes.
    if (write && known_.echo == AdapterEcho::Plain) a.verdict = verdict;
    return a;
  }
  a.verdict = verdict;
  if (verdict.Valid() && verdict.bytes.size() == all.size()) a.learned = AdapterEcho::Plain; // nothing ahead of it
  return a;
}

Verdict ExchangeSession::Judge(const QString &collection, const ExpectedId &id) {
  const Assessment a = Assess(collection, id, false, collectedUntil_);
  const bool echoStart = echoAwaited_ && !a.echoIn && !a.hold.empty(); // nothing decided yet
  held_ = a.hold;
  if (a.echoIn || a.provisional) echoAwaited_ = false;
  if (a.verdict.Replied()) over_ = true;
  else if (!echoStart)
    heard_ = a.heard == Heard::Copy && heard_ == Heard::Nothing && a.hold.empty() ? Heard::Copy : Heard::Echo;
  if (a.learned) Learn(*a.learned);
  // What came in place of a reply is named by its shape.
  if (a.verdict.Replied() && !a.verdict.Valid() && !sent_.empty()) return FailedReply(a.judged, sent_);
  return a.verdict;
}

std::optional<Verdict> ExchangeSession::WaitOver() {
  if (sent_.empty() || over_ || !collector_.RcvText().isEmpty()) return std::nullopt;
  switch (heard_) {
  case Heard::Nothing:
    if (!held_.empty()) break; // the start of an echo that never ended
    Learn(AdapterEcho::Plain); // an adapter that echoes would have sent the frame back
    return Verdict{VerdictKind::NoReply, {}};
  case Heard::Copy:
    if (known_.echo != AdapterEcho::Unknown) break;
    over_ = true;
    return Verdict{VerdictKind::Undecided, sent_};
  case Heard::Echo: break;
  }
  return Verdict{VerdictKind::EchoOnly, {}};
}

Verdict ExchangeSession::Settle(const Verdict &undecided) const {
  if (undecided.kind != VerdictKind::Undecided || undecided.bytes.empty()) return undecided;
  switch (known_.echo) {
  case AdapterEcho::Plain: return InterpretBytes(undecided.bytes, DeviceId(undecided.bytes.front()));
  case AdapterEcho::Echoes: return {VerdictKind::EchoOnly, {}};
  case AdapterEcho::Unknown: break;
  }
  return undecided;
}

bool ExchangeSession::ReplyComplete(const ExpectedId &id) const {
  const Assessment a = Assess(collector_.RcvText(), id, true, lastArrival_);
  if (a.provisional || !a.hold.empty() || !a.verdict.Valid())
    return false;
  return HasReplyShape(a.verdict.bytes, sent_) || IsOwnFrame(a.verdict.bytes);
}

bool ExchangeSession::ReplyUnderway(const ExpectedId &id) const {
  const Assessment a = Assess(collector_.RcvText(), id, true, lastArrival_);
  if (a.provisional) return false;
  if (!a.hold.empty()) return a.echoIn || !echoAwaited_; // a second copy on its way
  return IsReplyHead(a.tail, sent_);
}
