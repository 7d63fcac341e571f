// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console program's way of waiting for the reply to one frame, on the
// connection's clock and without blocking: it ends as soon as a whole reply
// of the expected shape is in; a reply that pauses on its way is waited for
// while there is time; anything else is decided at the quiet time, as the
// window decides it, and silence at the deadline. LineExchange waits for it
// in a local event loop; the line check runs one after another.
#include "exchange/LineConnection.h"

#include <functional>

class ReplyWait {
public:
  using Done = std::function<void(const Verdict &verdict)>;
  using Bytes = std::function<void(const QString &bytes)>;

  // The connection must outlive it.
  explicit ReplyWait(LineConnection &connection);
  ~ReplyWait(); // a wait still open is abandoned
  ReplyWait(const ReplyWait &) = delete;
  ReplyWait &operator=(const ReplyWait &) = delete;

  // Told of every arrival during a wait, as it comes (its time is the
  // clock's now).
  void OnArrival(Bytes arrival) { arrival_ = std::move(arrival); }
  // Told of every collection judged, echo included.
  void OnJudged(Bytes judged) { judged_ = std::move(judged); }

  // Writes the frame (EComPortError when that fails, and then nothing
  // waits) and calls done once, from the clock or an arrival, with the
  // verdict of the first collection that holds more than the echo, or
  // NoReply or EchoOnly after waitMs. Bytes heard since the last exchange
  // are on record with no verdict: they belong to no reply of this frame.
  void Start(const ByteBlock &frame, DeviceId id, int waitMs, Done done);
  // The wait ends without a verdict; the exchange stays open on record.
  void Abandon();
  bool Waiting() const { return done_ != nullptr; }

private:
  void Tick();
  void Arrived(const QString &bytes);
  void Judge(const QString &collection);
  void Finish();
  // The wait started as `serial` is still open: done may start the next.
  bool Still(quint64 serial) const;

  LineConnection &connection_;
  Bytes arrival_, judged_;
  Done done_;
  DeviceId id_{1};
  qint64 deadline_ = 0, tickAt_ = 0;
  LineClock::WakeId tick_ = 0;
  Verdict result_;
  quint64 serial_ = 0;
};
