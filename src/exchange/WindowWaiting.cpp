// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/WindowWaiting.h"
#include <utility>

WindowWaiting::WindowWaiting(LineConnection &connection, std::function<void()> due)
    : connection_(connection), due_(std::move(due)) {
  connection_.OnArrival([this](const QString &) { Rest(); }); // a new collection starts the ticks
}

WindowWaiting::~WindowWaiting() {
  connection_.OnArrival(nullptr);
  connection_.Clock().Cancel(tick_);
}

void WindowWaiting::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Rest();
}

void WindowWaiting::Rest() {
  LineClock &clock = connection_.Clock();
  if (!enabled_ || !connection_.Session().RcvPending()) {
    clock.Cancel(std::exchange(tick_, 0));
    return;
  }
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
}
