#pragma once
// Collects received characters into one response, timed by 10 ms ticks.
// A collection starts at the first arrival; it is handed over no earlier
// than the 11th tick after it, and only at a tick with no arrival during the
// last two ticks (a reply still arriving is not cut), but never later than
// 100 ticks after the first arrival, so a chattering line is still handled.
#include <QString>

class ResponseCollector {
public:
  static constexpr int StartCount = 10;  // ticks before the earliest handling
  static constexpr int QuietTicks = 2;   // tick intervals without arrivals
  static constexpr int LongestTicks = 100;

  // Received characters; the first of a collection starts the countdown.
  void Append(const QString &text);
  // One tick of Timer10: true when the collection is due to be handled.
  // The collection is then no longer pending; Take() hands it over.
  bool Tick();
  // Hands the collected characters over and empties the collection, so
  // characters arriving during the handling start a new one.
  QString Take();

  bool RcvPending() const { return RcvPending_; }
  int RcvIdleCount() const { return RcvIdleCount_; }
  const QString &RcvText() const { return RcvText_; }

private:
  QString RcvText_;
  bool RcvPending_ = false;
  int RcvIdleCount_ = 0;
  int ticksSinceArrival_ = 0;  // complete ticks since the last arrival
  int ticksSinceStart_ = 0;    // ticks since the first arrival
};
