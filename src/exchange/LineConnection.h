// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to one line: it owns the port (the SerialLine it is
// given), the time (the LineClock it is given), the exchange session that
// collects and judges, what is known of the line, and the traffic tap's
// place. Every exchange of the tool runs on one: the window, the console
// program and the device finder differ only in how they wait (their waiting
// policies: the window's Timer10 never times out, the console's LineExchange
// stops at its deadline, the finder probes on its own schedule).
#include "exchange/ExchangeSession.h"
#include "exchange/LineClock.h"
#include "exchange/LineKnowledge.h"
#include "exchange/SerialLine.h"
#include "exchange/TrafficTap.h"
#include "protocol/DeviceId.h"
#include "protocol/Verdict.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>

class TrafficTap;

class LineConnection {
public:
  LineConnection(SerialLine &line, LineClock &clock);
  ~LineConnection(); // the exchange open ends
  LineConnection(const LineConnection &) = delete;
  LineConnection &operator=(const LineConnection &) = delete;

  LineClock &Clock() const { return clock_; }

  // Every frame sent and collection judged passes tap, at the port and line
  // setting of each open (none: nothing is kept).
  void SetTap(TrafficTap *tap) { tap_ = tap; }
  TrafficTap *Tap() const { return tap_; }

  // --- The port ---
  // Opens the PORT field's port at `setting`; raises EComPortError
  // (EPortOpenError: Failure() says why) and stays closed when it cannot.
  void Open(const QString &portField, const LineSetting &setting);
  // Another setting on the open port; raises as Open, and is then closed.
  // What was collected at the setting left is judged first.
  void Change(const LineSetting &setting);
  // A change may drop what the driver holds (SerialLine::ChangeMayDrop).
  bool ChangeMayDrop() const { return line_.ChangeMayDrop(); }
  // The exchange open ends; the port is released and what was known of the
  // line forgotten.
  void Close();
  bool IsOpen() const { return line_.IsOpen(); }
  // The setting in force while open.
  const std::optional<LineSetting> &Setting() const { return setting_; }
  const PortFailure &Failure() const { return line_.Failure(); }
  // What is known of the line, kept by the session that judges with it and
  // learns from what comes back; every change goes on record.
  const LineKnowledge &Known() const { return session_.Known(); }
  LineKnowledge &Known() { return session_.Known(); }

  // --- Arrivals ---
  // Told of every arrival once it is in the collection.
  void OnArrival(std::function<void(const QString &bytes)> arrival) { arrival_ = std::move(arrival); }
  // Told of every frame written.
  void OnSent(std::function<void()> sent) { sent_ = std::move(sent); }

  // --- One exchange ---
  // The exchange open before it ends (End), the frame's TX row goes on
  // record (as `row` says), and the frame is written; raises EComPortError
  // when that fails, and the exchange ends there, on record as not sent.
  // No frame goes out sooner than the safe gap after the one before
  // (LinePace): one sent sooner is held and written at that moment, from
  // the clock; should that write fail, the ones held after it are dropped.
  void Send(const ByteBlock &frame, TrafficTap::TxRow row = TrafficTap::TxRow::WaitWritten);
  // The earliest moment, on the clock, at which a frame goes out at once.
  qint64 SendableAtMs() const { return sendableAt_; }
  // The exchange ends before its collection was handed over (nothing times
  // out in the window: its next command, a disconnect or the close end it):
  // on record with what was in hand, judged then against the ID the frame
  // was sent to. The collection itself stays as it is, to be handed over as
  // ever (the window's freezes at a disconnect until the next connect).
  void End();
  // The collection, as the window's receive buffer and countdown.
  ExchangeSession &Session() { return session_; }
  const ExchangeSession &Session() const { return session_; }
  // Judges one collection handed over by the session, and hands tap the
  // verdict; what raises (the ID) is on record with none.
  Verdict Judge(const QString &collection, const ExpectedId &id);
  // Judges everything collected since the frame as one collection, against
  // the ID it was addressed to, and ends the exchange: nothing more belongs
  // to it (the finder, before its next probe).
  void JudgeCollected();
  // Bytes that came after the exchange ended: on record with no verdict.
  void Unjudged(const QString &bytes);
  // The reply wait of the exchange open is over with nothing judged a reply
  // and nothing still collecting: what it came to (ExchangeSession). An
  // Undecided exchange ends here, on record as such; any other stays open
  // for its owner to end. Nothing when it had its reply.
  std::optional<Verdict> WaitOver();
  // An Undecided verdict as what is known of the line now decides it.
  Verdict Settle(const Verdict &undecided) const { return session_.Settle(undecided); }

private:
  void Arrived(const QString &bytes);
  void Write(const ByteBlock &frame, TrafficTap::TxRow row);
  void WriteHeld();
  void DropHeld();

  SerialLine &line_;
  LineClock &clock_;
  ExchangeSession session_;
  TrafficTap *tap_ = nullptr;
  std::function<void(const QString &)> arrival_;
  std::function<void()> sent_;
  QString portField_;
  std::optional<LineSetting> setting_;
  qint64 sendableAt_ = 0;
  std::deque<std::pair<ByteBlock, TrafficTap::TxRow>> held_; // sent sooner than the safe gap allows, oldest first
  LineClock::WakeId heldWake_ = 0;
};
