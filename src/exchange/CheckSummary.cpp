// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CheckSummary.h"
#include "exchange/ProbeTiming.h"

#include <algorithm>

namespace {

constexpr int SearchMarginPercent = 150; // the slowest turnaround seen, and half again
constexpr int SearchStepMs = 10;
constexpr int WorthLoweringMs = 2; // a latency timer above this slows every exchange

} // namespace

// The one table behind both the report order and KindCode. It is built on first use and lives
// until the program ends, so the reference stays valid. A kind without a row gets an empty code.
const std::vector<CheckKindRow> &CheckKinds() {
  static const std::vector<CheckKindRow> kinds = {
      {CheckKind::Answered, "answered"},   {CheckKind::NoReply, "no-reply"},
      {CheckKind::EchoOnly, "echo-only"},  {CheckKind::Crc, "crc"},
      {CheckKind::OtherId, "other-id"},    {CheckKind::Exception, "exception"},
      {CheckKind::OtherFunction, "other-function"}, {CheckKind::Garbled, "garbled"},
      {CheckKind::CutShort, "cut-short"},
  };
  return kinds;
}

QString KindCode(CheckKind kind) {
  for (const CheckKindRow &row : CheckKinds())
    if (row.kind == kind)
      return QLatin1String(row.code);
  return {};
}

// The check sends the test, so even a valid confirmation of a setting counts as another function.
// A verdict kind not named here falls to Garbled, and Advise then takes it as a sign of
// collisions.
CheckKind KindOf(const Verdict &verdict) {
  switch (verdict.kind) {
  case VerdictKind::TestOk: return CheckKind::Answered;
  case VerdictKind::NoReply: return CheckKind::NoReply;
  case VerdictKind::EchoOnly: return CheckKind::EchoOnly;
  case VerdictKind::CrcFailure: return CheckKind::Crc;
  case VerdictKind::OtherId: return CheckKind::OtherId;
  case VerdictKind::Exception: return CheckKind::Exception;
  case VerdictKind::CutShort: return CheckKind::CutShort;
  case VerdictKind::SettingConfirmed:
  case VerdictKind::OtherFunction: return CheckKind::OtherFunction;
  default: return CheckKind::Garbled;
  }
}

QString AdviceCode(CheckAdvice advice) {
  switch (advice) {
  case CheckAdvice::NoDevice: return QStringLiteral("no-device");
  case CheckAdvice::SearchNeedsMore: return QStringLiteral("search-needs-more");
  case CheckAdvice::SearchNeedsLess: return QStringLiteral("search-needs-less");
  case CheckAdvice::LowerLatency: return QStringLiteral("lower-latency-timer");
  case CheckAdvice::Wiring: return QStringLiteral("wiring");
  case CheckAdvice::Collisions: return QStringLiteral("collisions");
  case CheckAdvice::NowAndThen: return QStringLiteral("now-and-then");
  case CheckAdvice::Refuses: return QStringLiteral("refuses");
  }
  return {};
}

// The map holds only kinds that occurred, so a missing one counts as 0; looking it up with []
// would insert it and is not possible in a const method.
int CheckSummary::Count(CheckKind kind) const {
  const auto it = counts.find(kind);
  return it == counts.end() ? 0 : it->second;
}

qint64 Percentile(const std::vector<qint64> &sorted, int percent) {
  // Rounds size * percent / 100 up to a rank counted from 1. Of 10 values, 50 gives rank 5 and 95
  // gives rank 10, the largest. Percent 0 gives rank 0, raised to 1 for the smallest. An empty
  // list has no element to return, so Summarize checks for that first.
  const size_t rank = (sorted.size() * static_cast<size_t>(percent) + 99) / 100;
  return sorted[std::max<size_t>(rank, 1) - 1];
}

std::vector<HistogramBar> Histogram(const std::vector<qint64> &sorted, int bars) {
  if (sorted.empty())
    return {};
  const qint64 low = sorted.front(), high = sorted.back();
  // Round widths: 0.1, 0.2, 0.5, 1, 2, 5 ms and so on.
  qint64 width = 100;
  // Tries ever wider bars until high falls within the allowed number, counted from low rounded
  // down to a multiple of the width. For 4250 to 5900 us and 6 bars, 100 and 200 are too narrow;
  // 500 starts at 4000 and needs only 4 bars. bars must be at least 1, or the condition cannot be
  // met.
  for (int step = 0;; ++step) {
    const qint64 from = low / width * width;
    if ((high - from) / width < bars)
      break;
    // The factors repeat as 2, 2.5, 2, which leads from 100 to 200, 500, 1000 and on to 2000.
    width = step % 3 == 1 ? width / 2 * 5 : width * 2;
  }
  std::vector<HistogramBar> histogram;
  // Includes high itself because a bar excludes its upper end: with width 500, a highest value of
  // 6000 needs the bar from 6000 to 6500.
  for (qint64 from = low / width * width; from <= high; from += width)
    histogram.push_back({from, from + width, 0});
  for (const qint64 value : sorted)
    ++histogram[static_cast<size_t>((value - histogram.front().fromUs) / width)].count;
  return histogram;
}

