#include "exchange/ExchangeSession.h"
#include "protocol/EchoRule.h"
#include "protocol/ReplyShape.h"

#include <utility>

namespace {

const Verdict EchoAlone{VerdictKind::EchoOnly, {}};

ByteBlock Joined(ByteBlock head, const ByteBlock &tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

} // namespace

ExchangeSession::ExchangeSession(ResponseCollector::Now now) : collector_(std::move(now)) {}

void ExchangeSession::Sent(const ByteBlock &frame) {
  sent_ = frame;
  echoAwaited_ = true;
  echoSoFar_.clear();
}

ExchangeSession::Answer ExchangeSession::AfterEcho(const QString &collection) const {
  ByteBlock all = Joined(echoAwaited_ ? echoSoFar_ : ByteBlock{}, ReceivedBytes(collection));
  if (!echoAwaited_)
    return {all, false, false, all};
  const EchoMatch echo = FindEcho(all, sent_);
  switch (echo.kind) {
  case EchoMatch::Kind::Whole: return {ByteBlock(all.begin() + static_cast<long>(echo.end), all.end()), true, false, all};
  case EchoMatch::Kind::Partial: return {all, false, true, all};
  case EchoMatch::Kind::None: break;
  }
  return {all, false, false, all}; // bytes held as the echo's start proved to be none: they are kept
}

bool ExchangeSession::IsOwnFrame(const Verdict &verdict) const { return verdict.bytes == sent_; }

Verdict ExchangeSession::AsAnswer(Verdict verdict) const {
  const bool ownFunction = verdict.bytes.size() >= 2 && sent_.size() >= 2 && verdict.bytes[1] == sent_[1];
  if (!ownFunction && (verdict.kind == VerdictKind::TestOk || verdict.kind == VerdictKind::SettingConfirmed))
    verdict.kind = VerdictKind::OtherFunction;
  return verdict;
}

Verdict ExchangeSession::Reply(const ByteBlock &bytes, DeviceId id) const {
  const Verdict first = AsAnswer(InterpretBytes(bytes, id));
  if (first.Valid() && !IsOwnFrame(first))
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

bool ExchangeSession::ValidQuietly(const ByteBlock &bytes, const ExpectedId &id, Verdict *verdict) const {
  const std::optional<DeviceId> known = id.IdQuietly();
  if (!known)
    return false;
  *verdict = Reply(bytes, *known);
  return verdict->Valid() && !IsOwnFrame(*verdict);
}

Verdict ExchangeSession::Judge(const QString &collection, const ExpectedId &id) {
  const Answer answer = AfterEcho(collection);
  if (answer.mayBeEcho) {
    // A short valid reply can be the head of its own request (a setting
    // confirmation); anything else waits for the rest of the echo.
    Verdict verdict;
    if (ValidQuietly(answer.bytes, id, &verdict)) {
      echoAwaited_ = false;
      echoSoFar_.clear();
      return verdict;
    }
    echoSoFar_ = answer.bytes;
    return EchoAlone;
  }
  echoSoFar_.clear();
  Verdict verdict;
  if (answer.echoFound) {
    echoAwaited_ = false;
    if (answer.bytes.empty())
      return EchoAlone;
    verdict = Reply(answer.bytes, id.Id());
    // A reply that merely looks like a changed echo is still a reply.
    Verdict whole;
    if (!verdict.Valid() && ValidQuietly(answer.all, id, &whole))
      verdict = whole;
  } else {
    verdict = Reply(answer.bytes, id.Id());
  }
  if (IsOwnFrame(verdict))
    return EchoAlone; // an echo with more stray bytes than an adapter makes
  // What came in place of a reply is named by its shape.
  if (!verdict.Valid() && !sent_.empty())
    return FailedReply(answer.bytes, sent_);
  return verdict;
}

bool ExchangeSession::ReplyComplete(const ExpectedId &id) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.bytes.empty())
    return false;
  Verdict verdict;
  return ValidQuietly(answer.bytes, id, &verdict) && HasReplyShape(verdict.bytes, sent_);
}

bool ExchangeSession::ReplyUnderway(const ExpectedId &id) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.bytes.empty())
    return false;
  Verdict verdict;
  ValidQuietly(answer.bytes, id, &verdict); // the aligned bytes, whatever their check
  return IsReplyHead(verdict.bytes, sent_);
}
