// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LineConnection.h"
#include "exchange/LinePace.h"
#include "exchange/TrafficTap.h"

#include <exception>
#include <utility>

LineConnection::LineConnection(SerialLine &line, LineClock &clock)
    : line_(line), clock_(clock), session_([&clock] { return clock.NowMs(); }) {
  line_.OnArrival([this](const QString &bytes) { Arrived(bytes); });
  session_.OnLearned([this](AdapterEcho echo) {
    if (tap_) tap_->Learned(echo);
  });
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
  session_.Known() = {};
  session_.Known().latencyTimerMs = line_.LatencyTimerMs();
  session_.SetLine(setting);
  if (tap_) tap_->SetPlace(PlaceOf(portField, setting));
}

void LineConnection::Change(const LineSetting &setting) {
  DropHeld();
  JudgeCollected();
  setting_.reset();
  try {
    line_.Change(setting);
  } catch (...) {
    session_.Known() = {}; // the port is closed: what was known of it goes with it
    throw;
  }
  setting_ = setting;
  session_.SetLine(setting);
  if (tap_) tap_->SetPlace(PlaceOf(portField_, setting));
}

void LineConnection::Close() {
  DropHeld();
  End();
  line_.Close();
  setting_.reset();
  session_.Known() = {};
}

void LineConnection::Arrived(const QString &bytes) {
  session_.Append(bytes);
  if (arrival_) arrival_(bytes);
}

void LineConnection::Send(const ByteBlock &frame, TrafficTap::TxRow row) {
  if (!line_.IsOpen() || (held_.empty() && clock_.NowMs() >= sendableAt_))
    return Write(frame, row); // raises at once when the port is not open
  held_.emplace_back(frame, row);
  if (!heldWake_)
    heldWake_ = clock_.WakeAt(sendableAt_, [this] { WriteHeld(); });
}

void LineConnection::WriteHeld() {
  heldWake_ = 0;
  const auto [frame, row] = held_.front();
  held_.pop_front();
  try {
    Write(frame, row);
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

void LineConnection::Write(const ByteBlock &frame, TrafficTap::TxRow row) {
  End();
  if (tap_) tap_->Sent(frame, row);
  const qint64 atUs = clock_.NowUs(); // the frame is on its way once the write begins
  try {
    line_.Write(frame);
  } catch (...) {
    session_.Known().echo = AdapterEcho::Unknown; // the port may be lost, and another adapter appear
    if (tap_) tap_->NotSent();
    throw;
  }
  // The setting in force, or the first row's while none is known.
  const qint64 sendableUs = atUs + SafeGapUs(static_cast<int>(frame.size()), setting_.value_or(LineSetting{}));
  sendableAt_ = (sendableUs + 999) / 1000; // the first whole ms at or after it
  session_.Sent(frame); // a frame not written is no exchange
  if (sent_) sent_();
}

void LineConnection::End() {
  if (!tap_ || !tap_->ExchangeOpen()) return;
  const QString inHand = session_.RcvText();
  if (inHand.isEmpty() || session_.Frame().empty()) return tap_->End();
  // Judged on a copy: the collection goes on as if nothing had happened.
  ExchangeSession judge = session_;
  judge.OnLearned(nullptr); // what the copy learns is learned for real when the collection is judged
  tap_->End(inHand, judge.Judge(inHand, AddressOf(session_.Frame().front())));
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

std::optional<Verdict> LineConnection::WaitOver() {
  std::optional<Verdict> verdict = session_.WaitOver();
  if (verdict && verdict->kind == VerdictKind::Undecided && tap_) tap_->End({}, *verdict);
  return verdict;
}
