// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time that moves as soon as the event loop has nothing else to do: each
// wake-up runs at its moment of a clock of its own, in time order, from the
// event loop. Code that waits in a local event loop on a connection's clock
// (LineExchange::Exchange and Listen) runs in it at once, whatever the
// machine's speed; on the simulated line it is the line's own time.
#include "support/SimulatedTime.h"

#include <QObject>
#include <QTimer>

class VirtualClock : public SimulatedTime {
public:
  WakeId WakeAt(qint64 ms, std::function<void()> wake) override {
    const WakeId id = SimulatedTime::WakeAt(ms, std::move(wake));
    Post();
    return id;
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
    if (!Waiting()) return;
    Post(); // for the wake-ups after this one
    RunFirst();
  }

  QObject context_;
  bool posted_ = false;
};
