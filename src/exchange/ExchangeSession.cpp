#include "exchange/ExchangeSession.h"
#include "exchange/TrafficTap.h"
#include "protocol/EchoRule.h"
#include "protocol/Errors.h"
#include "protocol/ReplyShape.h"

#include <utility>

namespace {

bool Valid(const ResponseOutcome &outcome) { return outcome.verdict != ResponseVerdict::Dropped; }

// A valid frame when idText converts; a text that does not is no reason to
// raise while the bytes may still be the echo.
bool ValidQuietly(const QString &text, const QString &idText, ResponseOutcome *outcome) {
  try {
    *outcome = InterpretResponse(text, idText);
    return Valid(*outcome);
  } catch (const EConvertError &) {
    return false;
  }
}

} // namespace

ExchangeSession::ExchangeSession(ResponseCollector::Now now) : collector_(std::move(now)) {}

void ExchangeSession::Sent(const ByteBlock &frame) {
  if (tap_) tap_->Sent(frame);
  sent_ = frame;
  sentText_.clear();
  for (const uint8_t byte : frame)
    sentText_ += QChar(byte);
  echoAwaited_ = true;
  echoSoFar_.clear();
}

ExchangeSession::Answer ExchangeSession::AfterEcho(const QString &collection) const {
  if (!echoAwaited_)
    return {collection};
  const QString text = echoSoFar_ + collection;
  const EchoMatch echo = FindEcho(text, sentText_);
  switch (echo.kind) {
  case EchoMatch::Kind::Whole: return {text.mid(echo.end), true};
  case EchoMatch::Kind::Partial: return {text, false, true};
  case EchoMatch::Kind::None: break;
  }
  return {text}; // bytes held as the echo's start proved to be none: they are kept

}

bool ExchangeSession::IsOwnFrame(const ResponseOutcome &outcome) const { return outcome.bytes == sent_; }

void ExchangeSession::End() {
  if (tap_) tap_->End();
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
    if (ValidQuietly(answer.text, idText, &outcome) && !IsOwnFrame(outcome)) {
      echoAwaited_ = false;
      echoSoFar_.clear();
      return {true, outcome};
    }
    echoSoFar_ = answer.text;
    return judgement;
  }
  echoSoFar_.clear();
  if (answer.echoFound) {
    echoAwaited_ = false;
    if (answer.text.isEmpty())
      return judgement; // the echo alone
    judgement.outcome = InterpretResponse(answer.text, idText);
    // A reply that merely looks like a changed echo is still a reply.
    ResponseOutcome whole;
    if (!Valid(judgement.outcome) && ValidQuietly(collection, idText, &whole) && !IsOwnFrame(whole))
      judgement.outcome = whole;
  } else {
    judgement.outcome = InterpretResponse(answer.text, idText);
  }
  if (IsOwnFrame(judgement.outcome))
    return {}; // an echo with more stray bytes than an adapter makes
  judgement.replied = true;
  return judgement;
}

bool ExchangeSession::ReplyComplete(const QString &idText) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.text.isEmpty())
    return false;
  ResponseOutcome outcome;
  return ValidQuietly(answer.text, idText, &outcome) && !IsOwnFrame(outcome) && HasReplyShape(outcome.bytes, sent_);
}

bool ExchangeSession::ReplyUnderway(const QString &idText) const {
  const Answer answer = AfterEcho(collector_.RcvText());
  if (answer.mayBeEcho || answer.text.isEmpty())
    return false;
  ResponseOutcome outcome;
  ValidQuietly(answer.text, idText, &outcome); // the aligned bytes, whatever their check
  return IsReplyHead(outcome.bytes, sent_);
}
