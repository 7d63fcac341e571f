// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LineConnection.h"
#include "exchange/TrafficTap.h"

LineConnection::LineConnection(SerialLine &line, LineClock &clock)
    : line_(line), clock_(clock), session_([&clock] { return clock.NowMs(); }) {
  line_.OnArrival([this](const QString &bytes) { Arrived(bytes); });
}

LineConnection::~LineConnection() {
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
  End();
  line_.Close();
  setting_.reset();
  known_ = {};
}

void LineConnection::Arrived(const QString &bytes) {
  session_.Append(bytes);
  if (arrival_) arrival_(bytes);
}

void LineConnection::Send(const ByteBlock &frame, TrafficTap::TxRow row) {
  End();
  if (tap_) tap_->Sent(frame, row);
  try {
    line_.Write(frame);
  } catch (...) {
    if (tap_) tap_->NotSent();
    throw;
  }
  session_.Sent(frame); // a frame not written is no exchange
}

void LineConnection::End() {
  if (!tap_ || !tap_->ExchangeOpen()) return;
  const QString inHand = session_.RcvText();
  if (inHand.isEmpty() || session_.Frame().empty()) return tap_->End();
  // Judged on a copy: the collection goes on as if nothing had happened.
  ExchangeSession judge = session_;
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
