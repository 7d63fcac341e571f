#include "serial/PortName.h"

std::optional<QString> PortDevicePath(const QString &portName) {
#ifdef Q_OS_WIN
  return QStringLiteral("\\\\.\\") + portName;
#else
  const QString prefix = QStringLiteral("COM");
  if (!portName.startsWith(prefix))
    return std::nullopt;
  const QString rest = portName.mid(prefix.size());
  if (rest.isEmpty() || rest == QLatin1String(".") || rest == QLatin1String(".."))
    return std::nullopt;

  bool allDigits = true;
  for (const QChar c : rest)
    allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (allDigits) {
    bool ok = false;
    const uint number = rest.toUInt(&ok);
    if (!ok || number == 0)
      return std::nullopt;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
  }
  if (rest.startsWith(QLatin1Char('/')))
    return rest;
  if (rest.contains(QLatin1Char('/')))
    return std::nullopt; // a relative path would depend on the working folder
  return QStringLiteral("/dev/") + rest;
#endif
}
