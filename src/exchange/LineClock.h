// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time a connection keeps: milliseconds on a monotonic clock, and
// wake-ups at given moments of it. The tool's is the event loop's
// (EventLoopClock); a simulated line brings its own time.
#include <QtGlobal>
#include <functional>

class LineClock {
public:
  using WakeId = quint64; // 0: no wake-up

  virtual ~LineClock() = default;
  virtual qint64 NowMs() const = 0;
  // The same clock in microseconds, where it has them (NowMs is NowUs / 1000
  // rounded down).
  virtual qint64 NowUs() const { return NowMs() * 1000; }
  // Calls wake once at `ms`, not before NowMs() reaches it (at once, from
  // the event loop, when that has passed). Never calls it from inside WakeAt.
  virtual WakeId WakeAt(qint64 ms, std::function<void()> wake) = 0;
  // The wake-up will not come; an id that came or was cancelled is ignored.
  virtual void Cancel(WakeId id) = 0;
};

// The moment of a repeating tick after the one at `last`: its rhythm kept,
// but ticks missed while the thread was busy are not made up.
inline qint64 NextTick(qint64 last, int intervalMs, qint64 now) {
  const qint64 next = last + intervalMs;
  return next < now ? now + intervalMs : next;
}
