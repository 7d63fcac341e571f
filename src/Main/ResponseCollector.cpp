#include "Main/ResponseCollector.h"

void ResponseCollector::Append(const QString &text) {
  if (text.isEmpty()) return;
  if (!RcvPending_) {
    RcvPending_ = true;
    RcvIdleCount_ = StartCount;
    ticksSinceStart_ = 0;
  }
  ticksSinceArrival_ = 0;
  RcvText_ += text;
}

bool ResponseCollector::Tick() {
  if (!RcvPending_) return false;
  ++ticksSinceStart_;
  ++ticksSinceArrival_;
  if (RcvIdleCount_ > 0) {
    --RcvIdleCount_;
    return false;
  }
  // The tick right after an arrival covers the interval that held it, so
  // "no arrival during the last two ticks" means more than two ticks since.
  const bool quiet = ticksSinceArrival_ > QuietTicks;
  if (!quiet && ticksSinceStart_ < LongestTicks) return false;
  RcvPending_ = false;
  return true;
}

QString ResponseCollector::Take() {
  QString text;
  text.swap(RcvText_);
  return text;
}
