// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ReplyWait.h"

#include <utility>

ReplyWait::ReplyWait(LineConnection &connection) : connection_(connection) {}

ReplyWait::~ReplyWait() {
  Abandon();
  connection_.OnArrival(nullptr);
}

void ReplyWait::Start(const ByteBlock &frame, DeviceId id, int waitMs, Done done) {
  Abandon();
  ExchangeSession &session = connection_.Session();
  const QString before = session.Cut(); // nothing from before the frame belongs to its reply
  if (!before.isEmpty())
    connection_.Unjudged(before);
  connection_.Send(frame);
  LineClock &clock = connection_.Clock();
  id_ = id;
  ++serial_;
  result_ = {};
  done_ = std::move(done);
  deadline_ = clock.NowMs() + waitMs;
  tickAt_ = clock.NowMs() + ResponseCollector::TickMs;
  connection_.OnArrival([this](const QString &bytes) { Arrived(bytes); });
  tick_ = clock.WakeAt(tickAt_, [this] { Tick(); });
}

void ReplyWait::Abandon() {
  connection_.Clock().Cancel(std::exchange(tick_, 0));
  done_ = nullptr;
}

bool ReplyWait::Still(quint64 serial) const { return Waiting() && serial_ == serial; }

void ReplyWait::Arrived(const QString &bytes) {
  const quint64 serial = serial_;
  if (!Still(serial))
    return;
  if (arrival_)
    arrival_(bytes);
  if (Still(serial) && connection_.Session().ReplyComplete(id_))
    Judge(connection_.Session().Cut());
}

void ReplyWait::Judge(const QString &collection) {
  if (judged_)
    judged_(collection);
  result_ = connection_.Judge(collection, id_);
  if (result_.Replied())
    Finish();
}

void ReplyWait::Tick() {
  tick_ = 0;
  const quint64 serial = serial_;
  ExchangeSession &session = connection_.Session();
  LineClock &clock = connection_.Clock();
  const bool expired = clock.NowMs() >= deadline_;
  if (session.Tick()) {
    // A reply that pauses on its way is waited for while there is time;
    // what has come is judged when the time is up.
    if (!session.ReplyUnderway(id_) || expired)
      Judge(session.Take());
  } else if (!session.RcvPending() && expired) {
    if (!session.RcvText().isEmpty())
      Judge(session.Take());
    if (Still(serial)) {
      if (!result_.Replied())
        connection_.End();
      Finish();
    }
  }
  if (!Still(serial))
    return; // done, and perhaps the next wait started from it
  tickAt_ = NextTick(tickAt_, ResponseCollector::TickMs, clock.NowMs());
  tick_ = clock.WakeAt(tickAt_, [this] { Tick(); });
}

void ReplyWait::Finish() {
  connection_.Clock().Cancel(std::exchange(tick_, 0));
  const Done done = std::exchange(done_, nullptr);
  done(result_); // may start the next wait
}
