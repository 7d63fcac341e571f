// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a line check's exchanges add up to, as typed values: how many were
// answered and how each of the others failed, the device's turnaround, what
// the line showed, and advice as codes. Words are made from them above.
#include "exchange/LineCheck.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

// How one exchange of the check came out, by what arrived.
enum class CheckKind {
  Answered,      // a valid reply to the test
  NoReply,       // nothing heard
  EchoOnly,      // only the adapter's copy of the request
  Crc,           // a frame of the reply's shape whose check fails
  OtherId,       // a whole frame from another ID
  Exception,     // an exception reply (by its code)
  OtherFunction, // a valid frame with another function
  Garbled,       // bytes of no frame's shape: a collision or noise
  CutShort,      // the head of a reply that stopped
};

// Every kind with its language-free code ("answered", "no-reply", ...), in
// the order a report lists them.
struct CheckKindRow {
  CheckKind kind;
  const char *code;
};
const std::vector<CheckKindRow> &CheckKinds();
CheckKind KindOf(const Verdict &verdict);
QString KindCode(CheckKind kind);

// Advice, each only where the figures call for it.
enum class CheckAdvice {
  NoDevice,          // nothing but silence or the echo: no device answers at this setting
  SearchNeedsMore,   // value: the --max-turnaround a search of this line needs (more than the default)
  SearchNeedsLess,   // value: a search of this line is done with this --max-turnaround, far less than the default
  LowerLatency,      // value: the adapter's latency timer, worth lowering to 1 ms
  Wiring,            // CRC failures, replies cut short or changed echoes: wiring, termination or a second master
  Collisions,        // garbled bytes: more than one device answering, or a second master
  NowAndThen,        // the device answers only now and then
  Refuses,           // value: the exception code; the device is there and refuses the read
};
struct CheckAdviceLine {
  CheckAdvice advice;
  int value = 0;
};
QString AdviceCode(CheckAdvice advice); // "no-device", ...

struct TurnaroundFigures {
  qint64 minUs = 0, medianUs = 0, p95Us = 0, maxUs = 0;
};

// A few bars over the measured turnarounds.
struct HistogramBar {
  qint64 fromUs = 0, toUs = 0; // [from, to)
  int count = 0;
};

struct CheckSummary {
  int total = 0;
  std::map<CheckKind, int> counts;  // the kinds that occurred
  std::map<int, int> exceptions;    // exception code -> how many
  std::optional<TurnaroundFigures> turnaround;
  std::vector<HistogramBar> histogram;
  // What the line showed.
  int echoes = 0, strayEchoes = 0, changedEchoes = 0;
  std::optional<int> latencyTimerMs;
  // How much adapter delay the turnaround may include: the latency timer,
  // or an allowance where it is not known.
  int adapterDelayMs = 0;
  std::vector<CheckAdviceLine> advice;

  int Count(CheckKind kind) const;
  int Answered() const { return Count(CheckKind::Answered); }
};

constexpr int HistogramBars = 6;

CheckSummary Summarize(const std::vector<CheckExchange> &exchanges, const LineKnowledge &known);

// Nearest-rank percentile (0..100) of values sorted ascending; none empty.
qint64 Percentile(const std::vector<qint64> &sorted, int percent);
// At most `bars` bars of one round width covering every value.
std::vector<HistogramBar> Histogram(const std::vector<qint64> &sorted, int bars);
