/*
 * Gathers text and decides when it is due: Append stamps arrivals, Tick counts down and then
 * consults the clock, Take or Cut empties the text.
 */
#include "protocol/ResponseCollector.h"

#include <utility>

ResponseCollector::ResponseCollector(Now now) : now_(std::move(now)) {}

void ResponseCollector::Append(const QString &text) {
  if (text.isEmpty()) return;
  lastArrival_ = now_();
  if (!RcvPending_) {
    RcvPending_ = true;
    // Ten ticks bring this to 0; the 11th is the first to read the clock.
    RcvIdleCount_ = StartCount;
    firstArrival_ = lastArrival_;
  }
  RcvText_ += text;
}

bool ResponseCollector::Tick() {
  if (!RcvPending_) return false;
  if (RcvIdleCount_ > 0) {
    --RcvIdleCount_;
    return false;
  }
  const qint64 now = now_();
  if (now - lastArrival_ < QuietMs && now - firstArrival_ < LongestMs) return false;
  RcvPending_ = false;
  return true;
}

QString ResponseCollector::Take() {
  QString text;
  text.swap(RcvText_);
  return text;
}

QString ResponseCollector::Cut() {
  RcvPending_ = false;
  return Take();
}
