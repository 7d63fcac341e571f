#include "exchange/ExchangeSession.h"
#include "exchange/TrafficTap.h"
#include "protocol/EchoRule.h"
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"
#include "protocol/ReplyShape.h"

#include <utility>

namespace {

bool Valid(const ResponseOutcome &outcome) { return outcome.verdict != ResponseVerdict::Dropped; }

ByteBlock Joined(ByteBlock head, const ByteBlock &tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

} // namespace

ExchangeSession::ExchangeSession(ResponseCollector::Now now) : collector_(std::move(now)) {}

void ExchangeSession::Sent(const ByteBlock &frame) {
  if (tap_) tap_->Sent(frame);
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

bool ExchangeSession::IsOwnFrame(const ResponseOutcome &outcome) const { return outcome.bytes == sent_; }

void ExchangeSession::End() {
  if (tap_) tap_->End();
}

ResponseOutcome ExchangeSession::AsAnswer(ResponseOutcome outcome) const {
  const bool ownFunction = outcome.bytes.size() >= 2 && sent_.size() >= 2 && outcome.bytes[1] == sent_[1];
  if (!ownFunction && (outcome.verdict == ResponseVerdict::TestOk || outcome.verdict == ResponseVerdict::SettingDone))
    outcome.verdict = ResponseVerdict::OtherCode;
  return outcome;
}

ResponseOutcome ExchangeSession::Reply(const ByteBlock &bytes, int32_t id) const {
  const ResponseOutcome first = AsAnswer(InterpretBytes(bytes, id));
  if (Valid(first) && !IsOwnFrame(first))
    return first;
  // Unrecognised bytes (an echo changed beyond recognition) ahead of the reply.
  for (size_t start = 1; start < bytes.size(); ++start) {
    if (bytes[start] != id)
      continue;
    const ByteBlock tail(bytes.begin() + static_cast<long>(start), bytes.end());
    if (tail == sent_ || !HasReplyShape(tail, sent_))
      continue;
    const ResponseOutcome later = AsAnswer(InterpretBytes(tail, id));
    if (Valid(later))
      return later;
  }
  return first;
}

bool ExchangeSession::ValidQuietly(const ByteBlock &bytes, const QString &idText, ResponseOutcome *outcome) const {
  try {
    *outcome = Reply(bytes, StrToInt(idText));
  } catch (const EConvertError &) {
    return false;
  }
  return Valid(*outcome) && !IsOwnFrame(*outcome);
}

Judgement ExchangeSession::Judge(const QString &collection, const QString &idText) {
  if (!tap_) return JudgeCollection(collection, idText);
  Judgement judgement;
  try {
    judgement = JudgeCollection(collection, idText);
  } catch (...) {
    tap_->Received(collection, {}); // on record all the same; the exchange goes on
    throw;
  }
  tap_->Received(collection, VerdictText(judgement));
  return judgement;
}

Judgement ExchangeSession::JudgeCollection(const QString &collection, const QString &idText) {
  const Answer answer = AfterEcho(collection);
  Judgement judgement;
  if (answer.mayBeEcho) {
    // A short valid reply can be the head of its own request (a setting
    // confirmation); anything else waits for the rest of the echo.
    ResponseOutcome outcome;
    if (ValidQuietly(answer.bytes, idText, &outcome)) {
      echoAwaited_ = false;
      echoSoFar_.clear();
      return {true, outcome};
    }
    echoSoFar_ = answer.bytes;
    return judgement;
  }
  echoSoFar_.clear();
  if (answer.echoFound) {
    echoAwaited_ = false;
    if (answer.bytes.empty())
      return judgement; // the echo alone
    judgement.outcome = Reply(answer.bytes, StrToInt(idText));
    // A reply that merely looks like a changed echo is still a reply.
    ResponseOutcome whole;
    if (!Valid(judgement.outcome) && ValidQuietly(answer.all, idText, &whole))
      judgement.outcome = whole;
  } else {
    judgement.outcome = Reply(answer.bytes, StrToInt(idText));
  }
  if (IsOwnFrame(judgement.outcome))
    return {}; // an echo with more stray bytes than an adapter makes
  judgement.replied = true;
  return judgement;
}

bool ExchangeSession::ReplyComplete(const QString &idText) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.bytes.empty())
    return false;
  ResponseOutcome outcome;
  return ValidQuietly(answer.bytes, idText, &outcome) && HasReplyShape(outcome.bytes, sent_);
}

bool ExchangeSession::ReplyUnderway(const QString &idText) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.bytes.empty())
    return false;
  ResponseOutcome outcome;
  ValidQuietly(answer.bytes, idText, &outcome); // the aligned bytes, whatever their check
  return IsReplyHead(outcome.bytes, sent_);
}
