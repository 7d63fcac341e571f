#pragma once
// One exchange, window-free and port-free: a frame goes out, the received
// characters are collected, the adapter's echo of the frame is taken off and
// what follows it is judged, with what is known of the line. Every exchange
// of the tool follows this one rule: LineConnection owns the one session of
// a line.
//
// What comes back also teaches the line. After a read, a near-copy of the
// frame first means the adapter echoes; a valid reply with nothing ahead of
// it, or silence for the whole reply wait, means it does not. After a
// write, two copies or a copy then a reply mean it echoes; silence, or a
// valid reply alone, means it does not; one copy teaches nothing.
//
// A copy of a read is never its reply. A byte-equal copy of a write (many
// devices confirm with their request) confirms it on a line known not to
// echo, or as the exchange's second copy, come late enough to have followed
// its own echo by the 3.5 characters that end a frame, and no identical frame
// sent within the reply wait. One exact copy of a write on a line not yet
// known is Undecided once the reply wait is over, and only then.
//
// The collection is handed over as the window's Timer10 decides (the 11th
// tick, 30 ms of quiet, 1 s at most). A caller that need not wait for the
// quiet time may end as soon as ReplyComplete() says a whole reply is in.
#include "exchange/LineKnowledge.h"
#include "protocol/DeviceId.h"
#include "protocol/Frames.h"
#include "protocol/Response.h"
#include "protocol/ResponseCollector.h"
#include "serial/LineSetting.h"
#include <QString>
#include <functional>
#include <optional>

class ExchangeSession {
public:
  // How long the line may stay silent after a frame is written.
  static constexpr int ReplyWaitMs = 1000;

  // now: the line's clock, which times the collection's quiet and the copies.
  explicit ExchangeSession(ResponseCollector::Now now);

  // --- What is known of the line ---
  const LineKnowledge &Known() const { return known_; }
  LineKnowledge &Known() { return known_; }
  // Told whenever what is known of the adapter's echo changes.
  void OnLearned(std::function<void(AdapterEcho)> learned) { learned_ = std::move(learned); }
  // The line setting in force, which times a character.
  void SetLine(const LineSetting &line) { line_ = line; }

  // The frame went out: its echo may lead what comes next.
  void Sent(const ByteBlock &frame);
  // The frame of the exchange open; empty before the first.
  const ByteBlock &Frame() const { return sent_; }
  // When it went out, on the line's clock.
  qint64 SentAtMs() const { return sentAt_; }

  // --- Collection, as the window's receive buffer and countdown ---
  void Append(const QString &text);
  bool Tick() { return collector_.Tick(); }
  QString Take();
  QString Cut();
  bool RcvPending() const { return collector_.RcvPending(); }
  const QString &RcvText() const { return collector_.RcvText(); }

  // Judges one collection handed over by Take() or Cut(): EchoOnly while
  // nothing counts as a reply yet (the echo, a copy still to be decided, our
  // own read). The ID is converted only when there is something to
  // interpret (EConvertError). A collection that may still be the start of
  // the echo or of a copy is held and judged with the next one, unless it is
  // a valid reply on its own.
  Verdict Judge(const QString &collection, const ExpectedId &id);

  // The reply wait is over and nothing counted as a reply: NoReply after
  // silence (the adapter does not echo), Undecided after one exact copy of
  // a write on a line not yet known, EchoOnly otherwise. Nothing when the
  // exchange had its reply. After Undecided, no copy confirms the exchange.
  std::optional<Verdict> WaitOver();
  // An Undecided exchange as what is known now decides it: the copy was the
  // confirmation on a line that does not echo, the echo on one that does.
  Verdict Settle(const Verdict &undecided) const;

  // True when the bytes collected so far end in one whole, valid reply of
  // the shape the frame asks for, or in a copy that confirms the write.
  // Bytes that may still be the echo never count: they are judged at the
  // quiet time.
  bool ReplyComplete(const ExpectedId &id) const;
  // True when the bytes collected so far end in the head of such a reply,
  // not yet whole: one that pauses on its way is worth waiting for.
  bool ReplyUnderway(const ExpectedId &id) const;

private:
  // What the exchange has heard that counts as no reply.
  enum class Heard { Nothing, Copy, Echo };
  // What the held bytes and one collection come to.
  struct Assessment {
    Verdict verdict{VerdictKind::EchoOnly, {}};
    ByteBlock hold;            // may still be the start of the echo or of a copy
    bool provisional = false;  // a valid reply that may still be the echo's start
    bool echoIn = false;       // the echo has been found
    Heard heard = Heard::Echo; // when the verdict is EchoOnly
    std::optional<AdapterEcho> learned;
    ByteBlock tail;   // what was judged as the reply, aligned on its ID
    ByteBlock judged; // the bytes it was judged from, as they came
    qint64 until = 0; // when the last of the bytes arrived
  };
  // quiet: an ID that does not convert leaves the bytes uninterpreted
  // instead of raising; until: when the last of them arrived.
  Assessment Assess(const QString &collection, const ExpectedId &id, bool quiet, qint64 until) const;
  void AfterEcho(const ByteBlock &bytes, const ByteBlock &all, const ExpectedId &id, bool quiet,
                 Assessment &a) const;
  // The reply in `bytes`: aligned on the first ID byte as ever; when that
  // fails, a whole valid reply of the expected shape at a later start.
  Verdict Reply(const ByteBlock &bytes, DeviceId id) const;
  // A reply answers the frame sent only with that frame's function: a test's
  // reply after a setting frame, or a confirmation after a test, is a frame
  // of another function.
  Verdict AsAnswer(Verdict verdict) const;
  std::optional<DeviceId> IdOf(const ExpectedId &id, bool quiet) const;
  bool IsOwnFrame(const ByteBlock &bytes) const { return bytes == sent_; }
  // A copy of the write that confirms it: on a line known not to echo.
  Verdict Confirmed(DeviceId id) const;
  // A second copy whose last byte arrived `until` came late enough to
  // follow the echo by a frame's gap.
  bool SecondCopyInTime(qint64 until) const;
  void Learn(AdapterEcho echo);

  ResponseCollector collector_;
  ResponseCollector::Now now_;
  LineKnowledge known_;
  std::function<void(AdapterEcho)> learned_;
  LineSetting line_{0, 0};
  ByteBlock sent_;
  qint64 sentAt_ = 0;
  bool repeated_ = false;   // the same frame went out within the reply wait
  bool echoAwaited_ = false;
  bool over_ = false;       // the exchange had its reply, or was left undecided
  Heard heard_ = Heard::Nothing;
  ByteBlock held_;          // earlier collections that may be the echo's or a copy's start
  qint64 lastArrival_ = 0, collectedUntil_ = 0;
};
