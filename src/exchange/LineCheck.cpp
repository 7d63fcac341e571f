// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LineCheck.h"
#include "exchange/ProbeTiming.h"
#include "protocol/EchoRule.h"
#include "serial/ComPortError.h"

#include <algorithm>
#include <utility>

// Repeats one request on an open connection and records what each exchange came to. Start leads
// into Next, which sends the request; its verdict comes back to Done, which stores the measured
// exchange and then either finishes or books the next wake-up. Bytes gathered on arrival, with
// their times, are what Measured works from, so Next clears them before each request.
LineCheck::LineCheck(LineConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection), exchange_(connection) {
  connect(&exchange_, &LineExchange::Arrived, this, [this](const QString &bytes) {
    heard_ += bytes;
    arrivals_.push_back({connection_.Clock().NowMs(), static_cast<int>(heard_.size())});
  });
  connect(&exchange_, &LineExchange::FrameSent, this, &LineCheck::FrameSent);
  connect(&exchange_, &LineExchange::FrameReceived, this, &LineCheck::FrameReceived);
}

// The pending wake-up captures this object, so it must not outlive it.
LineCheck::~LineCheck() { connection_.Clock().Cancel(next_); }

void LineCheck::Start(const CheckRequest &request) {
  request_ = request;
  frame_ = BuildRequestFrame(request.id);
  exchanges_.clear();
  running_ = true;
  stopping_ = false;
  startMs_ = connection_.Clock().NowMs();
  Next();
}

void LineCheck::Stop() {
  if (!running_)
    return;
  stopping_ = true;
  // With an exchange in flight, only the flag is set and Done ends the run after recording it.
  if (!waiting_)
    Finish(CheckEnd::Stopped); // between two exchanges
}

void LineCheck::StopNow() {
  if (!running_)
    return;
  exchange_.Abandon();
  waiting_ = false;
  connection_.End();
  Finish(CheckEnd::Stopped);
}

void LineCheck::Next() {
  next_ = 0;
  heard_.clear();
  arrivals_.clear();
  sentMs_ = connection_.Clock().NowMs();
  waiting_ = true;
  try {
    exchange_.Begin(frame_, request_.id, request_.waitMs, [this](const Verdict &verdict) { Done(verdict); });
  } catch (const EComPortError &) {
    waiting_ = false;
    return Finish(CheckEnd::PortLost);
  }
}

void LineCheck::Done(const Verdict &verdict) {
  waiting_ = false;
  exchanges_.push_back(Measured(verdict));
  emit Exchanged(exchanges_.back(), static_cast<int>(exchanges_.size()), request_.count);
  // A slot on Exchanged may have stopped the run, which has then already ended.
  if (!running_)
    return;
  if (stopping_)
    return Finish(CheckEnd::Stopped);
  if (static_cast<int>(exchanges_.size()) >= request_.count)
    return Finish(CheckEnd::Finished);
  // The line is free once the frame gap has passed after the exchange.
  LineClock &clock = connection_.Clock();
  const qint64 gapMs = (FrameGapMicroseconds(*connection_.Setting()) + 999) / 1000;
  // The later moment wins, so a short interval never cuts into the frame gap, which is rounded up
  // to whole ms.
  const qint64 at = std::max(clock.NowMs() + gapMs, sentMs_ + request_.intervalMs);
  next_ = clock.WakeAt(at, [this] { Next(); });
}

void LineCheck::Finish(CheckEnd how) {
  connection_.Clock().Cancel(std::exchange(next_, 0));
  // Cleared before the signal, so a slot sees the run as over.
  running_ = false;
  emit Ended(how);
}

CheckExchange LineCheck::Measured(const Verdict &verdict) const {
  CheckExchange exchange;
  exchange.atMs = sentMs_ - startMs_;
  exchange.verdict = verdict;
  const ByteBlock all = ReceivedBytes(heard_);
  const EchoMatch echo = FindEcho(all, frame_);
  size_t replyFrom = 0;
  if (echo.kind == EchoMatch::Kind::Whole) {
    exchange.echo = true;
    // An 8-byte frame whose echo ends at 10 had 2 bytes ahead of it.
    exchange.strayBytes = static_cast<int>(echo.end - frame_.size());
    exchange.changedBytes = static_cast<int>(echo.changed);
    replyFrom = echo.end;
  }
  if (!verdict.Valid() || verdict.bytes.empty())
    return exchange;
  // Searching from the echo's end keeps a reply identical to the request from being found in the
  // echo.
  const auto reply = std::search(all.begin() + static_cast<long>(std::min(replyFrom, all.size())), all.end(),
                                 verdict.bytes.begin(), verdict.bytes.end());
  if (reply == all.end())
    return exchange;
  // The arrival that brought the reply's first byte; the bytes after it in
  // that arrival were on the wire before it came.
  const int first = static_cast<int>(reply - all.begin());
  // With arrivals ending at 8 and 15, a reply starting at index 8 came with the second.
  const auto brought = std::find_if(arrivals_.begin(), arrivals_.end(), [first](const Arrival &a) { return a.end > first; });
  if (brought == arrivals_.end())
    return exchange;
  const LineSetting &line = *connection_.Setting();
  // At 1 ms a byte, 5 bytes arriving at 70 ms began at 65 ms; an 8-byte request sent at 50 ms
  // ended at 58 ms, leaving 7000 µs.
  const qint64 firstStartUs = brought->atMs * 1000 - WireMicroseconds(brought->end - first, line);
  const qint64 requestEndUs = sentMs_ * 1000 + WireMicroseconds(static_cast<int>(frame_.size()), line);
  exchange.turnaroundUs = std::max<qint64>(0, firstStartUs - requestEndUs);
  return exchange;
}
