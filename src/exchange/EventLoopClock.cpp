// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/EventLoopClock.h"
#include <QTimer>
#include <algorithm>
#include <climits>
#include <utility>

EventLoopClock::EventLoopClock() { elapsed_.start(); }

EventLoopClock::~EventLoopClock() = default;

LineClock::WakeId EventLoopClock::WakeAt(qint64 ms, std::function<void()> wake) {
  const WakeId id = ++last_;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id, wake = std::move(wake)] {
    // The timer goes once the call is over: the call may wake or cancel others.
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second.release()->deleteLater();
    timers_.erase(it);
    wake();
  });
  // From now to the start of ms `ms`, rounded up: a timer counts whole ms
  // from now, and now is part way into one.
  timer->start(static_cast<int>(std::clamp<qint64>((ms * 1000 - NowUs() + 999) / 1000, 0, INT_MAX)));
  timers_.emplace(id, std::move(timer));
  return id;
}

void EventLoopClock::Cancel(WakeId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
}
