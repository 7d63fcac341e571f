// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place every frame the tool writes and every collection it reads
// passes on its way to the traffic log (window, find dialog, console program
// and finder alike): one row per frame sent and per collection received, as
// the receive log shows them, with the wall-clock time, the port as given and
// its device, the line setting, the direction and the bytes, each written as
// it happens. The verdict of an exchange goes on the row where the exchange
// ends: the collection judged with a reply, or, when the exchange ends
// otherwise (the next frame, a disconnect, the close, the console's
// deadline), a row of its own, direction "end", with what was in hand then
// and its verdict ("no reply", "echo only" when nothing was). The tap records
// and never judges: the connection hands it each verdict, and what it learned
// of the adapter's echo, which goes in the note column of the row that
// taught it.
#include "exchange/LineKnowledge.h"
#include "exchange/Outcomes.h"
#include "protocol/Verdict.h"
#include "serial/LineSetting.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class CsvAppender;

// Where traffic goes: the port as given and the device it reaches, and the
// line setting in force (list indices; -1 none).
struct TrafficPlace {
  QString port, device;
  int baudIndex = -1, parityIndex = -1;
};
// The place of the PORT field's text at that line setting.
TrafficPlace PlaceOf(const QString &portField, const LineSetting &setting);

// What was learned of the adapter, as the traffic log's note column keeps
// it: "adapter echoes", "adapter does not echo"; the same in every language.
QString EchoNote(AdapterEcho echo);

class TrafficTap {
public:
  // The header row of the traffic log.
  static QByteArray Header();

  TrafficTap() = default;
  ~TrafficTap(); // the exchange still open ends
  TrafficTap(const TrafficTap &) = delete;
  TrafficTap &operator=(const TrafficTap &) = delete;

  // Rows go to log, into the file that pathOf names for the row's date;
  // without a log no row is kept, but exchanges still end as they do.
  void SetLog(CsvAppender *log, std::function<QString(const QDate &)> pathOf);
  // The exchange open ends before the place changes.
  void SetPlace(const TrafficPlace &place);
  const TrafficPlace &Place() const { return place_; }
  // Called whenever an exchange ends, with the frame that opened it.
  void OnEnded(std::function<void(const ByteBlock &frame, const Verdict &verdict)> ended) {
    ended_ = std::move(ended);
  }

  // A frame is about to be written; the exchange open before it ends. Its
  // TX row goes to the log at once; with WaitWritten the call returns only
  // once the row is in the file (or, on a drive that does not answer, after
  // TxRowWaitMs), so the row is kept even if the program is killed while the
  // frame is on its way. Queued: the row is left to the log's own thread (the
  // finder's probes, which must keep their pace).
  enum class TxRow { WaitWritten, Queued };
  void Sent(const ByteBlock &frame, TxRow row);
  // The frame could not be written: the exchange ends on an "end" row
  // "port failed".
  void NotSent();
  // A collection was received with its verdict: one that says a reply came
  // ends the exchange open; while nothing but the echo has come it goes on.
  // No verdict: bytes judged with an error, or after the exchange ended;
  // on record all the same.
  void Received(const QString &collection, const std::optional<Verdict> &verdict);
  // The exchange open ends, with what was in hand and its verdict (none:
  // nothing was, "no reply" or "echo only").
  void End(const QString &inHand = {}, const std::optional<Verdict> &verdict = std::nullopt);
  bool ExchangeOpen() const { return open_; }
  // The connection learned this of the adapter from the collection or the
  // silence whose row comes next.
  void Learned(AdapterEcho echo) { note_ = EchoNote(echo); }

  // How long a TX row of WaitWritten is waited for at most.
  static constexpr int TxRowWaitMs = 1000;

private:
  void Write(const QString &direction, const QString &bytes, const QString &verdict = {});
  void Ended(const Verdict &verdict);

  CsvAppender *log_ = nullptr;
  std::function<QString(const QDate &)> pathOf_;
  std::function<void(const ByteBlock &, const Verdict &)> ended_;
  TrafficPlace place_;
  bool open_ = false;
  bool echoSeen_ = false;
  bool logStuck_ = false; // a TX row was not written in time: later ones are not waited for
  ByteBlock frame_;
  QString note_; // for the next row that is not a TX row
};
