// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/WindowWaiting.h"
#include <utility>

// Runs the window's waiting on two wake-ups of the connection's clock: tick_, renewed while a
// collection is pending, and wait_, set for each frame sent. Arrivals start the ticks through
// Rest, and a due tick calls due_. If the reply wait ends with bytes in hand, waitOverDue_ puts
// WaitOver off until they are handled. An id of 0 means no wake-up is set.
WindowWaiting::WindowWaiting(LineConnection &connection, std::function<void()> due,
                             std::function<void(const Verdict &)> waitOver)
    : connection_(connection), due_(std::move(due)), waitOver_(std::move(waitOver)) {
  connection_.OnArrival([this](const QString &) { Rest(); }); // a new collection starts the ticks
  connection_.OnSent([this] { Sent(); });
}

WindowWaiting::~WindowWaiting() {
  // The callbacks and wake-ups hold this object's address, so they are removed while the
  // connection still exists.
  connection_.OnArrival(nullptr);
  connection_.OnSent(nullptr);
  connection_.Clock().Cancel(tick_);
  connection_.Clock().Cancel(wait_);
}

void WindowWaiting::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    // A disconnect ends the exchange: its wait is over with it.
    connection_.Clock().Cancel(std::exchange(wait_, 0));
    waitOverDue_ = false;
  }
  Rest();
}

void WindowWaiting::Sent() {
  LineClock &clock = connection_.Clock();
  clock.Cancel(std::exchange(wait_, 0));
  waitOverDue_ = false;
  if (!enabled_) return;
  wait_ = clock.WakeAt(connection_.Session().SentAtMs() + ExchangeSession::ReplyWaitMs, [this] {
    // Cleared first, because a frame sent during WaitOver stores a new id here.
    wait_ = 0;
    WaitOver();
  });
}

void WindowWaiting::WaitOver() {
  const ExchangeSession &session = connection_.Session();
  waitOverDue_ = session.RcvPending() || !session.RcvText().isEmpty();
  if (waitOverDue_) return;
  const std::optional<Verdict> verdict = connection_.WaitOver();
  if (verdict && waitOver_) waitOver_(*verdict);
}

void WindowWaiting::Rest() {
  LineClock &clock = connection_.Clock();
  if (!enabled_ || !connection_.Session().RcvPending()) {
    clock.Cancel(std::exchange(tick_, 0));
    return;
  }
  // A tick already set is kept; otherwise each arrival would push it back.
  if (tick_ != 0) return;
  tickAt_ = clock.NowMs() + ResponseCollector::TickMs;
  tick_ = clock.WakeAt(tickAt_, [this] { Tick(); });
}

void WindowWaiting::Tick() {
  const bool due = connection_.Session().Tick();
  // The next tick keeps the rhythm; before the handling, whose message can
  // see a new collection start.
  tick_ = 0;
  if (enabled_ && connection_.Session().RcvPending()) {
    tickAt_ = NextTick(tickAt_, ResponseCollector::TickMs, connection_.Clock().NowMs());
    tick_ = connection_.Clock().WakeAt(tickAt_, [this] { Tick(); });
  }
  if (due) due_();
  // waitOverDue_ is read after due_, since a frame sent there clears it through Sent.
  if (due && waitOverDue_) WaitOver();
}
