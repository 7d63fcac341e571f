#pragma once
// One exchange, window-free and port-free: a frame goes out, the received
// characters are collected, the adapter's echo of the frame is taken off and
// what follows it is judged. Every exchange of the tool follows this one
// rule: LineConnection owns the one session of a line.
//
// The collection is handed over as the window's Timer10 decides (the 11th
// tick, 30 ms of quiet, 1 s at most). A caller that need not wait for the
// quiet time may end as soon as ReplyComplete() says a whole reply is in.
#include "protocol/DeviceId.h"
#include "protocol/Frames.h"
#include "protocol/Response.h"
#include "protocol/ResponseCollector.h"
#include <QString>

class ExchangeSession {
public:
  // now: the line's clock, which times the collection's quiet.
  explicit ExchangeSession(ResponseCollector::Now now);

  // The frame went out: its echo may lead what comes next.
  void Sent(const ByteBlock &frame);
  // The frame of the exchange open; empty before the first.
  const ByteBlock &Frame() const { return sent_; }

  // --- Collection, as the window's receive buffer and countdown ---
  void Append(const QString &text) { collector_.Append(text); }
  bool Tick() { return collector_.Tick(); }
  QString Take() { return collector_.Take(); }
  QString Cut() { return collector_.Cut(); }
  bool RcvPending() const { return collector_.RcvPending(); }
  const QString &RcvText() const { return collector_.RcvText(); }

  // Judges one collection handed over by Take() or Cut(): EchoOnly while
  // nothing but the echo (or our own frame) has come. The ID is converted
  // only when there is something to interpret (EConvertError). A collection
  // that may still be the start of the echo is held and judged with the
  // next one, unless it is a valid reply on its own.
  Verdict Judge(const QString &collection, const ExpectedId &id);

  // True when the bytes collected so far end in one whole, valid reply of
  // the shape the frame asks for. Bytes that may still be the echo never
  // count: they are judged at the quiet time.
  bool ReplyComplete(const ExpectedId &id) const;
  // True when the bytes collected so far end in the head of such a reply,
  // not yet whole: one that pauses on its way is worth waiting for.
  bool ReplyUnderway(const ExpectedId &id) const;

private:
  // What may follow the echo in the held bytes and the collection; with
  // mayBeEcho all of them may still be the echo's start.
  struct Answer {
    ByteBlock bytes;
    bool echoFound = false;
    bool mayBeEcho = false;
    ByteBlock all; // the held bytes and the collection, echo included
  };
  Answer AfterEcho(const QString &collection) const;
  // The reply in `bytes`: aligned on the first ID byte as ever; when that
  // fails, a whole valid reply of the expected shape at a later start.
  Verdict Reply(const ByteBlock &bytes, DeviceId id) const;
  // A reply answers the frame sent only with that frame's function: a test's
  // reply after a setting frame, or a confirmation after a test, is a frame
  // of another function.
  Verdict AsAnswer(Verdict verdict) const;
  // As Reply, true when valid and not our own frame; an ID that does not
  // convert is no reason to raise while the bytes may still be the echo.
  bool ValidQuietly(const ByteBlock &bytes, const ExpectedId &id, Verdict *verdict) const;
  bool IsOwnFrame(const Verdict &verdict) const;

  ResponseCollector collector_;
  ByteBlock sent_;
  bool echoAwaited_ = false;
  ByteBlock echoSoFar_; // earlier collections that may be the echo's start
};
