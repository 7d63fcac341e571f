// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's waiting policy on its connection, the window's Timer10: while
// a collection is pending it ticks every 10 ms on the connection's clock, and
// once the collector says the collection is due (the 11th tick, the quiet
// time) it hands it to the handling. Nothing ever times out: the window's
// next command, a disconnect or the close end an exchange.
#include "exchange/LineConnection.h"
#include <functional>

class WindowWaiting {
public:
  // due: the collection is due to be handled; called from the clock.
  WindowWaiting(LineConnection &connection, std::function<void()> due);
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

  LineConnection &connection_;
  std::function<void()> due_;
  bool enabled_ = true;
  LineClock::WakeId tick_ = 0;
  qint64 tickAt_ = 0;
};
