// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's waiting policy on its connection, the window's Timer10: while
// a collection is pending it ticks every 10 ms on the connection's clock, and
// once the collector says the collection is due (the 11th tick, the quiet
// time) it hands it to the handling. Nothing ever times out: the window's
// next command, a disconnect or the close end an exchange. Only when the
// reply wait after a frame is over, with nothing collecting, does it ask what
// the exchange came to, as the connection decides an exchange that waits for
// no more (an exact copy of a setting left undecided).
#include "exchange/LineConnection.h"
#include <functional>

class WindowWaiting {
public:
  // due: the collection is due to be handled; waitOver: the reply wait of
  // the frame last sent is over with nothing judged a reply (what the
  // connection's WaitOver gives). Both called from the clock.
  WindowWaiting(LineConnection &connection, std::function<void()> due,
                std::function<void(const Verdict &)> waitOver = {});
  ~WindowWaiting();
  WindowWaiting(const WindowWaiting &) = delete;
  WindowWaiting &operator=(const WindowWaiting &) = delete;

  // On from the start; off at a disconnect, when a collection under way
  // freezes until the next connect.
  void SetEnabled(bool enabled);
  // Ticks while enabled and a collection is pending: after arrivals and
  // handlings. Ticking on, the ticks keep their rhythm.
  void Rest();
  // A tick is to come.
  bool IsActive() const { return tick_ != 0; }

private:
  void Tick();
  void Sent();
  void WaitOver();

  LineConnection &connection_;
  std::function<void()> due_;
  std::function<void(const Verdict &)> waitOver_;
  bool enabled_ = true;
  LineClock::WakeId tick_ = 0;
  qint64 tickAt_ = 0;
  LineClock::WakeId wait_ = 0;
  bool waitOverDue_ = false; // the wait is over; a collection is to be handled first
};
