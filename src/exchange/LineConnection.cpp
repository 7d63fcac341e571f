// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LineConnection.h"
#include "exchange/LinePace.h"
#include "exchange/TrafficTap.h"

#include <exception>
#include <utility>

LineConnection::LineConnection(SerialLine &line, LineClock &clock)
    : line_(line), clock_(clock), session_([&clock] { return clock.NowMs(); }) {
  line_.OnArrival([this](const QString &bytes) { Arrived(bytes); });
}

LineConnection::~LineConnection() {
  DropHeld();
  line_.OnArrival(nullptr);
  End();
}

void LineConnection::Open(const QString &portField, const LineSetting &setting) {
  line_.Open(portField, setting);
  portField_ = portField;
  setting_ = setting;
  known_ = {};
  known_.latencyTimerMs = line_.LatencyTimerMs();
  if (tap_) tap_->SetPlace(PlaceOf(portField, setting));
}

void LineConnection::Change(const LineSetting &setting) {
  DropHeld();
  JudgeCollected();
  setting_.reset();
  try {
    line_.Change(setting);
  } catch (...) {
    known_ = {}; // the port is closed: what was known of it goes with it
    throw;
  }
  setting_ = setting;
  if (tap_) tap_->SetPlace(PlaceOf(portField_, setting));
}

void LineConnection::Close() {
  DropHeld();
  End();
  line_.Close();
  setting_.reset();
  known_ = {};
}

void LineConnection::Arrived(const QString &bytes) {
  session_.Append(bytes);
  if (arrival_) arrival_(bytes);
}

void LineConnection::Send(const ByteBlock &frame) {
  if (!line_.IsOpen() || (held_.empty() && clock_.NowMs() >= sendableAt_))
    return Write(frame); // raises at once when the port is not open
  held_.push_back(frame);
  if (!heldWake_)
    heldWake_ = clock_.WakeAt(sendableAt_, [this] { WriteHeld(); });
}

void LineConnection::Write(const ByteBlock &frame) {
  const qint64 at = clock_.NowMs(); // the frame is on its way once the write begins
  line_.Write(frame);
  // The setting in force, or the first row's while none is known.
  sendableAt_ = at + SafeGapMs(static_cast<int>(frame.size()), setting_.value_or(LineSetting{}));
  if (tap_) tap_->Sent(frame);
  session_.Sent(frame); // a frame not written is no exchange
}

void LineConnection::WriteHeld() {
  heldWake_ = 0;
  const ByteBlock frame = held_.front();
  held_.pop_front();
  try {
    Write(frame);
  } catch (const std::exception &) {
    held_.clear(); // the port is lost: the next Send says so
    return;
  }
  if (!held_.empty())
    heldWake_ = clock_.WakeAt(sendableAt_, [this] { WriteHeld(); });
}

void LineConnection::DropHeld() {
  clock_.Cancel(std::exchange(heldWake_, 0));
  held_.clear();
}

void LineConnection::End() {
  if (tap_) tap_->End();
}

Verdict LineConnection::Judge(const QString &collection, const ExpectedId &id) {
  Verdict verdict;
  try {
    verdict = session_.Judge(collection, id);
  } catch (...) {
    if (tap_) tap_->Received(collection, std::nullopt); // on record all the same; the exchange goes on
    throw;
  }
  if (tap_) tap_->Received(collection, verdict);
  return verdict;
}

void LineConnection::JudgeCollected() {
  const QString collected = session_.Cut();
  if (!collected.isEmpty()) {
    if (session_.Frame().empty()) Unjudged(collected);
    else Judge(collected, AddressOf(session_.Frame().front()));
  }
  End();
}

void LineConnection::Unjudged(const QString &bytes) {
  if (tap_) tap_->Received(bytes, std::nullopt);
}