namespace {

void Advise(CheckSummary &summary) {
  const int silent = summary.Count(CheckKind::NoReply) + summary.Count(CheckKind::EchoOnly);
  // Total silence replaces all other advice, as there is nothing else to judge. The test for total
  // > 0 keeps a check without exchanges from being reported as a missing device.
  if (summary.total > 0 && silent == summary.total) {
    summary.advice = {{CheckAdvice::NoDevice}};
    return;
  }
  auto &advice = summary.advice;
  const int answered = summary.Answered();
  if (answered == 0 && !summary.exceptions.empty()) {
    // Picks the most frequent exception code. On a tie the lowest wins, since the map runs in
    // ascending order and max_element keeps the first of equals.
    const auto most = std::max_element(summary.exceptions.begin(), summary.exceptions.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    advice.push_back({CheckAdvice::Refuses, most->first});
  }
  if (answered > 0 && silent > 0)
    advice.push_back({CheckAdvice::NowAndThen});
  if (summary.Count(CheckKind::Crc) + summary.Count(CheckKind::CutShort) + summary.changedEchoes > 0)
    advice.push_back({CheckAdvice::Wiring});
  if (summary.Count(CheckKind::Garbled) + summary.Count(CheckKind::OtherId) > 0)
    advice.push_back({CheckAdvice::Collisions});
  if (summary.turnaround) {
    // Adds half to the slowest turnaround and rounds up to whole 10 ms steps, with one step as the
    // least: 23400 us becomes 35100 us and so 40 ms.
    const qint64 marginUs = summary.turnaround->maxUs * SearchMarginPercent / 100;
    const qint64 stepUs = SearchStepMs * 1000;
    const int needMs = static_cast<int>(std::max<qint64>(1, (marginUs + stepUs - 1) / stepUs) * SearchStepMs);
    // Advises more as soon as the default is too short, but less only when a fifth of the default
    // is enough. In between, the default is left without comment.
    if (needMs > DefaultMaxTurnaroundMs)
      advice.push_back({CheckAdvice::SearchNeedsMore, needMs});
    else if (needMs * 5 <= DefaultMaxTurnaroundMs)
      advice.push_back({CheckAdvice::SearchNeedsLess, needMs});
  }
  if (answered > 0 && summary.latencyTimerMs && *summary.latencyTimerMs > WorthLoweringMs)
    advice.push_back({CheckAdvice::LowerLatency, *summary.latencyTimerMs});
}

} // namespace

CheckSummary Summarize(const std::vector<CheckExchange> &exchanges, const LineKnowledge &known) {
  CheckSummary summary;
  summary.total = static_cast<int>(exchanges.size());
  summary.latencyTimerMs = known.latencyTimerMs;
  // Only the delay figure falls back to the allowance. latencyTimerMs stays empty when the timer
  // is unknown, so LowerLatency is never advised on an assumed value.
  summary.adapterDelayMs = known.latencyTimerMs.value_or(DefaultDeliveryMs);
  std::vector<qint64> turnarounds;
  for (const CheckExchange &exchange : exchanges) {
    const CheckKind kind = KindOf(exchange.verdict);
    ++summary.counts[kind];
    if (kind == CheckKind::Exception)
      ++summary.exceptions[exchange.verdict.ExceptionCode()];
    // Taken from every exchange that measured one, whatever its kind, so there can be figures
    // without a single answered test.
    if (exchange.turnaroundUs)
      turnarounds.push_back(*exchange.turnaroundUs);
    summary.echoes += exchange.echo ? 1 : 0;
    // Counts exchanges, not bytes: an echo with 5 stray bytes adds 1.
    summary.strayEchoes += exchange.strayBytes > 0 ? 1 : 0;
    summary.changedEchoes += exchange.changedBytes > 0 ? 1 : 0;
  }
  // Percentile, Histogram and the front and back taken as least and greatest all rely on this
  // order.
  std::sort(turnarounds.begin(), turnarounds.end());
  if (!turnarounds.empty()) {
    summary.turnaround = TurnaroundFigures{turnarounds.front(), Percentile(turnarounds, 50), Percentile(turnarounds, 95),
                                           turnarounds.back()};
    summary.histogram = Histogram(turnarounds, HistogramBars);
  }
  // Comes last because the advice is drawn from the counts, exceptions and turnaround gathered
  // above.
  Advise(summary);
  return summary;
}
