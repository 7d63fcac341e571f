// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time that moves as soon as the event loop has nothing else to do: each
// wake-up runs at its moment of a clock of its own, in time order, from the
// event loop. Code that waits in a local event loop on a connection's clock
// (LineExchange::Exchange and Listen) runs in it at once, whatever the
// machine's speed; on the simulated line it is the line's own time.
#include "exchange/LineClock.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <map>
#include <utility>

class VirtualClock : public LineClock {
public:
  qint64 NowMs() const override { return now_; }
  WakeId WakeAt(qint64 ms, std::function<void()> wake) override {
    wakes_.emplace(std::make_pair(std::max(ms, now_), ++last_), std::move(wake));
    Post();
    return last_;
  }
  void Cancel(WakeId id) override {
    for (auto it = wakes_.begin(); it != wakes_.end(); ++it)
      if (it->first.second == id) {
        wakes_.erase(it);
        return;
      }
  }

private:
  // The next wake-up once the events already posted are handled.
  void Post() {
    if (posted_) return;
    posted_ = true;
    QTimer::singleShot(0, &context_, [this] { Step(); });
  }
  void Step() {
    posted_ = false;
    if (wakes_.empty()) return;
    const auto first = wakes_.begin();
    now_ = first->first.first;
    const std::function<void()> wake = std::move(first->second);
    wakes_.erase(first);
    if (!wakes_.empty()) Post();
    wake();
  }

  QObject context_;
  qint64 now_ = 0;
  WakeId last_ = 0;
  bool posted_ = false;
  std::map<std::pair<qint64, WakeId>, std::function<void()>> wakes_;
};
