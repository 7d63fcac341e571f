/*
 * Turns plain values of the search into display texts; the functions keep no state.
 */
#include "words/FindText.h"
#include <QCoreApplication>

namespace {
struct FindText {
  Q_DECLARE_TR_FUNCTIONS(FindText)
};
} // namespace

QString TimeLeftText(long long ms) {
  // 1 ms counts as a full second and 60001 ms as 61, shown as 1:01; zero or less gives 0:00.
  const long long seconds = ms <= 0 ? 0 : (ms + 999) / 1000;
  return FindText::tr("남은 시간 %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString DeviceText(const FoundDevice &device, const QStringList &baudNames, const QStringList &parityNames) {
  // value() yields an empty text for an index outside the list, where operator[] would not be
  // allowed.
  return QStringLiteral("ID %1, %2, %3")
      .arg(device.id)
      .arg(baudNames.value(device.baudIndex), parityNames.value(device.parityIndex));
}

QString FoundAnswerText(const FindAnswer &answer) {
  const QString turnaround = QString::number(static_cast<double>(answer.turnaroundUs) / 1000.0, 'f', 1);
  switch (answer.how) {
  case VerdictKind::FindException: return FindText::tr("예외 응답 (장치 있음, 읽기 거부), %1 ms").arg(turnaround);
  case VerdictKind::FindGarbled: return FindText::tr("깨진 응답만 (장치 있는 듯, 회선 불량), %1 ms").arg(turnaround);
  default: return FindText::tr("응답, %1 ms").arg(turnaround);
  }
}
