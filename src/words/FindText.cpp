#include "words/FindText.h"
#include <QCoreApplication>

namespace {
struct FindText {
  Q_DECLARE_TR_FUNCTIONS(FindText)
};
} // namespace

QString TimeLeftText(long long ms) {
  const long long seconds = ms <= 0 ? 0 : (ms + 999) / 1000;
  return FindText::tr("남은 시간 %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString DeviceText(const FoundDevice &device, const QStringList &baudNames, const QStringList &parityNames) {
  return QStringLiteral("ID %1, %2, %3")
      .arg(device.id)
      .arg(baudNames.value(device.baudIndex), parityNames.value(device.parityIndex));
}
