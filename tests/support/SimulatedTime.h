// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock of the tests' own: its time moves only when a wake-up is run, and
// wake-ups run in time order (those at one moment in the order asked). How
// time is moved on is the clock's: by the test (ManualClock) or by the event
// loop (VirtualClock).
#include "exchange/LineClock.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

class SimulatedTime : public LineClock {
public:
  qint64 NowMs() const override { return now_; }
  WakeId WakeAt(qint64 ms, std::function<void()> wake) override {
    wakes_.emplace(std::make_pair(std::max(ms, now_), ++last_), std::move(wake));
    return last_;
  }
  void Cancel(WakeId id) override {
    for (auto it = wakes_.begin(); it != wakes_.end(); ++it)
      if (it->first.second == id) {
        wakes_.erase(it);
        return;
      }
  }
  bool Waiting() const { return !wakes_.empty(); }

protected:
  // When the first wake-up is due; only while one is waiting.
  qint64 FirstAt() const { return wakes_.begin()->first.first; }
  // Moves time on to the first wake-up and runs it.
  void RunFirst() {
    const auto first = wakes_.begin();
    now_ = first->first.first;
    const std::function<void()> wake = std::move(first->second);
    wakes_.erase(first);
    wake();
  }
  void MoveTo(qint64 ms) { now_ = std::max(now_, ms); }

private:
  qint64 now_ = 0;
  WakeId last_ = 0;
  std::map<std::pair<qint64, WakeId>, std::function<void()>> wakes_;
};
