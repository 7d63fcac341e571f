#pragma once
// Collects received characters into one response. A collection starts at
// the first arrival; it is handed over no earlier than the 11th tick of
// Timer10 after it, and only once the line has been quiet for 30 ms, timed
// on a monotonic clock (ticks bunch up after a stall, so counting them would
// cut a reply still arriving in USB bursts); but never later than 1 s after
// the first arrival, so a chattering line is still handled.
#include <QString>
#include <QtGlobal>
#include <functional>

class ResponseCollector {
public:
  // Milliseconds on a monotonic clock: the line's own.
  using Now = std::function<qint64()>;

  static constexpr int TickMs = 10;      // Timer10's interval
  static constexpr int StartCount = 10;  // ticks before the earliest handling
  static constexpr qint64 QuietMs = 30;
  static constexpr qint64 LongestMs = 1000;

  explicit ResponseCollector(Now now);

  // Received characters; the first of a collection starts the countdown.
  void Append(const QString &text);
  // One tick of Timer10: true when the collection is due to be handled.
  // The collection is then no longer pending; Take() hands it over.
  bool Tick();
  // Hands the collected characters over and empties the collection, so
  // characters arriving during the handling start a new one.
  QString Take();
  // Ends the collection at once and hands it over: its reply is known whole.
  QString Cut();

  bool RcvPending() const { return RcvPending_; }
  int RcvIdleCount() const { return RcvIdleCount_; }
  const QString &RcvText() const { return RcvText_; }

private:
  Now now_;
  QString RcvText_;
  bool RcvPending_ = false;
  int RcvIdleCount_ = 0;
  qint64 firstArrival_ = 0, lastArrival_ = 0;
};
