// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's clock: the monotonic clock of the machine, wake-ups from the
// event loop of the thread that made it, to the millisecond.
#include "exchange/LineClock.h"
#include <QElapsedTimer>
#include <map>
#include <memory>

class QTimer;

class EventLoopClock : public LineClock {
public:
  EventLoopClock();
  ~EventLoopClock() override;
  qint64 NowMs() const override { return elapsed_.elapsed(); }
  qint64 NowUs() const override { return elapsed_.nsecsElapsed() / 1000; }
  WakeId WakeAt(qint64 ms, std::function<void()> wake) override;
  void Cancel(WakeId id) override;

private:
  QElapsedTimer elapsed_;
  std::map<WakeId, std::unique_ptr<QTimer>> timers_;
  WakeId last_ = 0;
};
