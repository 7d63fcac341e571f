// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/CheckText.h"
#include "words/ExceptionWords.h"
#include "words/FindText.h"
#include "serial/LineSettings.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Gives the free functions below a tr() of their own. The struct's name is the translation
// context, so renaming it would cut the texts off from their translations.
struct CheckWords {
  Q_DECLARE_TR_FUNCTIONS(CheckWords)
};

// In characters; the fullest histogram bar gets this length and the others are scaled to it.
constexpr int LongestBar = 40;

// Microseconds to milliseconds with one decimal: 4120 becomes "4.1".
QString Ms(qint64 us) { return QString::number(static_cast<double>(us) / 1000.0, 'f', 1); }

// How a kind of failure is named; exceptions are named by their code, and
// the answered are counted in the first line.
QString KindText(CheckKind kind) {
  // The first two kinds end in the empty text after the switch. Counts never asks for them, as it
  // handles both before it calls this.
  switch (kind) {
  case CheckKind::Answered:
  case CheckKind::Exception: break;
  case CheckKind::NoReply: return CheckWords::tr("응답 없음");
  case CheckKind::EchoOnly: return CheckWords::tr("에코만 돌아옴");
  case CheckKind::Crc: return CheckWords::tr("CRC 오류");
  case CheckKind::OtherId: return CheckWords::tr("다른 ID 의 응답");
  case CheckKind::OtherFunction: return CheckWords::tr("다른 기능 코드의 응답");
  case CheckKind::Garbled: return CheckWords::tr("깨진 바이트 (충돌 또는 잡음)");
  case CheckKind::CutShort: return CheckWords::tr("중간에 끊긴 응답");
  }
  return {};
}

// Builds the headline and then one line per kind of failure, in the order CheckKinds gives. Kinds
// that did not occur are left out.
QStringList Counts(const CheckSummary &summary, const FoundDevice &at) {
  QStringList lines{CheckWords::tr("통신 점검 %1: %2회 중 %3회 응답")
                        .arg(DeviceText(at, BaudItems, ParityItems))
                        .arg(summary.total)
                        .arg(summary.Answered())};
  for (const CheckKindRow &row : CheckKinds()) {
    const int count = summary.Count(row.kind);
    if (row.kind == CheckKind::Answered || count == 0)
      continue;
    // Exceptions are split by code in place of one sum: code 2 seen three times gives "예외 응답 02:
    // 잘못된 데이터 주소: 3".
    if (row.kind == CheckKind::Exception) {
      for (const auto &[code, times] : summary.exceptions)
        lines << QStringLiteral("  %1: %2").arg(ExceptionText(code)).arg(times);
      continue;
    }
    lines << QStringLiteral("  %1: %2").arg(KindText(row.kind)).arg(count);
  }
  return lines;
}

// Gives no lines at all when the summary holds no turnaround figures, so the report then goes
// straight on to the line's state.
QStringList Turnaround(const CheckSummary &summary) {
  if (!summary.turnaround)
    return {};
  const TurnaroundFigures &t = *summary.turnaround;
  // The same figure is worded in two ways: as the adapter's delay when its latency timer is known,
  // otherwise as an allowance for it.
  const QString delay = summary.latencyTimerMs
                            ? CheckWords::tr("어댑터 지연 최대 %1 ms 포함").arg(summary.adapterDelayMs)
                            : CheckWords::tr("어댑터 지연 허용치 최대 %1 ms 포함").arg(summary.adapterDelayMs);
  // In "95% %3" the first percent sign has no digit after it, so arg leaves it alone and fills
  // only the numbered places.
  QStringList lines{CheckWords::tr("응답 시간 (요청 끝에서 응답 시작까지, %1):").arg(delay),
                    CheckWords::tr("  최소 %1 ms, 중앙값 %2 ms, 95% %3 ms, 최대 %4 ms")
                        .arg(Ms(t.minUs), Ms(t.medianUs), Ms(t.p95Us), Ms(t.maxUs))};
  // Starts at 1, not 0, so the division below is sound even if each bar is empty.
  int most = 1;
  for (const HistogramBar &bar : summary.histogram)
    most = std::max(most, bar.count);
  // The labels are built in a first pass because the widest must be known before any can be padded
  // to line up the bars.
  int labelWidth = 0;
  QStringList labels;
  for (const HistogramBar &bar : summary.histogram) {
    labels << QStringLiteral("%1-%2 ms").arg(Ms(bar.fromUs), Ms(bar.toUs));
    labelWidth = std::max(labelWidth, static_cast<int>(labels.back().size()));
  }
  for (size_t i = 0; i < summary.histogram.size(); ++i) {
    const int count = summary.histogram[i].count;
    // A count above zero shows at least one mark. With a highest count of 100, 50 gives 20 marks,
    // and 1 gives 1 * 40 / 100 = 0, raised to 1; a count of zero stays blank.
    const int length = count == 0 ? 0 : std::max(1, count * LongestBar / most);
    lines << QStringLiteral("  %1 %2 %3")
                 .arg(labels[static_cast<int>(i)].rightJustified(labelWidth), QString(length, QLatin1Char('#')))
                 .arg(count);
  }
  return lines;
}

// Joins what is known of the adapter into one line, returned as a list so that CheckReport can
// append it like the other parts.
QStringList Line(const CheckSummary &summary) {
  QStringList parts;
  parts << (summary.echoes > 0 ? CheckWords::tr("어댑터 에코 %1/%2회").arg(summary.echoes).arg(summary.total)
                               : CheckWords::tr("어댑터 에코 없음"));
  // Stray bytes and changed echoes are told only where an echo was seen; without one these counts
  // would say nothing.
  if (summary.echoes > 0) {
    parts << CheckWords::tr("에코 앞 잡음 바이트 %1회").arg(summary.strayEchoes);
    parts << CheckWords::tr("바뀐 에코 %1회").arg(summary.changedEchoes);
  }
  parts << (summary.latencyTimerMs ? CheckWords::tr("지연 타이머 %1 ms").arg(*summary.latencyTimerMs)
                                   : CheckWords::tr("지연 타이머 알 수 없음"));
  return {CheckWords::tr("선로: %1").arg(parts.join(QStringLiteral(", ")))};
}

} // namespace

// What advice.value means depends on the kind: a find option's value, a timer in milliseconds or
// an exception code. Kinds whose text has no place for it ignore it.
QString AdviceText(const CheckAdviceLine &advice) {
  switch (advice.advice) {
  case CheckAdvice::NoDevice:
    return CheckWords::tr("이 설정에서 응답하는 장치가 없습니다: ID, 통신속도, 패리티와 배선을 확인하거나 find 로 "
                          "찾으세요");
  case CheckAdvice::SearchNeedsMore:
    return CheckWords::tr("이 장치를 찾으려면 find --max-turnaround %1 이 필요합니다").arg(advice.value);
  case CheckAdvice::SearchNeedsLess:
    return CheckWords::tr("이 선로에서는 find --max-turnaround %1 이면 충분해 더 빨리 찾을 수 있습니다").arg(advice.value);
  case CheckAdvice::LowerLatency:
    return CheckWords::tr("어댑터의 지연 타이머 %1 ms 를 1 ms 로 낮추면 교환마다 빨라집니다").arg(advice.value);
  case CheckAdvice::Wiring:
    return CheckWords::tr("CRC 오류, 끊긴 응답 또는 바뀐 에코: 배선, 종단 저항, 다른 마스터를 확인하세요");
  case CheckAdvice::Collisions:
    return CheckWords::tr("깨진 바이트 또는 다른 ID 의 응답: 이 ID 의 장치가 둘 이상이거나 다른 마스터가 있습니다");
  case CheckAdvice::NowAndThen:
    return CheckWords::tr("장치가 가끔만 응답합니다: 전원, 배선, 같은 ID 의 다른 장치를 확인하세요");
  case CheckAdvice::Refuses:
    return CheckWords::tr("장치는 있지만 통신 TEST 를 거부합니다 (%1): 모델을 확인하세요").arg(ExceptionText(advice.value));
  }
  // Reached only by a value outside the cases above.
  return {};
}

QStringList CheckReport(const CheckSummary &summary, const FoundDevice &at) {
  QStringList lines = Counts(summary, at);
  // Streaming a list into a list appends its elements, so an empty Turnaround adds no blank line.
  lines << Turnaround(summary) << Line(summary);
  // The heading appears only with at least one piece of advice below it.
  if (!summary.advice.empty()) {
    lines << CheckWords::tr("조언:");
    for (const CheckAdviceLine &advice : summary.advice)
      lines << QStringLiteral("  - ") + AdviceText(advice);
  }
  return lines;
}

QString CheckProgressText(int done, int total, int answered) {
  return CheckWords::tr("점검 중 %1/%2: 응답 %3").arg(done).arg(total).arg(answered);
}

QString CheckFirstStopNote() {
  return CheckWords::tr("중지: 지금 교환을 마치고 끝냅니다 (한 번 더 누르면 바로 끝냄)");
}

QString CheckSecondStopNote() { return CheckWords::tr("중지: 바로 끝냅니다"); }
